/*
 * Gives tests their own place on disk and turns failed file operations into exceptions, so a
 * broken setup stops a test at once instead of showing up later as a wrong result. ScratchFolder
 * ties the folder to a scope, and the free functions work on any path, usually one made with its
 * operator/.
 */
#pragma once
// A fresh folder per test, removed afterwards, plus small file helpers.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace nuv::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuv-test-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X characters in place, so the path is taken from
    // pattern only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // A copy would delete the same folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    // The error_code overload reports failure without a filesystem_error, which must not escape a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Catches a failed open as well, since writing to an unopened stream also sets the error state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // Stream buffer iterators skip no whitespace, so the text comes back unchanged.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/** Sets a path's modification time to whole seconds plus nanoseconds (negative seconds allowed). */
inline void set_mtime(const std::filesystem::path& path, long long seconds, long nanoseconds = 0) {
  // The first entry is the access time, which UTIME_OMIT leaves as it is.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat failed");
}

/** Every name directly inside a folder. */
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace nuv::testing
