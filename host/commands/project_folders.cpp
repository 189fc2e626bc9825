#include "project_folders.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "../platform/opener.hpp"
#include "../support/atomic_write.hpp"
#include "../support/base64.hpp"
#include "../support/fs_util.hpp"
#include "../support/project_title.hpp"
#include "../support/utf8.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDocumentName = "project.json";
constexpr const char* kAssetsName = "assets";
constexpr const char* kTargetHoldsProject = "目標資料夾已有案子（project.json）——請選空資料夾或新建一個。";
constexpr const char* kUntitledPackage = "打包案子";
constexpr const char* kUntitledProject = "未命名案子";

std::string read_failed(const fs::path& path, const std::string& reason) {
  return "讀取 " + path_text(path) + " 失敗：" + reason;
}

bool is_regular_file(const fs::path& path, struct stat* info) {
  return ::stat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

Status make_folders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(os_reason(error));
  return ok();
}

bool is_package_extension(const std::string& extension) {
  // Compared byte by byte: only the ASCII letters of "nuv" fold, so "ｎｕｖ" or
  // a four-byte name never passes.
  if (extension.size() != 3) return false;
  const char* expected = "nuv";
  for (std::size_t i = 0; i < 3; ++i) {
    char c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != expected[i]) return false;
  }
  return true;
}

// The project's own title when its document is well-formed and names one.
std::string listed_title(const fs::path& document, const std::string& folder_name, std::string& buffer) {
  if (read_file_into(document, buffer) == 0) {
    TitleScan scan = scan_project_title(buffer);
    if (scan.valid && scan.title && !scan.title->empty()) return std::move(*scan.title);
  }
  return is_valid_utf8(folder_name) ? folder_name : kUntitledProject;
}

// A target inside the copied tree (a project saved into its own assets folder)
// would otherwise be copied into itself until the path grows too long.
Status copy_tree(const fs::path& source, const fs::path& target, const fs::path& outermost_target) {
  if (Status made = make_folders(target); !made) return made;
  std::error_code error;
  fs::directory_iterator entries(source, error);
  if (error) return fail(os_reason(error));
  // A failure to read the next entry ends the loop with `error` set.
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    const fs::path from = entries->path();
    const fs::path to = target / from.filename();
    std::error_code unknown;  // an entry that cannot be inspected is copied as a file, which then says why
    if (fs::equivalent(from, outermost_target, unknown)) continue;
    if (fs::is_directory(from, unknown)) {
      if (Status copied = copy_tree(from, to, outermost_target); !copied) return copied;
      continue;
    }
    if (const int failed = copy_file_contents(from, to); failed != 0) return fail(os_reason(failed));
  }
  if (error) return fail(os_reason(error));
  return ok();
}

std::uint64_t now_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace

Result<std::string> load_project(const LoadProjectArgs& args) {
  const fs::path document = fs::path(args.dir) / kDocumentName;
  std::string text;
  if (const int error = read_file_into(document, text); error != 0) return fail(read_failed(document, os_reason(error)));
  if (!is_valid_utf8(text)) return fail(read_failed(document, os_reason(EILSEQ)));
  return text;
}

Status save_project(const SaveProjectArgs& args) {
  if (Status made = make_folders(args.dir); !made) return made;
  if (const int error = write_atomically(fs::path(args.dir) / kDocumentName, args.contents, Existing::replace,
                                         WhenFolderRefuses::in_place);
      error != 0)
    return fail(os_reason(error));
  return ok();
}

