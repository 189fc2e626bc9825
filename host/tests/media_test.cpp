/*
 * Runs the preparation of project videos for embedding, and the sharing of exported files, against
 * real files and tools; ffmpeg and ffprobe must be on the search path. The clips are encoded once
 * for the suite, and a test copies one into its own project folder, calls video_for_embed with a
 * trimmer, converter and temporary folder of its choice, and examines the bytes directly or
 * through ffprobe. Small shell scripts take the trimmer's place to record its arguments or to
 * fail. The sharing tests use an opener that logs requests instead of starting an application.
 * Many tests finish by checking that no temporary file is left.
 */
#include "commands/media.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine_environment.hpp"
#include "platform/opener.hpp"
#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::read_text;
using testing::write_text;

constexpr std::uint64_t kMiB = 1024 * 1024;
// These 0.04 seconds also serve as the tolerance when durations are compared.
constexpr double kFrame = 1.0 / 25;  // every test clip runs at 25 frames a second

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The command's exit status is not reported, so a caller has to judge by the text, which is empty
// if the command could not be started.
std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

struct Probe {
  std::string video_codec, audio_codec;
  int width = 0, height = 0;
  double duration = 0;
};

Probe probe(const fs::path& file) {
  // With exceptions turned off, output that is not JSON yields a discarded value. The Probe then
  // keeps its empty and zero fields, which no test expects of a good clip.
  const auto json = nlohmann::json::parse(
      capture("ffprobe -v error -show_entries stream=codec_type,codec_name,width,height:format=duration -of json " +
              quoted(file)),
      nullptr, false);
  Probe p;
  if (json.is_discarded()) return p;
  // If there were several streams of one kind, the last would win; the clips made here have at
  // most one of each.
  for (const auto& stream : json.value("streams", nlohmann::json::array())) {
    if (stream.value("codec_type", "") == "video") {
      p.video_codec = stream.value("codec_name", "");
      p.width = stream.value("width", 0);
      p.height = stream.value("height", 0);
    } else if (stream.value("codec_type", "") == "audio") {
      p.audio_codec = stream.value("codec_name", "");
    }
  }
  // ffprobe writes the duration as a JSON string, hence the conversion.
  p.duration = std::stod(json["format"].value("duration", "0"));
  return p;
}

// ffprobe is given a file, so the bytes are written out first, over whatever `where` held. Callers
// keep `where` outside the tools' temporary folder, which has to be empty when they check it
// afterwards.
Probe probe_bytes(const Bytes& bytes, const fs::path& where) {
  write_text(where, std::string(bytes.begin(), bytes.end()));
  return probe(where);
}

// Real clips, made once for the whole suite: 25 fps with a tone.
class Clips {
 public:
  Clips() {
    make("clip.mp4", "640x360", 4);
    make("wide.mov", "1920x1080", 3);
  }
  fs::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  // Both sources, a moving test picture and a tone, are endless, so -t alone sets the length. A
  // failure throws here instead of surfacing later as a missing clip.
  void make(const std::string& name, const std::string& size, int seconds) {
    const std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=25 -f lavfi -i sine=frequency=440 -t " +
        std::to_string(seconds) + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest " +
        quoted(folder_ / name);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg could not make " + name);
  }
  ScratchFolder folder_;
};

class RecordingOpener final : public Opener {
 public:
  // Shared by the opener, which writes the calls down, and the fixture, which reads them. While
  // `refusal` is set, a call is still recorded but fails with that text.
  struct Log {
    std::vector<std::string> opened, revealed;
    std::optional<std::string> refusal;
  };
  explicit RecordingOpener(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  Status open(const std::string& target) override {
    log_->opened.push_back(target);
    return log_->refusal ? Status(fail(*log_->refusal)) : ok();
  }
  Status reveal(const std::string& path) override {
    log_->revealed.push_back(path);
    return log_->refusal ? Status(fail(*log_->refusal)) : ok();
  }

 private:
  std::shared_ptr<Log> log_;
};

class MediaTest : public ::testing::Test {
 protected:
  // Encoding is slow, so all tests of the suite share one set. They copy from it or read it and
  // must not change its files.
  static void SetUpTestSuite() { clips_ = new Clips(); }
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }

