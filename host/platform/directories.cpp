#include "directories.hpp"

#include <glib.h>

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

}  // namespace nuv