namespace {

// The outermost folder of `path` that does not exist yet: what creating `path`
// adds to the disk. Empty when `path` already exists.
fs::path first_missing_folder(const fs::path& path) {
  fs::path missing;
  struct stat info {};
  for (fs::path at = path; !at.empty() && ::lstat(at.c_str(), &info) != 0; at = at.parent_path()) {
    missing = at;
    if (at == at.parent_path()) break;
  }
  return missing;
}

// Takes back what a failed save-as added, so the producer is not left with a
// folder that looks like a project but lacks its media. What cannot be taken
// back is named in the error.
std::string undo_save_as(const std::string& reason, const fs::path& created, const fs::path& document, bool wrote_document,
                         const fs::path& assets, bool created_assets) {
  std::vector<fs::path> left;
  std::error_code error;
  if (!created.empty()) {
    fs::remove_all(created, error);
    if (error) left.push_back(created);
  } else {
    if (created_assets) {
      fs::remove_all(assets, error);
      if (error) left.push_back(assets);
    }
    if (wrote_document && ::unlink(document.c_str()) != 0 && errno != ENOENT) left.push_back(document);
  }
  if (left.empty()) return reason;
  std::string text = reason + "（未能清除：";
  for (std::size_t i = 0; i < left.size(); ++i) text += (i ? "、" : "") + path_text(left[i]);
  return text + "）";
}

}  // namespace

Status save_as(const SaveAsArgs& args) {
  const fs::path target = fs::path(args.dstDir);
  const fs::path document = target / kDocumentName;
  const fs::path target_assets = target / kAssetsName;
  struct stat info {};
  if (::lstat(document.c_str(), &info) == 0) return fail(kTargetHoldsProject);
  const fs::path created = first_missing_folder(target);
  const bool created_assets = ::lstat(target_assets.c_str(), &info) != 0;
  if (Status made = make_folders(target); !made) return fail(undo_save_as(made.error(), created, document, false, target_assets, false));
  // The new document never replaces one that appeared since the check above.
  if (const int error = write_atomically(document, args.contents, Existing::keep); error != 0) {
    if (error == EEXIST) return fail(kTargetHoldsProject);
    return fail(undo_save_as(os_reason(error), created, document, false, target_assets, false));
  }
  if (!args.srcDir) return ok();
  const fs::path source_assets = fs::path(*args.srcDir) / kAssetsName;
  std::error_code error;
  if (!fs::is_directory(source_assets, error)) return ok();
  if (Status copied = copy_tree(source_assets, target_assets, target_assets); !copied)
    return fail(undo_save_as(copied.error(), created, document, true, target_assets, created_assets));
  return ok();
}

Result<std::uint64_t> project_mtime(const ProjectMtimeArgs& args) {
  return file_mtime_ms(fs::path(args.dir) / kDocumentName);
}

Result<std::vector<ProjectEntry>> list_projects(const ListProjectsArgs& args) {
  std::vector<ProjectEntry> listed;
  DIR* opened = ::opendir(args.parent.c_str());
  if (opened == nullptr) return listed;
  struct CloseDir {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, CloseDir> listing(opened);
  std::string buffer;  // one document at a time, its storage reused
  // An entry that cannot be read is skipped and the listing goes on; only a
  // folder that keeps failing ends it, with what was found kept.
  constexpr int kFailuresInARow = 16;
  int failures = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing.get());
    if (entry == nullptr) {
      if (errno == 0 || ++failures >= kFailuresInARow) break;
      continue;
    }
    failures = 0;
    const std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    const fs::path name(entry_name);
    const fs::path path = fs::path(args.parent) / name;
    struct stat info {};
    if (is_regular_file(path, &info)) {
      const std::string extension = name.extension().native();
      if (extension.size() == 4 && is_package_extension(extension.substr(1))) {
        const std::string stem = name.stem().native();
        listed.push_back({path_text(path), !stem.empty() && is_valid_utf8(stem) ? stem : kUntitledPackage,
                          mtime_ms(info), true});
        continue;
      }
    }
    const fs::path document = path / kDocumentName;
    if (!is_regular_file(document, &info)) continue;
    listed.push_back({path_text(path), listed_title(document, name.native(), buffer), mtime_ms(info), false});
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const ProjectEntry& a, const ProjectEntry& b) { return a.mtime > b.mtime; });
  return listed;
}

