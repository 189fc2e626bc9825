#include "package_archive.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "../support/folder_writer.hpp"
#include "../support/fs_util.hpp"
#include "../support/parallel_deflate.hpp"
#include "../support/utf8.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;

constexpr char kProjectFile[] = "project.json";
constexpr char kNotAProject[] = "這個資料夾不是案子（沒有 project.json）";
constexpr char kTargetHasProject[] = "目標資料夾已有案子（project.json）";
constexpr char kNoProjectEntry[] = "這個檔案裡沒有 project.json——不是 NUV 打包案子";

// Every entry carries the ZIP epoch, 1980-01-01 00:00:00: DOS date 0x0021 in the
// high half, time 0 in the low half. Packing the same folder twice gives the same bytes.
constexpr uLong kZipEpoch = 0x00210000;
constexpr uLong kMadeBy = 20;                   // MS-DOS attributes, ZIP 2.0
constexpr uLong kUtf8NameFlag = 0x0800;         // general-purpose bit 11
constexpr uLong kEncryptedFlag = 0x0001;
constexpr std::uint64_t kZip32Limit = 0xFFFFFFFF;  // sizes and offsets at or past this need ZIP64
constexpr std::uint64_t kMaxEntries = 0xFFFE;    // 0xFFFF in the end record means "see ZIP64"
constexpr std::size_t kCopyBuffer = 256 * 1024;

bool lexists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A link whose target is gone (or loops back on itself): the only entry that
// may be left out of a package without a word.
bool is_dangling_link(const fs::path& path, int stat_error) {
  if (stat_error != ENOENT && stat_error != ENOTDIR && stat_error != ELOOP) return false;
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// ---- The archive file as minizip sees it -------------------------------------
//
// minizip reads and writes through these callbacks so that the package stays an
// open file of ours (created safely, renamed into place by us), and so that the
// first operating-system error is kept for the message.

struct ArchiveFile {
  FILE* file = nullptr;
  int error = 0;  // the first errno met

  void note(int errno_value) {
    if (error == 0) error = errno_value != 0 ? errno_value : EIO;
  }
};

voidpf archive_open(voidpf opaque, const void*, int) { return static_cast<ArchiveFile*>(opaque)->file; }

uLong archive_read(voidpf opaque, voidpf stream, void* buffer, uLong size) {
  const std::size_t n = std::fread(buffer, 1, size, static_cast<FILE*>(stream));
  if (n < size && std::ferror(static_cast<FILE*>(stream))) static_cast<ArchiveFile*>(opaque)->note(errno);
  return n;
}

uLong archive_write(voidpf opaque, voidpf stream, const void* buffer, uLong size) {
  const std::size_t n = std::fwrite(buffer, 1, size, static_cast<FILE*>(stream));
  if (n < size) static_cast<ArchiveFile*>(opaque)->note(errno);
  return n;
}

ZPOS64_T archive_tell(voidpf, voidpf stream) {
  const off_t at = ::ftello(static_cast<FILE*>(stream));
  return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long archive_seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin) {
  int whence = SEEK_SET;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) whence = SEEK_CUR;
  if (origin == ZLIB_FILEFUNC_SEEK_END) whence = SEEK_END;
  if (offset > static_cast<ZPOS64_T>(INT64_MAX)) return -1;
  if (::fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence) != 0) {
    static_cast<ArchiveFile*>(opaque)->note(errno);
    return -1;
  }
  return 0;
}

int archive_close(voidpf, voidpf) { return 0; }  // the file is ours to close

int archive_error(voidpf, voidpf stream) { return std::ferror(static_cast<FILE*>(stream)); }

zlib_filefunc64_def archive_callbacks(ArchiveFile& archive) {
  zlib_filefunc64_def callbacks{};
  callbacks.zopen64_file = archive_open;
  callbacks.zread_file = archive_read;
  callbacks.zwrite_file = archive_write;
  callbacks.ztell64_file = archive_tell;
  callbacks.zseek64_file = archive_seek;
  callbacks.zclose_file = archive_close;
  callbacks.zerror_file = archive_error;
  callbacks.opaque = &archive;
  return callbacks;
}

