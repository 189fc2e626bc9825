#include "media.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>

#include "../platform/directories.hpp"
#include "../platform/engine_environment.hpp"
#include "../platform/opener.hpp"
#include "../support/base64.hpp"
#include "../support/folder_writer.hpp"
#include "../support/fs_util.hpp"
#include "../support/utf8.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = 1024 * 1024;

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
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
  std::string output; // the end of what it wrote to its standard output and error
};

constexpr std::size_t kKeptOutput = 4096;

// The tail of a captured stream: the last complaint is the one that explains a failure.
std::string read_tail(int fd) {
  struct stat info {};
  const off_t size = ::fstat(fd, &info) == 0 ? info.st_size : 0;
  const off_t kept = static_cast<off_t>(kKeptOutput);
  ::lseek(fd, size > kept ? size - kept : 0, SEEK_SET);
  std::string text(kKeptOutput, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  text.resize(filled);
  return text;
}

// Runs a program and waits for it. Its standard input is empty and what it
// writes is kept for the error text instead of landing on the app's own streams.
Launch run_and_wait(const std::string& program, const std::vector<std::string>& arguments, bool search_path) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  UniqueFd captured(::memfd_create("nuv-converter-output", MFD_CLOEXEC));
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (captured.valid()) {
    ::posix_spawn_file_actions_adddup2(&actions, captured.get(), 1);
    ::posix_spawn_file_actions_adddup2(&actions, captured.get(), 2);
  }
  // The user's environment, not the one the window set up for the engine.
  const std::vector<std::string> environment = user_environment();
  std::vector<char*> envp;
  for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t child = 0;
  const int spawned = search_path ? ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data())
                                  : ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return Launch{spawned, -1, {}};
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) return Launch{0, -1, {}};
  }
  Launch launch{0, WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, {}};
  if (captured.valid()) launch.output = read_tail(captured.get());
  return launch;
}

// The last non-empty line a tool wrote: ffmpeg ends with the line that says why.
std::string last_line(const std::string& text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  const std::size_t newline = text.find_last_of("\r\n", end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return lossy_utf8(text.substr(start, end - start + 1));
}

// ---- Does an MP4 hold a picture? ----------------------------------------------
//
// A trimmer asked for a range past the clip's end, or a converter fed a file
// with sound only, still writes a valid MP4 and exits 0. Such a file must never
// reach a deck as "the video", so the boxes are read for a video track that has
// samples (or that a fragmented file fills in later fragments).

struct Box {
  std::string_view type;
  std::string_view body;
};

// The boxes directly inside `data`, stopping at the first that does not fit.
std::vector<Box> boxes_in(std::string_view data) {
  std::vector<Box> boxes;
  while (data.size() >= 8) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(data[i])); };
    std::uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    std::size_t header = 8;
    if (size == 1) {
      if (data.size() < 16) break;
      size = 0;
      for (std::size_t i = 8; i < 16; ++i) size = size << 8 | byte(i);
      header = 16;
    } else if (size == 0) {
      size = data.size();
    }
    if (size < header || size > data.size()) break;
    boxes.push_back({data.substr(4, 4), data.substr(header, static_cast<std::size_t>(size) - header)});
    data.remove_prefix(static_cast<std::size_t>(size));
  }
  return boxes;
}

std::optional<std::string_view> child_box(std::string_view body, std::string_view type) {
  for (const Box& box : boxes_in(body)) {
    if (box.type == type) return box.body;
  }
  return std::nullopt;
}

std::uint32_t be32(std::string_view data, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
  return value;
}

bool track_is_video_with_samples(std::string_view trak, bool fragmented) {
  const auto mdia = child_box(trak, "mdia");
  if (!mdia) return false;
  const auto hdlr = child_box(*mdia, "hdlr");
  // version and flags, pre_defined, then the handler type
  if (!hdlr || hdlr->size() < 12 || hdlr->substr(8, 4) != "vide") return false;
  if (fragmented) return true;
  const auto minf = child_box(*mdia, "minf");
  const auto stbl = minf ? child_box(*minf, "stbl") : std::nullopt;
  if (!stbl) return false;
  if (const auto stsz = child_box(*stbl, "stsz"); stsz && stsz->size() >= 12) return be32(*stsz, 8) > 0;
  if (const auto stz2 = child_box(*stbl, "stz2"); stz2 && stz2->size() >= 12) return be32(*stz2, 8) > 0;
  return false;
}

}  // namespace

bool mp4_has_video(const Bytes& bytes) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto moov = child_box(data, "moov");
  if (!moov) return false;
  const bool fragmented = child_box(*moov, "mvex").has_value();
  for (const Box& box : boxes_in(*moov)) {
    if (box.type == "trak" && track_is_video_with_samples(box.body, fragmented)) return true;
  }
  return false;
}

namespace {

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
  if (const fs::path folder = executable_folder(); !folder.empty()) tools.trimmer = folder / "nuv-trim";
  tools.converter = "ffmpeg";
  std::error_code error;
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
  if (!trim && mp4 && size <= limit) {
    auto original = read_file_bytes(*source);
    if (!original || mp4_has_video(*original)) return original;
    // An MP4 without a picture goes through the converter, which then says so.
  }

  auto created = create_output(tools.temp_dir);
  if (!created) return Error{created.error()};
  const TemporaryOutput output(*created);

  if (!tools.trimmer.empty() && ::access(tools.trimmer.c_str(), X_OK) == 0) {
    std::vector<std::string> arguments = {source->native(), output.path().native()};
    if (trim) {
      arguments.push_back(trim_time_text(*args.trimStart));
      arguments.push_back(trim_time_text(*args.trimEnd));
    }
    const Launch trimmed = run_and_wait(tools.trimmer.native(), arguments, /*search_path=*/false);
    if (trimmed.error == 0 && trimmed.status == 0) {
      auto bytes = read_file_bytes(output.path());
      if (!bytes) return bytes;
      // Trim points past the end of a replaced clip leave a file without a
      // picture: the whole clip is better than nothing.
      if (mp4_has_video(*bytes)) return bytes;
    }
  }

  // The system converter never trims: the whole clip is better than none.
  const Launch run = run_and_wait(tools.converter, converter_arguments(*source, output.path()), true);
  if (run.error != 0) return fail("ffmpeg 啟動失敗：" + os_reason(run.error));
  const std::string why = last_line(run.output);
  const std::string failed = "影片轉檔失敗（" + args.rel + "）" + (why.empty() ? "" : "：" + why);
  if (run.status != 0) return fail(failed);
  auto bytes = read_file_bytes(output.path());
  if (!bytes) return bytes;
  if (!mp4_has_video(*bytes)) return fail("影片轉檔失敗（" + args.rel + "）：no video stream came out");
  return bytes;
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