  void SetUp() override {
    fs::create_directories(project / "assets");
    fs::create_directories(tools.temp_dir);
  }

  /** Copies a clip into the project's assets under a new name. */
  std::string add_asset(const std::string& clip, const std::string& name) {
    // The new name may carry another extension than the clip. An MP4 copied to shot.mov is treated
    // by its name, which lets a test choose the route through video_for_embed.
    fs::copy_file(*clips_ / clip, project / "assets" / name, fs::copy_options::overwrite_existing);
    return "assets/" + name;
  }

  /** A trimmer that writes down its arguments and answers with a copy of a prepared clip. */
  fs::path recording_trimmer(const fs::path& answer) {
    const fs::path script = scratch / "bin/record-trim";
    // The trimmer is told its output path in the second argument and, for a cut, the start and end
    // in the third and fourth. The log holds the argument count and the two times, so a call
    // without times leaves "2" and two spaces. Each run replaces the log.
    write_text(script, "#!/bin/sh\necho \"$# $3 $4\" > " + quoted(scratch / "trim.log") + "\ncp " + quoted(answer) +
                           " \"$2\"\n");
    // A newly written file is not executable, and the script is started as a program.
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  /** A trimmer that leaves half a file and fails. */
  fs::path failing_trimmer() {
    const fs::path script = scratch / "bin/broken-trim";
    // The partial output matters: it must neither be answered as the video nor stay in the
    // temporary folder.
    write_text(script, "#!/bin/sh\nprintf 'half' > \"$2\"\nexit 1\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // No value means that the trimmer has not run since the log was last removed.
  std::optional<std::string> trim_log() {
    if (!fs::exists(scratch / "trim.log")) return std::nullopt;
    return read_text(scratch / "trim.log");
  }

  // The 60 is the size limit in MiB up to which an MP4 may pass unchanged.
  VideoForEmbedArgs args(const std::string& rel, std::optional<double> start = {}, std::optional<double> end = {}) {
    return VideoForEmbedArgs{project.string(), rel, 60, start, end};
  }
  std::set<std::string> temp_names() { return testing::names_in(tools.temp_dir); }

  static Clips* clips_;
  // The order of these members matters, as they are initialised from top to bottom: project and
  // tools are built from scratch, and opener from opener_log.
  ScratchFolder scratch;
  fs::path project = scratch / "project";
  // The default trimmer does not exist, so a test that cares about trimming must set its own. The
  // converter is given by name alone.
  MediaTools tools{scratch / "bin/no-such-trimmer", "ffmpeg", scratch / "tmp"};
  std::shared_ptr<RecordingOpener::Log> opener_log = std::make_shared<RecordingOpener::Log>();
  RecordingOpener opener{opener_log};
};

Clips* MediaTest::clips_ = nullptr;

// An MP4 padded with a "free" box to an exact size: still a valid, playable file.
std::string padded_mp4(const std::string& clip, std::uint64_t size) {
  // A box starts with its length, highest byte first and counting the 8 header bytes, then its
  // type. Padding a clip of 1,000 bytes to 5,000 gives a box of 4,000: the header and 3,992 zeros.
  // `size` must exceed the clip by at least 8, and the padding must fit in 32 bits.
  std::string bytes = clip;
  const std::uint64_t pad = size - bytes.size();
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((pad >> shift) & 0xFF);
  bytes += "free";
  bytes.resize(size, '\0');
  return bytes;
}

TEST_F(MediaTest, SmallMp4PassesThroughUpToTheLimitAndIsConvertedPastIt) {
  const std::string clip = read_text(*clips_ / "clip.mp4");
  for (const std::uint64_t size : {60 * kMiB, 60 * kMiB + 1}) {
    const std::string padded = padded_mp4(clip, size);
    write_text(project / "assets/shot.mp4", padded);
    const auto bytes = video_for_embed(args("assets/shot.mp4"), tools);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    if (size == 60 * kMiB) {
      ASSERT_EQ(bytes->size(), size);
      // EXPECT_TRUE on the comparison avoids printing 60 MiB when it fails.
      EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == padded);
    } else {
      // Nearly all of the source is padding, which a conversion does not carry over, so a small
      // result shows that the file was really encoded again.
      EXPECT_LT(bytes->size(), 10 * kMiB);
      const Probe p = probe_bytes(*bytes, scratch / "out.mp4");
      EXPECT_EQ(p.video_codec, "h264");
      EXPECT_NEAR(p.duration, 4.0, kFrame);
    }
  }
  EXPECT_TRUE(temp_names().empty());
}

TEST_F(MediaTest, MovIsAlwaysConvertedWithinTheSizeBox) {
  const std::string rel = add_asset("wide.mov", "TAKE.MOV");
  auto request = args(rel);
  // The limit is far above the clip's size, so only the file type can be the reason for converting
  // it.
  request.maxMb = 1000;
  const auto bytes = video_for_embed(request, tools);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const Probe p = probe_bytes(*bytes, scratch / "out.mp4");
  EXPECT_EQ(p.video_codec, "h264");
  EXPECT_EQ(p.audio_codec, "aac");
  // 1920 by 1080 shrinks by two thirds to 1280 by 720, which keeps the proportions.
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_NEAR(p.duration, 3.0, kFrame);
  // The index leads, so a deck can start playing before the whole file is read.
  const std::string text(bytes->begin(), bytes->end());
  EXPECT_LT(text.find("moov"), text.find("mdat"));
  EXPECT_TRUE(temp_names().empty());
}

struct NoTrim {
  std::string label;
  std::optional<double> start, end;
};

TEST_F(MediaTest, EqualOrMissingTrimTimesMeanNoTrim) {
  tools.trimmer = recording_trimmer(*clips_ / "clip.mp4");
  // One clip under two names covers both routes: the .mp4 is answered as it is, the .mov has to be
  // converted.
  const std::string mp4 = add_asset("clip.mp4", "shot.mp4");
  const std::string mov = add_asset("clip.mp4", "shot.mov");
  const std::string original = read_text(project / mp4);
  const std::vector<NoTrim> cases = {
      {"5 to 5", 5.0, 5.0}, {"start only", 5.0, std::nullopt}, {"end only", std::nullopt, 5.0}, {"reversed", 6.0, 5.0}};
  for (const auto& c : cases) {
    const auto passed = video_for_embed(args(mp4, c.start, c.end), tools);
    ASSERT_TRUE(passed.ok()) << c.label << ": " << passed.error();
    EXPECT_EQ(std::string(passed->begin(), passed->end()), original) << c.label;
    // Without a real range there is nothing to do for an MP4, so the trimmer must not even start.
    EXPECT_EQ(trim_log(), std::nullopt) << c.label;

    const auto converted = video_for_embed(args(mov, c.start, c.end), tools);
    ASSERT_TRUE(converted.ok()) << c.label << ": " << converted.error();
    // The trimmer did run, but with two arguments and no times: it is asked for the whole clip.
    EXPECT_EQ(trim_log(), "2  \n") << c.label;
    // The next round's pass-through check needs to begin without a log.
    fs::remove(scratch / "trim.log");
  }
}

struct TrimCall {
  double start, end;
  std::string logged;
};

TEST_F(MediaTest, CompanionGetsTrimTimesAsShortDecimals) {
  // The script answers with another clip than the one being trimmed, so equal bytes prove that its
  // output was used.
  tools.trimmer = recording_trimmer(*clips_ / "wide.mov");
  const std::string rel = add_asset("clip.mp4", "shot.mp4");
  const std::string trimmed = read_text(*clips_ / "wide.mov");
  // The last pair is where common number formatting switches to an exponent. The leading 4 in each
  // log is the argument count.
  for (const auto& call : {TrimCall{2, 2.5, "4 2 2.5\n"}, TrimCall{0.1, 3, "4 0.1 3\n"},
                           TrimCall{1e-7, 1e21, "4 0.0000001 1000000000000000000000\n"}}) {
    const auto bytes = video_for_embed(args(rel, call.start, call.end), tools);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == trimmed);
    EXPECT_EQ(trim_log(), call.logged);
  }
  EXPECT_TRUE(temp_names().empty());
}

TEST_F(MediaTest, ToolsStartWithTheUsersEnvironmentNotTheEngines) {
  ::setenv("NUV_TEST_USERS_OWN", "mine", 1);
  ::unsetenv("NUV_TEST_ENGINE_ONLY");
  // The first name had a value before the engine's, the second had none. A tool must therefore see
  // the old value of the one and not find the other at all.
  set_for_engine("NUV_TEST_USERS_OWN", "engine");
  set_for_engine("NUV_TEST_ENGINE_ONLY", "engine");
  const fs::path script = scratch / "bin/environment-trim";
  // ${NAME-unset} prints "unset" only if the variable does not exist; one that is set but empty
  // would print nothing.
  write_text(script, "#!/bin/sh\necho \"${NUV_TEST_USERS_OWN-unset} ${NUV_TEST_ENGINE_ONLY-unset}\" > " + quoted(scratch / "trim.log") +
                         "\ncp " + quoted(*clips_ / "clip.mp4") + " \"$2\"\n");
  fs::permissions(script, fs::perms::owner_all);
  tools.trimmer = script;
  const auto bytes = video_for_embed(args(add_asset("clip.mp4", "shot.mp4"), 1, 2), tools);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ(trim_log(), "mine unset\n");
}

TEST_F(MediaTest, RealCompanionWritesExactlyTheRequestedRange) {
  tools.trimmer = fs::path(NUV_BUILD_DIR) / "nuv-trim";
  ASSERT_TRUE(fs::exists(tools.trimmer)) << "nuv-trim belongs beside the host executable";
  const std::string rel = add_asset("wide.mov", "wide.mov");
  // In frames the ranges run from 12.5 to 50 and from 25 to 68, so the first starts between two
  // frames. That is why the length may be off by one frame.
  for (const auto& [start, end] : {std::pair{0.5, 2.0}, std::pair{1.0, 2.72}}) {
    const auto bytes = video_for_embed(args(rel, start, end), tools);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const Probe p = probe_bytes(*bytes, scratch / "out.mp4");
    EXPECT_NEAR(p.duration, end - start, kFrame) << start << " to " << end;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_EQ(p.video_codec, "h264");
  }
  EXPECT_TRUE(temp_names().empty());
}

TEST_F(MediaTest, WithoutAWorkingCompanionTheWholeClipIsConverted) {
  const std::string rel = add_asset("clip.mp4", "shot.mp4");
  // The first trimmer cannot be started at all, the second starts, writes something and fails;
  // both have to lead to ffmpeg.
  for (const fs::path& trimmer : {scratch / "bin/no-such-trimmer", failing_trimmer()}) {
    tools.trimmer = trimmer;
    const auto bytes = video_for_embed(args(rel, 1.0, 2.0), tools);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const Probe p = probe_bytes(*bytes, scratch / "out.mp4");
    EXPECT_EQ(p.video_codec, "h264") << trimmer;
    // One second was asked for, so a length of 4 shows that the whole clip was converted.
    EXPECT_NEAR(p.duration, 4.0, kFrame) << trimmer;
  }
  EXPECT_TRUE(temp_names().empty());
}

TEST_F(MediaTest, FailedConversionLeavesNoTemporaryFile) {
  write_text(project / "assets/bad.mov", "not a video at all");
  tools.trimmer = failing_trimmer();
  const auto bad = video_for_embed(args("assets/bad.mov"), tools);
  ASSERT_FALSE(bad.ok());
  // ffmpeg's own last line says why, after the fixed text.
  EXPECT_EQ(bad.error().rfind("影片轉檔失敗（assets/bad.mov）：", 0), 0u) << bad.error();
  EXPECT_GT(bad.error().size(), std::string("影片轉檔失敗（assets/bad.mov）：").size());
  EXPECT_TRUE(temp_names().empty());

  // The trimmer still fails, so the work falls to a converter that cannot be started. The error
  // then speaks of starting it, not of a failed conversion.
  tools.converter = (scratch / "bin/no-such-converter").string();
  const auto missing = video_for_embed(args(add_asset("clip.mp4", "a.mov")), tools);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "ffmpeg 啟動失敗：No such file or directory");
  EXPECT_TRUE(temp_names().empty());
}