struct FileCloser {
  void operator()(FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// ---- Packing -----------------------------------------------------------------

struct Identity {
  dev_t device;
  ino_t inode;
  auto operator<=>(const Identity&) const = default;
};

Identity identity_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// The package under construction: a hidden temporary file beside the destination,
// renamed over it only once the archive is complete, so a failed pack never
// leaves a broken package where a good one was.
class PackageOutput {
 public:
  ~PackageOutput() {
    if (zip_ != nullptr) zipClose(zip_, nullptr);
    if (!temporary_.empty()) {
      archive_.file = nullptr;
      file_.reset();
      ::unlinkat(folder_.get(), temporary_.c_str(), 0);
    }
  }

  Status create(const fs::path& dst) {
    const auto refuse = [&](int error) { return fail("建立 " + path_text(dst) + " 失敗：" + os_reason(error)); };
    // The user chose this path: when it is a link, the file it points to is the one replaced.
    std::error_code unresolved;
    const fs::path chosen = fs::is_symlink(dst) ? fs::weakly_canonical(dst, unresolved) : dst;
    const fs::path& path = unresolved ? dst : chosen;
    name_ = path.filename().native();
    if (name_.empty() || name_ == "." || name_ == "..") return refuse(EISDIR);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (const int error = open_folder(folder.native(), folder_); error != 0) return refuse(error);

    struct stat old {};
    if (::fstatat(folder_.get(), name_.c_str(), &old, 0) == 0) {
      if (S_ISDIR(old.st_mode)) return refuse(EISDIR);
      if (S_ISREG(old.st_mode)) {
        old_mode_ = old.st_mode & 07777;
        skip_.insert(identity_of(old));  // never pack the previous package into the new one
      }
    }

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temporary_ = "." + name_.substr(0, 200) + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
      fd = ::openat(folder_.get(), temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) {
        temporary_.clear();
        return refuse(errno);
      }
    }
    if (fd < 0) {
      temporary_.clear();
      return refuse(EEXIST);
    }
    struct stat mine {};
    ::fstat(fd, &mine);
    skip_.insert(identity_of(mine));
    file_.reset(::fdopen(fd, "w+b"));
    if (!file_) {
      const int error = errno;
      ::close(fd);
      return refuse(error);
    }
    std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 20);
    archive_.file = file_.get();
    auto callbacks = archive_callbacks(archive_);
    zip_ = zipOpen2_64(temporary_.c_str(), APPEND_STATUS_CREATE, nullptr, &callbacks);
    if (zip_ == nullptr) return refuse(archive_.error != 0 ? archive_.error : EIO);
    return ok();
  }

  /** Files that must not go into the package: the package itself, old and new. */
  bool is_excluded(const struct stat& info) const { return skip_.count(identity_of(info)) > 0; }

