#pragma once
// A file named on the command line (`nuv Trip.nuv`, `nuv Trip/project.json`),
// or handed over by the desktop on a double-click: what NUV can open, and
// a plain message for anything else.
#include <string>

#include "result.hpp"

namespace nuv {

/**
 * Answers the absolute path the page opens: a packaged project (.nuv), a
 * project folder's project.json, or a project folder (as its project.json).
 * Anything else fails with a message meant for the person who typed it.
 */
Result<std::string> project_to_open(const std::string& argument);

}  // namespace nuv
