#include "fs_util.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "huge_pages.hpp"
#include "utf8.hpp"

namespace nuv {
namespace {

// Closes the descriptor on every path out of a reader.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads until end of file into `out` (files that grow while read, or report
// no size at all, included). Fresh memory is costly to touch: sizing `out`
// up front would write every byte twice, zeroes first and then the file, so
// it is reserved untouched and filled through a small buffer that stays in
// the cache.
template <class Buffer>
int read_all(const std::filesystem::path& path, Buffer& out) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return errno;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  out.clear();
  out.reserve(expected);
  prefer_huge_pages(out.data(), expected);
  constexpr std::size_t kPiece = 256 * 1024;
  auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (;;) {
    const ssize_t n = ::read(file.get(), piece.get(), kPiece);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    out.insert(out.end(), piece.get(), piece.get() + n);
  }
  return 0;
}

}  // namespace

std::string os_reason(int error_number) { return std::generic_category().message(error_number); }

std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

Result<Bytes> read_file_bytes(const std::filesystem::path& path) {
  Bytes bytes;
  if (const int error = read_all(path, bytes); error != 0) return fail(os_reason(error));
  return bytes;
}

int read_file_into(const std::filesystem::path& path, std::string& buffer) { return read_all(path, buffer); }

int read_file_window(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length, Bytes& out,
                     std::uint64_t& total) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return errno;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  total = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  const std::uint64_t wanted = offset >= total ? 0 : std::min(length, total - offset);
  out.resize(static_cast<std::size_t>(wanted));
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ssize_t n = ::pread(file.get(), out.data() + filled, out.size() - filled, static_cast<off_t>(offset + filled));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;  // the file shrank while read
    filled += static_cast<std::size_t>(n);
  }
  out.resize(filled);
  return 0;
}

int copy_file_contents(const std::filesystem::path& from, const std::filesystem::path& to) {
  Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return errno;
  struct stat info {};
  if (::fstat(source.get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;  // a pipe or device would never end
  // Opening the target truncates it: when it is the source itself, that would
  // erase the very bytes to copy. The copy is already there.
  struct stat existing {};
  if (::stat(to.c_str(), &existing) == 0 && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino) return 0;
  Descriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 07777));
  if (target.get() < 0) return errno;
  if (::fchmod(target.get(), info.st_mode & 07777) != 0) return errno;

  // The kernel copies without passing the bytes through here where it can.
  bool in_kernel = true;
  for (;;) {
    if (in_kernel) {
      const ssize_t n = ::copy_file_range(source.get(), nullptr, target.get(), nullptr, 1 << 30, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
      in_kernel = false;
    }
    char buffer[1 << 16];
    const ssize_t n = ::read(source.get(), buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(target.get(), buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

std::uint64_t mtime_ms(const struct stat& info) {
  const auto& time = info.st_mtim;
  if (time.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(time.tv_sec) * 1000 + static_cast<std::uint64_t>(time.tv_nsec) / 1000000;
}

Result<std::uint64_t> file_mtime_ms(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail(os_reason(errno));
  return mtime_ms(info);
}

std::optional<std::filesystem::path> join_inside(const std::filesystem::path& folder, const std::string& relative) {
  const std::filesystem::path rel(relative);
  if (rel.has_root_path()) return std::nullopt;
  for (const auto& step : rel) {
    if (step == "..") return std::nullopt;
  }
  return folder / rel;
}

}  // namespace nuv
