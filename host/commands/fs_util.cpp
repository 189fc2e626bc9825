#include "fs_util.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// Reads until end of file into `out`, growing it when the file is longer than
// its size said (files that grow while read, or report no size at all).
template <class Buffer>
int read_all(const std::filesystem::path& path, Buffer& out) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return errno;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  out.resize(expected + 1);  // one spare byte detects a file that grew
  std::size_t filled = 0;
  for (;;) {
    if (filled == out.size()) out.resize(out.size() * 2 + 4096);
    const ssize_t n = ::read(file.get(), out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  out.resize(filled);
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
