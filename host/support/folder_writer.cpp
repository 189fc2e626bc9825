/*
 * Walks down folders one name at a time and writes files there through a temporary that is renamed
 * into place. Each step works from an open descriptor instead of a full path, so renaming a parent
 * meanwhile does not divert it. For a file the order is open, any number of writes, then commit.
 * The writer keeps only the folder's number, so the caller must hold that descriptor open until
 * commit or abandon.
 */
#include "folder_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace nuv {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int open_folder(const std::string& path, UniqueFd& out) {
  out.reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return out.valid() ? 0 : errno;
}

int open_folder_below(int root, const std::vector<std::string>& steps, bool create, UniqueFd& out) {
  // A duplicate leaves `root` with the caller and gives `out` its own descriptor even when there
  // are no steps.
  UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  if (!current.valid()) return errno;
  for (const std::string& step : steps) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(current.get(), step.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT && create) {
      // EEXIST means someone else made the entry first; the second open still refuses it if it is
      // a link or no folder.
      if (::mkdirat(current.get(), step.c_str(), 0777) != 0 && errno != EEXIST) return errno;
      fd = ::openat(current.get(), step.c_str(), kFlags);
    }
    if (fd < 0) return errno;
    current.reset(fd);
  }
  out = std::move(current);
  return 0;
}

int FileInFolder::open(int folder, const std::string& name) {
  abandon();
  // A slash would let the name reach outside the folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return EINVAL;
  // Hidden while half-written, and unlike any name a project uses.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix(10, 'x');
    for (char& c : suffix) c = kAlphabet[generator() % (sizeof kAlphabet - 1)];
    std::string temporary = "." + name.substr(0, 200) + "." + suffix + ".tmp";
    // O_EXCL fails on a name already taken, even by a link, and the loop then tries another
    // suffix.
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      folder_ = folder;
      name_ = name;
      temporary_ = std::move(temporary);
      file_.reset(fd);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int FileInFolder::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // A write may take only part of the data, so the loop goes on from there.
    const ssize_t n = ::write(file_.get(), bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int FileInFolder::commit() {
  // Given up before closing, so abandon cannot close the same number again after it has been
  // reused.
  const int fd = file_.release();
  if (::close(fd) != 0) {
    const int error = errno;
    abandon();
    return error;
  }
  if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
    const int error = errno;
    abandon();
    return error;
  }
  // With no name left, the destructor has nothing to unlink.
  temporary_.clear();
  return 0;
}

void FileInFolder::abandon() {
  file_.reset();
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
}

}  // namespace nuv