TEST_F(MediaTest, Mp4NamesPassThroughWhateverTheirLetterCase) {
  const std::string original = read_text(*clips_ / "clip.mp4");
  for (const std::string name : {"c0001.mp4", "C0001.MP4", "Take.Mp4", "CLIP.M4V"}) {
    const auto bytes = video_for_embed(args(add_asset("clip.mp4", name)), tools);
    ASSERT_TRUE(bytes.ok()) << name << ": " << bytes.error();
    EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == original) << name << " was re-encoded";
  }
}

// A clip replaced by a shorter one keeps the old trim points in the document.
TEST_F(MediaTest, TrimPastTheEndGivesTheWholeClipNotAnEmptyFile) {
  tools.trimmer = fs::path(NUV_BUILD_DIR) / "nuv-trim";
  ASSERT_TRUE(fs::exists(tools.trimmer));
  const std::string rel = add_asset("clip.mp4", "replaced.mp4");
  // The clip lasts 4 seconds, so a cut from 10 to 12 would hold no frames; the answer must be all
  // 4 seconds.
  const auto bytes = video_for_embed(args(rel, 10.0, 12.0), tools);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_TRUE(mp4_has_video(*bytes));
  const Probe p = probe_bytes(*bytes, scratch / "out.mp4");
  EXPECT_EQ(p.video_codec, "h264");
  EXPECT_NEAR(p.duration, 4.0, kFrame);
  EXPECT_TRUE(temp_names().empty());
}