  Status add(const std::string& entry_name, int fd, ParallelDeflater& deflater) {
    if (++entries_ > kMaxEntries) return fail("a package holds at most 65,534 files");
    if (entry_name.size() > 0xFFFF) return fail("file name too long for a package: " + entry_name);
    if (position() >= kZip32Limit) return too_large();

    const bool ascii = std::all_of(entry_name.begin(), entry_name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    zip_fileinfo info{};
    info.dosDate = kZipEpoch;
    int status = zipOpenNewFileInZip4_64(zip_, entry_name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, /*raw=*/1, -MAX_WBITS, 8,
                                         Z_DEFAULT_STRATEGY, nullptr, 0, kMadeBy, ascii ? 0 : kUtf8NameFlag,
                                         /*zip64=*/0);
    if (status != ZIP_OK) return writer_failure(status);

    const auto source = [fd, &entry_name](std::uint8_t* buffer, std::size_t capacity) -> Result<std::size_t> {
      for (;;) {
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return fail(entry_name + ": " + os_reason(errno));
      }
    };
    const auto sink = [this](const std::uint8_t* data, std::size_t size) -> Status {
      const int written = zipWriteInFileInZip(zip_, data, static_cast<unsigned>(size));
      if (written != ZIP_OK) return writer_failure(written);
      return ok();
    };
    auto summary = deflater.deflate(source, sink);
    if (!summary) return Error{summary.error()};
    if (summary->size >= kZip32Limit || summary->compressed >= kZip32Limit) {
      return fail("\"" + entry_name + "\" is 4 GiB or larger; a package cannot hold it");
    }
    status = zipCloseFileInZipRaw64(zip_, summary->size, summary->crc);
    if (status != ZIP_OK) return writer_failure(status);
    return ok();
  }

  Status finish() {
    if (position() >= kZip32Limit) return too_large();
    const int status = zipClose(zip_, nullptr);
    zip_ = nullptr;
    if (status != ZIP_OK) return writer_failure(status);
    if (std::fflush(file_.get()) != 0) return fail(os_reason(errno));
    if (old_mode_ && ::fchmod(::fileno(file_.get()), *old_mode_) != 0) return fail(os_reason(errno));
    archive_.file = nullptr;
    if (std::fclose(file_.release()) != 0) return fail(os_reason(errno));
    if (::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
      return fail(os_reason(errno));
    }
    temporary_.clear();
    return ok();
  }

 private:
  std::uint64_t position() const {
    const off_t at = ::ftello(file_.get());
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
  }

  Error writer_failure(int status) const {
    if (archive_.error != 0) return fail(os_reason(archive_.error));
    return fail("the archive could not be written (minizip error " + std::to_string(status) + ")");
  }

  static Error too_large() { return fail("the package would pass 4 GiB, which a package cannot hold"); }

  UniqueFd folder_;
  std::string name_;
  std::string temporary_;
  std::optional<mode_t> old_mode_;
  std::set<Identity> skip_;
  FilePtr file_;
  ArchiveFile archive_;
  zipFile zip_ = nullptr;
  std::uint64_t entries_ = 0;
};

class Packer {
 public:
  explicit Packer(PackageOutput& output) : output_(output) {}

  // Every failure names what could not be packed: a package that silently
  // leaves files out looks complete and is not.
  Status walk(const fs::path& folder, const std::string& prefix) {
    const auto refuse = [&](const std::string& name, int error) { return fail(name + ": " + os_reason(error)); };
    const std::string folder_name = prefix.empty() ? path_text(folder) : prefix.substr(0, prefix.size() - 1);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return refuse(folder_name, errno);
    struct CloseDir {
      void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> guard(listing);

    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(listing);
      if (entry == nullptr) {
        if (errno != 0) return refuse(folder_name, errno);
        break;
      }
      const std::string_view name = entry->d_name;
      if (name.empty() || name.front() == '.') continue;  // hidden, and "." and ".."

      const fs::path path = folder / name;
      const std::string entry_name = prefix + lossy_utf8(name);
      // Links are followed; what they reach decides how the entry is packed.
      struct stat info {};
      if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (is_dangling_link(path, error)) continue;  // it holds no data
        return refuse(entry_name, error);
      }

      if (S_ISDIR(info.st_mode)) {
        // A link back to a folder already being walked would repeat forever.
        const Identity id = identity_of(info);
        if (std::find(ancestors_.begin(), ancestors_.end(), id) != ancestors_.end()) continue;
        ancestors_.push_back(id);
        auto walked = walk(path, entry_name + "/");
        ancestors_.pop_back();
        if (!walked) return walked;
      } else if (S_ISREG(info.st_mode)) {
        if (output_.is_excluded(info)) continue;
        if (auto added = add_file(path, entry_name); !added) return added;
      }
      // Sockets, pipes and devices hold no project data (and reading a pipe could wait forever).
    }
    return ok();
  }

  void enter_root(const struct stat& root) { ancestors_.push_back(identity_of(root)); }

