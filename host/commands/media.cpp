#include "media.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>

#include "../platform/opener.hpp"
#include "../support/base64.hpp"
#include "../support/folder_writer.hpp"
#include "../support/fs_util.hpp"
#include "../support/utf8.hpp"

extern char** environ;

namespace nuv {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = 1024 * 1024;

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::uint64_t now_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

// ffmpeg reads these as URLs unless told they are files; a name such as
// "concat:a|b" must never change what it opens.
std::string as_file_url(const fs::path& path) { return "file:" + path.native(); }

struct Launch {
  int error = 0;      // errno when the program could not be started
  int status = -1;    // its exit status otherwise
};

// Runs a program with the host's own standard streams and waits for it.
Launch run_and_wait(const std::string& program, const std::vector<std::string>& arguments, bool search_path) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = search_path ? ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)
                                  : ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) return Launch{spawned, -1};
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) return Launch{0, -1};
  }
  return Launch{0, WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1};
}

// The system converter's settings, in the spirit of a 720p preset: fit within
// 1280 × 720 without enlarging, H.264 and AAC, index at the front for playback
// inside a deck. Only the container formats the page imports are opened.
std::vector<std::string> converter_arguments(const fs::path& source, const fs::path& output) {
  return {"-nostdin", "-hide_banner", "-loglevel", "error", "-y",
          "-protocol_whitelist", "file", "-format_whitelist", "mov,matroska",
          "-i", as_file_url(source),
          "-sn", "-dn",
          "-vf", "scale=w='min(1280,iw)':h='min(720,ih)':force_original_aspect_ratio=decrease:force_divisible_by=2",
          "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p",
          "-c:a", "aac", "-b:a", "160k",
          "-movflags", "+faststart", "-f", "mp4", as_file_url(output)};
}

// A fresh, empty output file named for the current millisecond. It is created
// here, exclusively, so that nothing planted in the shared temporary folder can
// stand in for it.
Result<fs::path> create_output(const fs::path& temp_dir) {
  const std::uint64_t start = now_ms();
  for (std::uint64_t ms = start; ms < start + 1000; ++ms) {
    fs::path candidate = temp_dir / ("nuv_embed_" + std::to_string(ms) + ".mp4");
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) return fail(os_reason(errno));
  }
  return fail(os_reason(EEXIST));
}

// Removes the conversion output on every way out.
class TemporaryOutput {
 public:
  explicit TemporaryOutput(fs::path path) : path_(std::move(path)) {}
  ~TemporaryOutput() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string trim_time_text(double seconds) {
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

MediaTools default_media_tools() {
  MediaTools tools;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) tools.trimmer = self.parent_path() / "nuv-trim";
  tools.converter = "ffmpeg";
  tools.temp_dir = fs::temp_directory_path(error);
  if (error) tools.temp_dir = "/tmp";
  return tools;
}

Result<Bytes> video_for_embed(const VideoForEmbedArgs& args) { return video_for_embed(args, default_media_tools()); }

Result<Bytes> video_for_embed(const VideoForEmbedArgs& args, const MediaTools& tools) {
  const fs::path requested = fs::path(args.dir) / args.rel;
  // The name comes from the document, which may come from someone else's package.
  const auto source = join_inside(args.dir, args.rel);
  if (!source) return fail("讀取 " + path_text(requested) + " 失敗：the path leaves the project folder");

  std::error_code error;
  const std::uint64_t size = fs::file_size(*source, error);
  if (error) return fail("讀取 " + path_text(*source) + " 失敗：" + os_reason(error));

  const bool trim = args.trimStart && args.trimEnd && *args.trimStart < *args.trimEnd;
  const std::uint64_t limit = args.maxMb > std::numeric_limits<std::uint64_t>::max() / kMiB
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : args.maxMb * kMiB;
  const bool mp4 = ends_with_ignoring_case(args.rel, ".mp4") || ends_with_ignoring_case(args.rel, ".m4v");
  if (!trim && mp4 && size <= limit) return read_file_bytes(*source);

  auto created = create_output(tools.temp_dir);
  if (!created) return Error{created.error()};
  const TemporaryOutput output(*created);

  bool converted = false;
  if (!tools.trimmer.empty() && ::access(tools.trimmer.c_str(), X_OK) == 0) {
    std::vector<std::string> arguments = {source->native(), output.path().native()};
    if (trim) {
      arguments.push_back(trim_time_text(*args.trimStart));
      arguments.push_back(trim_time_text(*args.trimEnd));
    }
    const Launch trimmed = run_and_wait(tools.trimmer.native(), arguments, /*search_path=*/false);
    converted = trimmed.error == 0 && trimmed.status == 0;
  }
  if (!converted) {
    // The system converter never trims: the whole clip is better than none.
    const Launch run = run_and_wait(tools.converter, converter_arguments(*source, output.path()), true);
    if (run.error != 0) return fail("avconvert 啟動失敗：" + os_reason(run.error));
    if (run.status != 0) return fail("影片轉檔失敗（" + args.rel + "）");
  }
  return read_file_bytes(output.path());
}

Status share_path(const SharePathArgs& args, Opener& opener) {
  if (auto revealed = opener.reveal(args.path); !revealed) {
    return fail("顯示 " + args.path + " 失敗：" + revealed.error());
  }
  return ok();
}

Status share_export(const ShareExportArgs& args, Opener& opener) {
  return share_export(args, default_media_tools(), opener);
}

Status share_export(const ShareExportArgs& args, const MediaTools& tools, Opener& opener) {
  auto bytes = decode_base64(args.b64);
  if (!bytes) return fail("檔案解碼失敗：" + bytes.error());
  // The page names the file; a path there could write anywhere on the disk.
  if (!is_plain_file_name(args.name)) {
    return fail("寫入暫存失敗：\"" + lossy_utf8(args.name) + "\" is not a plain file name");
  }

  UniqueFd folder;
  FileInFolder file;
  int error = open_folder(tools.temp_dir.native(), folder);
  if (error == 0) error = file.open(folder.get(), args.name);
  if (error == 0) error = file.write(bytes->data(), bytes->size());
  if (error == 0) error = file.commit();
  if (error != 0) return fail("寫入暫存失敗：" + os_reason(error));

  const fs::path written = tools.temp_dir / args.name;
  if (auto opened = opener.open(written.native()); !opened) return fail("開啟失敗：" + opened.error());
  return ok();
}

Status save_to_photos(const SaveToPhotosArgs&) { return fail("僅 iOS 支援"); }

Result<std::vector<std::string>> pick_photos(const PickPhotosArgs&) { return fail("原生照片選擇器僅 iOS 提供"); }

}  // namespace nuv