TEST_F(MediaTest, SoundWithoutPictureIsNeverAnsweredAsAVideo) {
  const fs::path sound = scratch / "sound.mp4";
  ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440 -t 2 -c:a aac " + quoted(sound)).c_str()), 0);
  fs::copy_file(sound, project / "assets/tone.mp4");
  fs::copy_file(sound, project / "assets/tone.mov");
  // The two names take different routes. The .mp4 would pass through by name and size, so its
  // tracks have to be looked at, while the .mov fails in conversion; both must end in the same
  // error text.
  for (const std::string rel : {"assets/tone.mp4", "assets/tone.mov"}) {
    const auto bytes = video_for_embed(args(rel), tools);
    ASSERT_FALSE(bytes.ok()) << rel << " answered " << bytes->size() << " bytes";
    EXPECT_EQ(bytes.error().rfind("影片轉檔失敗（" + rel + "）", 0), 0u) << bytes.error();
  }
  EXPECT_TRUE(temp_names().empty());
}

TEST(Mp4HasVideoTest, ReadsTheTracks) {
  ScratchFolder scratch;
  // The third file is fragmented: its moov box describes the track but holds no samples, since the
  // frames follow in later fragments. It still has to count as having a picture.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"-f lavfi -i testsrc2=size=64x48:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p", true},
      {"-f lavfi -i sine=frequency=440 -t 1 -c:a aac", false},
      {"-f lavfi -i testsrc2=size=64x48:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p -movflags +frag_keyframe+empty_moov", true},
  };
  for (const auto& [inputs, video] : cases) {
    const fs::path file = scratch / "probe.mp4";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y " + inputs + " " + quoted(file)).c_str()), 0) << inputs;
    const std::string text = read_text(file);
    EXPECT_EQ(mp4_has_video(Bytes(text.begin(), text.end())), video) << inputs;
  }
  // The last piece is a well-formed moov box with nothing in it, its length of 8 covering just the
  // header. The explicit 8 is needed because the literal begins with NUL bytes.
  for (const std::string& junk : {std::string(), std::string("not a video"), std::string("\0\0\0\x08moov", 8)}) {
    EXPECT_FALSE(mp4_has_video(Bytes(junk.begin(), junk.end())));
  }
}