 private:
  Status add_file(const fs::path& path, std::string entry_name) {
    std::replace(entry_name.begin(), entry_name.end(), '\\', '/');
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return fail(entry_name + ": " + os_reason(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(entry_name + ": " + os_reason(errno));
    if (static_cast<std::uint64_t>(info.st_size) >= kZip32Limit) {
      return fail("\"" + entry_name + "\" is 4 GiB or larger; a package cannot hold it");
    }
    return output_.add(entry_name, file.get(), deflater_);
  }

  PackageOutput& output_;
  ParallelDeflater deflater_;
  std::vector<Identity> ancestors_;
};

// ---- Unpacking ---------------------------------------------------------------

// Code page 437, the ZIP default for names without the UTF-8 flag: bytes 0x80-0xFF.
constexpr char16_t kCodePage437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string from_code_page_437(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    const char16_t code = kCodePage437[byte - 0x80];
    if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

struct Entry {
  std::string raw_name;  // exactly as stored
  unz_file_info64 info{};
  unz64_file_pos position{};

  std::string name() const {
    if (info.flag & kUtf8NameFlag) return lossy_utf8(raw_name);
    // Info-ZIP on Linux writes UTF-8 names without the flag. Non-ASCII text that
    // is valid UTF-8 is almost never meant as code page 437 (whose letters would
    // have to fall into exact UTF-8 patterns by chance).
    const bool ascii = std::all_of(raw_name.begin(), raw_name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && is_valid_utf8(raw_name)) return raw_name;
    return from_code_page_437(raw_name);
  }
  bool is_link() const { return ((info.external_fa >> 16) & S_IFMT) == S_IFLNK; }
};

/**
 * The folders and file name an entry names below the target, or nothing when
 * the name must not be written: a NUL inside, an absolute path, or ".." steps
 * that climb above the top.
 */
std::optional<std::vector<std::string>> enclosed_steps(const Entry& entry, const std::string& name) {
  if (entry.raw_name.find('\0') != std::string::npos) return std::nullopt;
  if (!name.empty() && name.front() == '/') return std::nullopt;
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string step = name.substr(start, end - start);
    if (step == "..") {
      if (steps.empty()) return std::nullopt;
      steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  return steps;
}

std::string method_name(uLong method) {
  switch (method) {
    case 9: return "Deflate64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 93: return "Zstandard";
    case 95: return "XZ";
    case 98: return "PPMd";
    default: return "method " + std::to_string(method);
  }
}

struct UnzipCloser {
  void operator()(unzFile file) const {
    if (file != nullptr) unzClose(file);
  }
};
using UnzipPtr = std::unique_ptr<void, UnzipCloser>;

class PackageReader {
 public:
  Status open(const fs::path& src) {
    file_.reset(std::fopen(src.c_str(), "rb"));
    if (!file_) return fail("開啟 " + path_text(src) + " 失敗：" + os_reason(errno));
    std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 18);
    archive_.file = file_.get();
    auto callbacks = archive_callbacks(archive_);
    zip_.reset(unzOpen2_64(src.c_str(), &callbacks));
    if (!zip_) return fail(std::string("不是有效的打包案子：") + directory_reason());
    if (auto listed = list(); !listed) return fail(std::string("不是有效的打包案子：") + listed.error());
    return ok();
  }

  const std::vector<Entry>& entries() const { return entries_; }

  /** The root project.json, provided its header can be read. */
  bool has_project_file() {
    for (const Entry& entry : entries_) {
      if (entry.raw_name != kProjectFile || (entry.info.flag & kEncryptedFlag)) continue;
      if (unzGoToFilePos64(zip_.get(), &entry.position) != UNZ_OK) continue;
      if (unzOpenCurrentFile(zip_.get()) != UNZ_OK) continue;
      unzCloseCurrentFile(zip_.get());
      return true;
    }
    return false;
  }

  /**
   * Why an entry cannot be read at all, or nothing: found before anything is
   * written, so such a package never leaves half a project behind.
   */
  static std::optional<std::string> unreadable(const Entry& entry) {
    const uLong method = entry.info.compression_method;
    if (method != 0 && method != Z_DEFLATED) return "unsupported compression method: " + method_name(method);
    if (entry.info.flag & kEncryptedFlag) return "encrypted entries are not supported";
    return std::nullopt;
  }

  /** Streams the entry's data into `out`, checking its length and CRC-32. */
  Status copy(const Entry& entry, const std::string& name, FileInFolder& out) {
    const auto reason = [&](const std::string& what) { return fail(name + ": " + what); };
    if (auto why = unreadable(entry)) return reason(*why);
    if (unzGoToFilePos64(zip_.get(), &entry.position) != UNZ_OK) return reason(read_reason(UNZ_BADZIPFILE));
    if (const int status = unzOpenCurrentFile(zip_.get()); status != UNZ_OK) return reason(read_reason(status));

    std::uint64_t total = 0;
    for (;;) {
      if (!buffer_) buffer_.reset(new char[kCopyBuffer]);  // no need to clear what is overwritten at once
      const int n = unzReadCurrentFile(zip_.get(), buffer_.get(), static_cast<unsigned>(kCopyBuffer));
      if (n < 0) {
        unzCloseCurrentFile(zip_.get());
        return reason(read_reason(n));
      }
      if (n == 0) break;
      total += static_cast<unsigned>(n);
      if (const int error = out.write(buffer_.get(), static_cast<std::size_t>(n)); error != 0) {
        unzCloseCurrentFile(zip_.get());
        return fail(os_reason(error));
      }
    }
    // minizip checks the CRC only when every declared byte arrived; a short entry is checked here.
    if (total != entry.info.uncompressed_size) {
      unzCloseCurrentFile(zip_.get());
      return reason(archive_.error != 0 ? os_reason(archive_.error) : "the data ends early");
    }
    if (const int status = unzCloseCurrentFile(zip_.get()); status != UNZ_OK) return reason(read_reason(status));
    return ok();
  }

 private:
  Result<Unit> list() {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip_.get(), &global) != UNZ_OK) return fail(directory_reason());
    if (global.number_entry == 0) return ok();
    std::vector<char> name(0x10000);
    int status = unzGoToFirstFile(zip_.get());
    while (status == UNZ_OK) {
      Entry entry;
      status = unzGetCurrentFileInfo64(zip_.get(), &entry.info, name.data(), name.size(), nullptr, 0, nullptr, 0);
      if (status != UNZ_OK) break;
      entry.raw_name.assign(name.data(), std::min<std::size_t>(entry.info.size_filename, name.size()));
      if (unzGetFilePos64(zip_.get(), &entry.position) != UNZ_OK) return fail(directory_reason());
      entries_.push_back(std::move(entry));
      status = unzGoToNextFile(zip_.get());
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) return fail(directory_reason());
    return ok();
  }

  std::string directory_reason() const {
    if (archive_.error != 0) return os_reason(archive_.error);
    return "no readable ZIP central directory";
  }

  std::string read_reason(int status) const {
    switch (status) {
      case UNZ_CRCERROR: return "invalid checksum (CRC-32 mismatch)";
      case UNZ_BADZIPFILE: return "invalid local file header";
      case Z_DATA_ERROR: return "invalid Deflate data";
      case Z_MEM_ERROR: return "out of memory";
      case UNZ_ERRNO: return archive_.error != 0 ? os_reason(archive_.error) : "unexpected end of file";
      default: return "unreadable entry (minizip error " + std::to_string(status) + ")";
    }
  }

  FilePtr file_;
  ArchiveFile archive_;
  UnzipPtr zip_;
  std::vector<Entry> entries_;
  std::unique_ptr<char[]> buffer_;
};

// Folders are reopened for every entry; the last one is kept, since entries of
// one folder usually come together.
class TargetFolders {
 public:
  explicit TargetFolders(int root) : root_(root) {}

