#pragma once
// Variables the window sets in its own environment for the engine's processes
// (the web process inherits them as it starts): the allocator, painting on
// the CPU. Programs started on the user's behalf (a converter, the default
// application for a file or address) get the user's own values back, so a
// browser opened from a link does not run on the settings meant for ours.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nuv {

/** For each variable changed for the engine, what the user had: a value, or
 *  nothing where it was not set. */
using UserValues = std::map<std::string, std::optional<std::string>, std::less<>>;

/** Sets `name` to `value` in this process's environment, remembering what the
 *  user had the first time it is changed. Call before the engine starts. */
void set_for_engine(const std::string& name, const std::string& value);

/** Every variable `set_for_engine` changed, as the user had it. */
UserValues user_values();

/** `environment` ("NAME=value" entries, in order) with each of `values` as
 *  the user had it: its value put back, or the entry left out. */
std::vector<std::string> with_user_values(const std::vector<std::string>& environment, const UserValues& values);

/** This process's environment as the user gave it, for a program started on
 *  their behalf. */
std::vector<std::string> user_environment();

}  // namespace nuv
