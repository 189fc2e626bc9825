#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace nuv {
/** The C library's tunables setting (`GLIBC_TUNABLES`, "name=value:name=value")
 *  with each of `wanted` added whose name `existing` does not set already:
 *  what the user set is kept, and first. */
std::string with_tunables(std::string_view existing, std::initializer_list<std::string_view> wanted);
}  // namespace nuv
