#pragma once
// Writing files below a folder that may hold hostile names or links, such as a
// package's target folder or the shared temporary folder: nothing found inside
// the folder is ever followed, so a planted link cannot redirect a write to a
// file elsewhere. Errors are errno values; callers turn them into texts.
#include <cstddef>
#include <string>
#include <vector>

namespace nuv {

/** An open file descriptor, closed when dropped. */
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_;
};

/** Opens a folder by path (links in the path itself are followed: the caller chose it). */
int open_folder(const std::string& path, UniqueFd& out);

/**
 * Opens the folder reached from `root` through `steps`, each one a single name.
 * Missing folders are created when `create` is set. A step that is a link, or
 * anything but a folder, stops the walk with ELOOP or ENOTDIR.
 */
int open_folder_below(int root, const std::vector<std::string>& steps, bool create, UniqueFd& out);

/**
 * A new file for the name `name` in an open folder. The data goes to a hidden
 * temporary file first; `commit` renames it over the name, so whatever had that
 * name before (a file, or a link) is replaced itself and never written through,
 * and a failure part-way leaves the old file as it was. Dropping an uncommitted
 * file removes the temporary.
 */
class FileInFolder {
 public:
  FileInFolder() = default;
  FileInFolder(const FileInFolder&) = delete;
  FileInFolder& operator=(const FileInFolder&) = delete;
  ~FileInFolder() { abandon(); }

  int open(int folder, const std::string& name);
  int write(const void* data, std::size_t size);
  int commit();
  void abandon();

 private:
  int folder_ = -1;
  std::string name_;
  std::string temporary_;
  UniqueFd file_;
};

}  // namespace nuv
