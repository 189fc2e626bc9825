#pragma once
// Handing media to the page and files to other applications: videos prepared
// for embedding in a deck, revealing and opening files, and the two tablet-only
// photo services, which this desktop build answers with an error.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../result.hpp"
#include "../support/bytes.hpp"

namespace nuv {

class Opener;

struct VideoForEmbedArgs {
  std::string dir;
  std::string rel;
  std::uint64_t maxMb = 0;
  std::optional<double> trimStart;
  std::optional<double> trimEnd;
};
struct SharePathArgs { std::string path; };
struct ShareExportArgs { std::string name; std::string b64; };
struct SaveToPhotosArgs { std::string path; };
struct PickPhotosArgs { std::uint64_t limit = 0; };

/** The programs and the folder that video conversion and sharing use. */
struct MediaTools {
  std::filesystem::path trimmer;    ///< the companion trimmer; none when empty or missing
  std::string converter;            ///< the system converter, looked up on PATH
  std::filesystem::path temp_dir;   ///< where conversions and shared exports are written
};

/** "nuv-trim" beside the running executable, ffmpeg, and the system's temporary folder. */
MediaTools default_media_tools();

Result<Bytes> video_for_embed(const VideoForEmbedArgs&);
Result<Bytes> video_for_embed(const VideoForEmbedArgs&, const MediaTools&);
Status share_path(const SharePathArgs&, Opener&);
Status share_export(const ShareExportArgs&, Opener&);
Status share_export(const ShareExportArgs&, const MediaTools&, Opener&);
Status save_to_photos(const SaveToPhotosArgs&);
Result<std::vector<std::string>> pick_photos(const PickPhotosArgs&);

/** Whether an MP4 holds a video track with at least one picture. */
bool mp4_has_video(const Bytes& bytes);

/** Seconds as the shortest decimal that reads back exactly, never with an exponent: 2 → "2", 2.5 → "2.5". */
std::string trim_time_text(double seconds);

}  // namespace nuv