  int open(const std::vector<std::string>& steps, UniqueFd*& folder) {
    if (!cached_.valid() || steps != cached_steps_) {
      UniqueFd opened;
      if (const int error = open_folder_below(root_, steps, /*create=*/true, opened); error != 0) return error;
      cached_ = std::move(opened);
      cached_steps_ = steps;
    }
    folder = &cached_;
    return 0;
  }

 private:
  int root_;
  UniqueFd cached_;
  std::vector<std::string> cached_steps_;
};

}  // namespace

Status pack_project(const PackProjectArgs& args) {
  const fs::path dir(args.dir);
  const fs::path dst(args.dst);
  if (!lexists(dir / kProjectFile)) return fail(kNotAProject);
  if (dst.has_parent_path()) {
    std::error_code ignored;  // a failure shows when the package is created
    fs::create_directories(dst.parent_path(), ignored);
  }

  PackageOutput output;
  if (auto created = output.create(dst); !created) return created;

  struct stat root {};
  if (::stat(dir.c_str(), &root) != 0) return fail(os_reason(errno));
  Packer packer(output);
  packer.enter_root(root);
  if (auto walked = packer.walk(dir, ""); !walked) return walked;
  return output.finish();
}

namespace {

// Removes the folders an unpack created when nothing ended up in them.
void remove_empty_folders(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) remove_empty_folders(it->path());
  }
  ::rmdir(folder.c_str());
}

