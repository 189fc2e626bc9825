#include "directories.hpp"

#include <glib.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace nuv {
namespace {

constexpr int kAppData = 14;
constexpr int kAppCache = 16;
constexpr int kDocuments = 6;

std::string joined(const char* base, const std::string& name) {
  g_autofree char* path = g_build_filename(base, name.c_str(), nullptr);
  return path;
}

}  // namespace

Result<std::string> standard_directory(int code, const std::string& app_identifier) {
  switch (code) {
    case kAppData:
      return joined(g_get_user_data_dir(), app_identifier);
    case kAppCache:
      return joined(g_get_user_cache_dir(), app_identifier);
    case kDocuments: {
      // Without a configured documents folder the home folder is the
      // producer's natural place for projects.
      const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
      return std::string(documents != nullptr ? documents : g_get_home_dir());
    }
    default:
      return fail("unknown directory code " + std::to_string(code));
  }
}

bool folder_keeps_files(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  // Only a real write tells: a read-only mount or a full disk still lets the folder be listed.
  std::string probe = folder + "/.nuv-write-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  const bool written = ::write(fd, "1", 1) == 1 && ::fsync(fd) == 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return written;
}

std::filesystem::path executable_folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace nuv
