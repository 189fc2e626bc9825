#pragma once
#include <string>

#include "../result.hpp"

namespace nuv {

/**
 * The page's standard directory codes: 14 the app's data folder, 16 its cache
 * folder, 6 the user's documents (the home folder when none is configured).
 */
Result<std::string> standard_directory(int code, const std::string& app_identifier);

}  // namespace nuv