// The entries that land in the target, and where.
struct Placed {
  const Entry* entry;
  std::string name;
  std::vector<std::string> steps;
};

Status unpack_into(PackageReader& reader, const std::vector<Placed>& placed, const fs::path& target) {
  std::error_code created;
  fs::create_directories(target, created);
  if (created) return fail(os_reason(created));
  UniqueFd root;
  if (const int error = open_folder(target.native(), root); error != 0) return fail(os_reason(error));

  TargetFolders folders(root.get());
  for (const Placed& place : placed) {
    std::vector<std::string> steps = place.steps;
    if (place.name.back() == '/') {
      UniqueFd* ignored = nullptr;
      folders.open(steps, ignored);  // a folder that cannot be made shows up with the files inside it
      continue;
    }
    const std::string file_name = steps.back();
    steps.pop_back();
    UniqueFd* folder = nullptr;
    if (const int error = folders.open(steps, folder); error != 0) return fail(os_reason(error));
    FileInFolder file;
    if (const int error = file.open(folder->get(), file_name); error != 0) return fail(os_reason(error));
    if (auto copied = reader.copy(*place.entry, place.name, file); !copied) return copied;
    if (const int error = file.commit(); error != 0) return fail(os_reason(error));
  }
  return ok();
}

}  // namespace

Status unpack_project(const UnpackProjectArgs& args) {
  const fs::path src(args.src);
  const fs::path target(args.dstDir);
  if (lexists(target / kProjectFile)) return fail(kTargetHasProject);

  PackageReader reader;
  if (auto opened = reader.open(src); !opened) return opened;
  if (!reader.has_project_file()) return fail(kNoProjectEntry);

  std::vector<Placed> placed;
  for (const Entry& entry : reader.entries()) {
    std::string name = entry.name();
    auto steps = enclosed_steps(entry, name);
    if (!steps || steps->empty()) continue;  // would land outside the target, or be the target itself
    // Links could point anywhere; a package's files are only ever plain files.
    if (name.back() != '/' && entry.is_link()) continue;
    if (name.back() != '/') {
      if (auto why = PackageReader::unreadable(entry)) return fail(name + ": " + *why);
    }
    placed.push_back({&entry, std::move(name), std::move(*steps)});
  }

  // The outermost folder this call makes, so a failure can take back what stayed empty.
  fs::path first_made;
  for (fs::path at = target; !at.empty() && !lexists(at); at = at.parent_path()) {
    first_made = at;
    if (at == at.parent_path()) break;
  }

  Status unpacked = unpack_into(reader, placed, target);
  if (!unpacked && !first_made.empty()) {
    remove_empty_folders(target);
    for (fs::path at = target.parent_path(); !at.empty() && at.native().size() >= first_made.native().size();
         at = at.parent_path()) {
      if (::rmdir(at.c_str()) != 0 || at == first_made) break;
    }
  }
  return unpacked;
}

}  // namespace nuv
