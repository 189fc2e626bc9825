#pragma once
#include <filesystem>
#include <string>

#include "../result.hpp"

namespace nuv {

/**
 * The page's standard directory codes: 14 the app's data folder, 16 its cache
 * folder, 6 the user's documents (the home folder when none is configured).
 */
Result<std::string> standard_directory(int code, const std::string& app_identifier);

/**
 * Whether files can be kept in `folder`: it exists or can be made, and a file
 * can be written there (a probe that is removed again). The web view keeps the
 * page's settings and recent projects in such a folder.
 */
bool folder_keeps_files(const std::string& folder);

/** The folder of the running executable, where its companions are installed
 *  beside it (the video trimmer, the web process's module); empty when the
 *  system cannot tell. */
std::filesystem::path executable_folder();

}  // namespace nuv