Result<bool> move_dir(const MoveDirArgs& args) {
  std::error_code error;
  if (!fs::is_directory(args.src, error)) return false;
  struct stat info {};
  if (::lstat(args.dst.c_str(), &info) == 0) return false;
  const fs::path parent = fs::path(args.dst).parent_path();
  if (!parent.empty()) {
    if (Status made = make_folders(parent); !made) return Error{made.error()};
  }
  // Never replace something that appeared at `dst` since the check: an empty
  // folder there would otherwise be silently swapped out.
  if (::renameat2(AT_FDCWD, args.src.c_str(), AT_FDCWD, args.dst.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno == EINVAL || errno == ENOSYS) {
    if (::rename(args.src.c_str(), args.dst.c_str()) == 0) return true;
  }
  return fail("搬移失敗：" + os_reason(errno));
}

Result<std::string> import_asset(const ImportAssetArgs& args) {
  const fs::path assets = fs::path(args.dir) / kAssetsName;
  if (Status made = make_folders(assets); !made) return Error{made.error()};
  const fs::path source(args.src);
  std::string stem = source.stem().native();
  std::string extension = source.extension().native();
  if (!extension.empty()) extension.erase(0, 1);
  // A name beginning with "." would be hidden in assets/, and packing leaves hidden
  // files out. ".mov" alone is all stem to the path library: its rest is the extension.
  if (!stem.empty() && stem.front() == '.') {
    const std::string rest = stem.substr(std::min(stem.find_first_not_of('.'), stem.size()));
    if (extension.empty()) {
      extension = rest;
      stem.clear();
    } else {
      stem = rest;
    }
  }
  const std::string name = (stem.empty() || !is_valid_utf8(stem) ? std::string("video") : stem) + "_" +
                           std::to_string(now_ms()) + "." +
                           (extension.empty() || !is_valid_utf8(extension) ? std::string("mp4") : extension);
  const fs::path target = assets / name;
  struct stat existing {};
  const bool replacing = ::lstat(target.c_str(), &existing) == 0;
  if (const int failed = copy_file_contents(source, target); failed != 0) {
    // A half-copied medium is no use to anyone; a file that was there before stays.
    if (!replacing) ::unlink(target.c_str());
    return fail(os_reason(failed));
  }
  return std::string(kAssetsName) + "/" + name;
}

Result<Bytes> read_asset(const ReadAssetArgs& args) {
  const auto inside = join_inside(args.dir, args.rel);
  if (!inside) return fail(read_failed(fs::path(args.dir) / args.rel, "path leaves the project folder"));
  auto bytes = read_file_bytes(*inside);
  if (!bytes) return fail(read_failed(*inside, bytes.error()));
  return bytes;
}

Result<AssetWindow> read_asset_window(const ReadAssetWindowArgs& args) {
  const auto inside = join_inside(args.dir, args.rel);
  if (!inside) return fail(read_failed(fs::path(args.dir) / args.rel, "path leaves the project folder"));
  AssetWindow window;
  if (const int error = read_file_window(*inside, args.offset, args.length, window.bytes, window.total); error != 0)
    return fail(read_failed(*inside, os_reason(error)));
  return window;
}

Result<Bytes> read_file(const ReadFileArgs& args) {
  auto bytes = read_file_bytes(args.path);
  if (!bytes) return fail("讀取 " + args.path + " 失敗：" + bytes.error());
  return bytes;
}

Status save_file(const SaveFileArgs& args) {
  auto bytes = decode_base64(args.b64);
  if (!bytes) return fail("檔案解碼失敗：" + bytes.error());
  const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (const int error = write_atomically(args.path, data); error != 0)
    return fail("寫入 " + args.path + " 失敗：" + os_reason(error));
  return ok();
}

Status open_path(const OpenPathArgs& args, Opener& opener) {
  // An absolute path can never be mistaken for an address with a scheme.
  std::error_code error;
  const fs::path absolute = fs::absolute(args.path, error);
  Status opened = opener.open(error ? args.path : absolute.string());
  if (!opened) return fail("開啟 " + args.path + " 失敗：" + opened.error());
  return ok();
}

}  // namespace nuv