// The tools' chatter belongs in the error text, not on the app's own terminal.
TEST_F(MediaTest, ToolOutputIsCapturedNotPrinted) {
  const fs::path noisy = scratch / "bin/noisy-trim";
  write_text(noisy, "#!/bin/sh\necho 'TRIMMER-OUT'\necho 'TRIMMER-ERR' >&2\nexit 1\n");
  fs::permissions(noisy, fs::perms::owner_all);
  tools.trimmer = noisy;
  write_text(project / "assets/bad.mov", "not a video at all");

  const fs::path log = scratch / "stderr.log";
  // Text buffered so far must go to the real output, not into the log that is about to take over.
  std::fflush(stdout);
  std::fflush(stderr);
  // Child processes inherit descriptors 1 and 2, not this process's streams, so it is the
  // descriptors that are redirected, with copies kept for restoring them.
  const int saved_out = ::dup(1), saved_err = ::dup(2);
  const int sink = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(sink, 1);
  ::dup2(sink, 2);
  const auto bad = video_for_embed(args("assets/bad.mov"), tools);
  // Flushed before the descriptors are put back, so that anything this process printed during the
  // call lands in the log too.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(sink);
  ::close(saved_out);
  ::close(saved_err);

  // The checks wait until the descriptors are restored; a failure message would otherwise go into
  // the log.
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(read_text(log), "");
  // The failed trimmer's words must not become the reason. That comes from ffmpeg, whose message
  // for a file it cannot read contains "Invalid data".
  EXPECT_EQ(bad.error().find("TRIMMER"), std::string::npos) << bad.error();
  EXPECT_NE(bad.error().find("Invalid data"), std::string::npos) << bad.error();
}

