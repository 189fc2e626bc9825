/*
 * Decides which path a name given from outside stands for, or why it is refused. The argument is
 * made absolute, then checked as a folder and last as a file, so a folder whose name ends in .nuv
 * still counts as a project folder.
 */
#include "open_argument.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace nuv {
namespace fs = std::filesystem;

namespace {

bool has_package_extension(const fs::path& path) {
  std::string ext = path.extension().string();
  // Lowercased so that "Trip.NUV" is accepted too. A file named just ".nuv" has no extension and
  // is refused.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".nuv";
}

std::string cannot_open(const std::string& argument, const std::string& why) {
  return "nuv: cannot open \"" + argument + "\": " + why;
}

}  // namespace

Result<std::string> project_to_open(const std::string& argument) {
  std::error_code error;
  // Normalising works on the text alone: "a/../b" becomes "b" without looking at links on the
  // disk.
  const fs::path path = fs::absolute(fs::path(argument), error).lexically_normal();
  if (error) return fail(cannot_open(argument, error.message()));
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return fail(cannot_open(argument, "no such file or folder"));
  if (fs::is_directory(status)) {
    const fs::path document = path / "project.json";
    if (fs::is_regular_file(document, error)) return document.string();
    return fail(cannot_open(argument, "this folder holds no project.json, so it is not a NUV project"));
  }
  if (fs::is_regular_file(status) && (has_package_extension(path) || path.filename() == "project.json"))
    return path.string();
  return fail(cannot_open(argument, "NUV opens a packaged project (.nuv) or the project.json of a project folder"));
}

}  // namespace nuv
