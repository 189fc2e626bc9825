// nuv-trim: writes an MP4 of a video, or of one time range of it, for embedding
// in a deck. Usage: nuv-trim SOURCE OUTPUT [START END], times in seconds.
// Exits 0 only when OUTPUT was written; the host then uses it, and otherwise
// falls back to its own converter, which cannot trim.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::optional<double> seconds_from(std::string_view text) {
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string seconds_text(double seconds) {
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

int usage(const char* why) {
  std::fprintf(stderr, "nuv-trim: %s\nusage: nuv-trim SOURCE OUTPUT [START END]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) return usage("expected two or four arguments");
  const std::string source = argv[1];
  const std::string output = argv[2];

  std::vector<std::string> command = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                                      "-protocol_whitelist", "file", "-format_whitelist", "mov,matroska"};
  std::optional<double> duration;
  if (argc == 5) {
    const auto start = seconds_from(argv[3]);
    const auto end = seconds_from(argv[4]);
    if (!start || !end) return usage("START and END must be decimal seconds");
    const double from = std::max(0.0, *start);
    if (!(from < *end)) return usage("END must come after START");
    // Before the input, -ss seeks to the keyframe in front and decodes up to the
    // exact time, so the range starts on the requested frame, not the keyframe.
    command.insert(command.end(), {"-ss", seconds_text(from)});
    duration = *end - from;
  }
  // "file:" keeps ffmpeg from reading a name such as "concat:a|b" as a protocol.
  command.insert(command.end(), {"-i", "file:" + source, "-sn", "-dn"});
  if (duration) command.insert(command.end(), {"-t", seconds_text(*duration)});
  command.insert(command.end(),
                 {"-vf", "scale=w='min(1280,iw)':h='min(720,ih)':force_original_aspect_ratio=decrease:force_divisible_by=2",
                  "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p",
                  "-c:a", "aac", "-b:a", "160k",
                  "-movflags", "+faststart", "-f", "mp4", "file:" + output});

  std::vector<char*> arguments;
  for (auto& part : command) arguments.push_back(part.data());
  arguments.push_back(nullptr);
  ::execvp(arguments[0], arguments.data());
  std::perror("nuv-trim: cannot start ffmpeg");
  return 127;
}