TEST_F(MediaTest, SourceMustExistInsideTheProject) {
  const auto missing = video_for_embed(args("assets/gone.mp4"), tools);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "讀取 " + (project / "assets/gone.mp4").string() + " 失敗：No such file or directory");

  // This file does exist, so the refusals below cannot come from a missing file. One path climbs
  // out with "..", the other is absolute.
  write_text(scratch / "private.mp4", "someone's file");
  for (const std::string& rel : std::vector<std::string>{"../private.mp4", (scratch / "private.mp4").string()}) {
    const auto escaped = video_for_embed(args(rel), tools);
    ASSERT_FALSE(escaped.ok()) << rel;
    EXPECT_NE(escaped.error().find("the path leaves the project folder"), std::string::npos) << escaped.error();
  }
}

TEST(TrimTimeTextTest, ShortestExactDecimalWithoutExponent) {
  // The text is the shortest that reads back as the same double, so 0.1 does not show its long
  // binary expansion.
  const std::vector<std::pair<double, std::string>> cases = {
      {2, "2"}, {2.5, "2.5"}, {0, "0"}, {0.1, "0.1"}, {12.345, "12.345"}, {1e-7, "0.0000001"},
      {1e21, "1000000000000000000000"}, {-1.5, "-1.5"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(trim_time_text(seconds), text);
}

// ---- Sharing -------------------------------------------------------------------

TEST_F(MediaTest, ShareExportWritesTheFileAndOpensIt) {
  ASSERT_TRUE(share_export({"分鏡.pdf", "JVBERi0="}, tools, opener).ok());
  // JVBERi0= is base64 for these five bytes.
  EXPECT_EQ(read_text(tools.temp_dir / "分鏡.pdf"), "%PDF-");
  ASSERT_TRUE(share_export({"empty.nuv", ""}, tools, opener).ok());
  EXPECT_EQ(fs::file_size(tools.temp_dir / "empty.nuv"), 0u);
  EXPECT_EQ(opener_log->opened, (std::vector<std::string>{(tools.temp_dir / "分鏡.pdf").string(),
                                                          (tools.temp_dir / "empty.nuv").string()}));
}

TEST_F(MediaTest, ShareExportRefusesNamesThatAreNotPlainFileNames) {
  // The explicit length 3 keeps the NUL inside the name instead of ending it after "a".
  for (const std::string& name : std::vector<std::string>{"../escape.pdf", "sub/deck.pdf", ".", "..", "",
                                                          std::string("a\0b", 3), (scratch / "abs.pdf").string()}) {
    const auto shared = share_export({name, "JVBERi0="}, tools, opener);
    ASSERT_FALSE(shared.ok()) << name;
    EXPECT_EQ(shared.error().rfind("寫入暫存失敗：", 0), 0u) << shared.error();
  }
  EXPECT_TRUE(temp_names().empty());
  // "../escape.pdf" and the absolute path would both land directly in the scratch folder, which
  // must still hold just the two folders made in SetUp.
  EXPECT_EQ(testing::names_in(scratch.path()), (std::set<std::string>{"project", "tmp"}));
  EXPECT_TRUE(opener_log->opened.empty());
}

TEST_F(MediaTest, ShareExportReplacesAPlantedLinkInsteadOfFollowingIt) {
  write_text(scratch / "victim.txt", "precious");
  // The link occupies the export's name beforehand. Writing through it would overwrite victim.txt,
  // so the export has to put a regular file in its place.
  fs::create_symlink(scratch / "victim.txt", tools.temp_dir / "deck.pdf");
  ASSERT_TRUE(share_export({"deck.pdf", "JVBERi0="}, tools, opener).ok());
  EXPECT_EQ(read_text(scratch / "victim.txt"), "precious");
  EXPECT_FALSE(fs::is_symlink(tools.temp_dir / "deck.pdf"));
  EXPECT_EQ(read_text(tools.temp_dir / "deck.pdf"), "%PDF-");
}

TEST_F(MediaTest, ShareExportFailuresSayWhichStepFailed) {
  // The closing '=' is missing, which leaves 7 characters. Decoding comes before writing, so no
  // file may appear.
  const auto bad = share_export({"deck.pdf", "JVBERi0"}, tools, opener);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "檔案解碼失敗：invalid length 7, not a multiple of 4");
  EXPECT_TRUE(temp_names().empty());

  tools.temp_dir = scratch / "no-such-folder";
  const auto unwritable = share_export({"deck.pdf", ""}, tools, opener);
  ASSERT_FALSE(unwritable.ok());
  EXPECT_EQ(unwritable.error(), "寫入暫存失敗：No such file or directory");

  // The folder is put back because the export must get past decoding and writing to reach the
  // opener's refusal.
  tools.temp_dir = scratch / "tmp";
  opener_log->refusal = "No application is registered as handling this file";
  const auto unopened = share_export({"deck.pdf", ""}, tools, opener);
  ASSERT_FALSE(unopened.ok());
  EXPECT_EQ(unopened.error(), "開啟失敗：No application is registered as handling this file");
}

TEST_F(MediaTest, SharePathRevealsTheFile) {
  // The path is made up: the test expects it to be handed on unchanged, without a look for the
  // file.
  ASSERT_TRUE(share_path({"/home/me/Exports/分鏡.nuv"}, opener).ok());
  EXPECT_EQ(opener_log->revealed, std::vector<std::string>{"/home/me/Exports/分鏡.nuv"});

  opener_log->refusal = "Operation not supported";
  const auto refused = share_path({"/home/me/a.nuv"}, opener);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "顯示 /home/me/a.nuv 失敗：Operation not supported");
}

// Both commands can be called on this host but answer with a constant refusal, so the whole text
// is compared.
TEST(PhotoServicesTest, AreTabletOnly) {
  const auto saved = save_to_photos({"/tmp/a.jpg"});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "僅 iOS 支援");
  const auto picked = pick_photos({5});
  ASSERT_FALSE(picked.ok());
  EXPECT_EQ(picked.error(), "原生照片選擇器僅 iOS 提供");
}

}  // namespace
}  // namespace nuv
