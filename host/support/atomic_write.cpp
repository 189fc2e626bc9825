#include "atomic_write.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

namespace nuv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSuffixLength = 10;

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  /** Closes now and reports the outcome: some file systems report write errors only here. */
  int close_checked() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The leading dot keeps a half-written file out of listings and away from any
// name the commands look for; the ".tmp" end keeps it from looking like a package.
std::string temporary_name(const std::string& name) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(kSuffixLength, 'x');
  for (char& c : suffix) c = alphabet[generator() % (sizeof alphabet - 1)];
  // Leave room for the decorations within the 255-byte name limit.
  return "." + name.substr(0, 200) + "." + suffix + ".tmp";
}

// A write takes seconds at most; a temporary file untouched for this long was
// left by a process that was killed or lost its power.
constexpr std::time_t kStaleAfterSeconds = 10 * 60;

bool is_temporary_of(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name.substr(0, 200) + ".";
  const std::string ending = ".tmp";
  if (entry.size() != prefix.size() + kSuffixLength + ending.size()) return false;
  if (entry.compare(0, prefix.size(), prefix) != 0 || entry.compare(entry.size() - ending.size(), ending.size(), ending) != 0)
    return false;
  for (std::size_t i = prefix.size(); i < prefix.size() + kSuffixLength; ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Best effort: a leftover that cannot be removed costs only its space.
void remove_stale_temporaries(int folder, const std::string& name) {
  const int listing_fd = ::dup(folder);
  if (listing_fd < 0) return;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string entry_name = entry->d_name;
    if (!is_temporary_of(entry_name, name)) continue;
    struct stat info {};
    if (::fstatat(folder, entry_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (now - info.st_mtime < kStaleAfterSeconds) continue;
    ::unlinkat(folder, entry_name.c_str(), 0);
  }
  ::closedir(listing);
}

int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int rename_into_place(int folder, const std::string& from, const std::string& to, Existing existing) {
  if (existing == Existing::replace) return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse a replacement by itself; check just before.
  struct stat info {};
  if (::fstatat(folder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

int write_all_at_start(int fd, std::string_view data) {
  off_t offset = 0;
  while (!data.empty()) {
    const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return 0;
}

// The folder refused a new entry, but the file itself may still be written.
// The new content goes over the old from the start and the file is then cut
// to length, so a shorter document never keeps a tail of the old one.
// Answers -1 when the file cannot be opened for writing (nothing was touched).
int rewrite_in_place(int folder, const std::string& name, std::string_view data) {
  Descriptor file(::openat(folder, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.get() < 0) return -1;
  if (const int error = write_all_at_start(file.get(), data); error != 0) return error;
  if (::ftruncate(file.get(), static_cast<off_t>(data.size())) != 0) return errno;
  if (::fsync(file.get()) != 0) return errno;
  return file.close_checked();
}

bool folder_refused(int error) { return error == EACCES || error == EPERM; }

fs::path followed_link(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;  // a dangling link is replaced itself
  fs::path resolved(real);
  std::free(real);
  return resolved;
}

}  // namespace

int write_atomically(const fs::path& requested, std::string_view data, Existing existing, WhenFolderRefuses refused) {
  const fs::path target = followed_link(requested);
  const std::string name = target.filename().native();
  if (name.empty() || name == "." || name == "..") return EISDIR;
  const fs::path folder_path = target.has_parent_path() ? target.parent_path() : fs::path(".");

  Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return errno;

  struct stat old {};
  const bool had_old = ::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (had_old && existing == Existing::keep) return EEXIST;
  if (had_old && S_ISDIR(old.st_mode)) return EISDIR;

  remove_stale_temporaries(folder.get(), name);

  std::string temporary;
  Descriptor file;
  for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
    temporary = temporary_name(name);
    file.reset(::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() >= 0 || errno == EEXIST) continue;
    const int error = errno;
    if (folder_refused(error) && refused == WhenFolderRefuses::in_place && had_old && S_ISREG(old.st_mode)) {
      // When the file refuses too, the folder's answer is the one that explains the failure.
      const int rewritten = rewrite_in_place(folder.get(), name, data);
      return rewritten < 0 ? error : rewritten;
    }
    return error;
  }
  if (file.get() < 0) return EEXIST;

  const auto abandon = [&](int error) {
    file.reset();
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return error;
  };

  if (had_old && S_ISREG(old.st_mode) && ::fchmod(file.get(), old.st_mode & 07777) != 0) return abandon(errno);
  if (const int error = write_all(file.get(), data); error != 0) return abandon(error);
  if (::fsync(file.get()) != 0) return abandon(errno);
  if (const int error = file.close_checked(); error != 0) return abandon(error);
  if (const int error = rename_into_place(folder.get(), temporary, name, existing); error != 0) return abandon(error);

  // The rename itself is only durable once the folder is flushed; some file
  // systems cannot flush folders and say so with EINVAL, which is no failure.
  if (::fsync(folder.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

}  // namespace nuv
