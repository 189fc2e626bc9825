#pragma once
#include <iosfwd>
#include <string_view>

namespace nuv {

/**
 * `nuv invoke NAME 'JSON'`: runs one command through the same dispatcher as the
 * window. The answer goes to `out` (raw bytes, or JSON and a newline), an error
 * text to `err`. Exit status 0, 1 for a command error, 2 for an unknown name or
 * bad arguments.
 */
int run_invoke(std::string_view name, std::string_view json_args, std::ostream& out, std::ostream& err);

}  // namespace nuv
