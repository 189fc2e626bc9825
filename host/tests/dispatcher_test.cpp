/*
 * Sends JSON arguments through the command table and inspects what comes back: a Failure that is
 * either about the arguments or from the command itself, or an Answer holding JSON or bytes. Most
 * tests use the helper call, which builds a table and an inline runner for one request and returns
 * the captured reply. Tests that need files make a folder named after the process id and remove it
 * at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bridge/dispatcher.hpp"

namespace nuv {
namespace {

// Nothing is ever launched from a test: open_path and share_path reach this.
class RefusingOpener final : public Opener {
 public:
  Status open(const std::string&) override { return fail("not in tests"); }
  Status reveal(const std::string&) override { return fail("not in tests"); }
};

// Keeps the return value of dispatch apart from the reply, so a test can tell an unknown command
// from a known one that never answered.
struct Seen {
  bool handled = false;
  std::optional<Outcome> outcome;
};

Seen call(std::string_view name, const char* json) {
  RefusingOpener opener;
  InlineTaskRunner runner;
  Seen seen;
  // The reply writes into a local variable, so it has to arrive before dispatch returns. A runner
  // that answered later would write to a dead object.
  seen.handled =
      command_table(opener).dispatch(name, Json::parse(json), [&](Outcome o) { seen.outcome = std::move(o); }, runner);
  return seen;
}

// The pointer leads into the given Seen, so callers must keep that in a named variable while they
// use it. Null means either no reply or a successful answer.
const Failure* failure_of(const Seen& seen) {
  return seen.outcome ? std::get_if<Failure>(&*seen.outcome) : nullptr;
}

struct ArgumentCase {
  const char* name;
  const char* command;
  const char* args;
  // For arguments that are not an object there is no key to blame, so that case expects the
  // command's name here.
  const char* key_in_error;  // nullptr: decoding succeeds
};

class ArgumentDecoding : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentDecoding, RejectsBeforeRunningAndNamesCommandAndKey) {
  const auto& c = GetParam();
  const Seen seen = call(c.command, c.args);
  ASSERT_TRUE(seen.handled);
  ASSERT_TRUE(seen.outcome.has_value());
  const Failure* failure = failure_of(seen);
  // Here the command really runs and may fail for its own reasons, for example because nothing can
  // be created under /proc. Only a complaint about the arguments would be wrong.
  if (c.key_in_error == nullptr) {
    if (failure != nullptr) {
      EXPECT_EQ(failure->kind, Failure::Kind::Command) << failure->text;
    }
    return;
  }
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->kind, Failure::Kind::Arguments);
  EXPECT_NE(failure->text.find(c.command), std::string::npos) << failure->text;
  // The surrounding back ticks make this match the whole key and not a part of a longer word.
  EXPECT_NE(failure->text.find(std::string("`") + c.key_in_error + "`"), std::string::npos) << failure->text;
}

// When several keys are bad, the first in the command's own order is reported: save_project with
// no dir and a numeric contents names dir. Paths such as /x need not exist in the rejected cases,
// as decoding stops before the command runs.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentDecoding,
    ::testing::Values(
        ArgumentCase{"missing_required", "load_project", R"({})", "dir"},
        ArgumentCase{"number_for_text", "load_project", R"({"dir": 5})", "dir"},
        ArgumentCase{"null_for_required_text", "read_file", R"({"path": null})", "path"},
        ArgumentCase{"first_bad_key_in_table_order", "save_project", R"({"contents": 1})", "dir"},
        ArgumentCase{"second_key_after_good_first", "save_project", R"({"dir": "/x", "contents": false})", "contents"},
        ArgumentCase{"optional_text_wrong_type", "save_as", R"({"srcDir": 3, "dstDir": "/a", "contents": ""})", "srcDir"},
        ArgumentCase{"optional_text_null_is_none", "save_as",
                     R"({"srcDir": null, "dstDir": "/proc/nuv-cannot-exist/x", "contents": ""})", nullptr},
        ArgumentCase{"optional_text_absent_is_none", "save_as",
                     R"({"dstDir": "/proc/nuv-cannot-exist/x", "contents": ""})", nullptr},
        ArgumentCase{"args_not_an_object", "read_file", R"([1, 2])", "read_file"},
        ArgumentCase{"fractional_whole_number", "video_for_embed",
                     R"({"dir": "/x", "rel": "a.mp4", "maxMb": 60.5, "trimStart": null, "trimEnd": null})", "maxMb"},
        ArgumentCase{"negative_whole_number", "pick_photos", R"({"limit": -1})", "limit"},
        ArgumentCase{"real_as_text", "video_for_embed",
                     R"({"dir": "/x", "rel": "a.mp4", "maxMb": 60, "trimStart": "2", "trimEnd": null})", "trimStart"},
        ArgumentCase{"optional_reals_may_be_absent", "video_for_embed",
                     R"({"dir": "/proc/nuv-none", "rel": "a.mp4", "maxMb": 60})", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A path cut at its NUL names another file: "a.json\0.png" would write a.json.
TEST(Dispatch, PathsHoldingANulAreRefusedAndNothingIsWritten) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const auto dir = std::filesystem::temp_directory_path() / ("nuv-nul-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cut = (dir / "a.json").string();
  // The length of 5 is needed: built from the literal alone, the string would end at the leading
  // NUL and add nothing.
  const std::string with_nul = cut + std::string("\0.png", 5);
  struct Case {
    const char* command;
    Json args;
    const char* key;
  };
  // Each case puts the NUL into one argument, except unpack_project, which has it in both and must
  // name src, the first.
  const std::vector<Case> cases = {
      {"save_file", {{"path", with_nul}, {"b64", "e30="}}, "path"},
      {"save_project", {{"dir", with_nul}, {"contents", "{}"}}, "dir"},
      {"save_as", {{"srcDir", with_nul}, {"dstDir", (dir / "copy").string()}, {"contents", "{}"}}, "srcDir"},
      {"save_as", {{"srcDir", nullptr}, {"dstDir", with_nul}, {"contents", "{}"}}, "dstDir"},
      {"read_file", {{"path", with_nul}}, "path"},
      {"read_asset", {{"dir", dir.string()}, {"rel", std::string("a.json\0x", 8)}}, "rel"},
      {"move_dir", {{"src", dir.string()}, {"dst", with_nul}}, "dst"},
      {"pack_project", {{"dir", dir.string()}, {"dst", with_nul}}, "dst"},
      {"unpack_project", {{"src", with_nul}, {"dstDir", with_nul}}, "src"},
      {"import_asset", {{"dir", dir.string()}, {"src", with_nul}}, "src"},
      {"share_export", {{"name", std::string("a\0b", 3)}, {"b64", ""}}, "name"},
  };
  RefusingOpener opener;
  const CommandTable table = command_table(opener);
  for (const Case& c : cases) {
    InlineTaskRunner runner;
    std::optional<Outcome> outcome;
    // args is passed as a Json value, so the NUL reaches the decoder without going through JSON
    // text.
    ASSERT_TRUE(table.dispatch(c.command, c.args, [&](Outcome o) { outcome = std::move(o); }, runner));
    ASSERT_TRUE(outcome.has_value()) << c.command;
    const auto* failure = std::get_if<Failure>(&*outcome);
    ASSERT_NE(failure, nullptr) << c.command << " ran";
    // The kind matters: a Command failure would mean the path had passed decoding and the command
    // had started.
    EXPECT_EQ(failure->kind, Failure::Kind::Arguments) << c.command << ": " << failure->text;
    EXPECT_NE(failure->text.find(std::string("`") + c.key + "`"), std::string::npos) << failure->text;
    EXPECT_NE(failure->text.find("NUL"), std::string::npos) << failure->text;
  }
  // Catches a write that happened in spite of a reported failure, such as an a.json from the
  // shortened path.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

TEST(Dispatch, UnknownNameIsNotHandledAndNeverReplies) {
  // Names are matched exactly: neither capitals nor a trailing space are forgiven.
  for (const char* name : {"", "LOAD_PROJECT", "load_project ", "rm_rf"}) {
    const Seen seen = call(name, "{}");
    EXPECT_FALSE(seen.handled) << name;
    // With no reply from the table, answering an unknown command is left to whoever called
    // dispatch.
    EXPECT_FALSE(seen.outcome.has_value()) << name;
  }
}

TEST(Dispatch, ByteAnswersStayBytesAndErrorsAreTheCommandsText) {
  const auto dir = std::filesystem::temp_directory_path() / ("nuv-dispatch-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "raw.bin";
  {
    // The inner block closes the stream, so the bytes are on disk before read_file opens the file.
    std::ofstream out(file, std::ios::binary);
    // The length is given because the data starts with a NUL. 0xff is never valid in UTF-8 and the
    // brace looks like JSON, so treating the content as text or JSON would change it.
    out.write("\0\x01\xff{", 4);
  }
  const std::string args = Json{{"path", file.string()}}.dump();
  const Seen read = call("read_file", args.c_str());
  ASSERT_TRUE(read.outcome.has_value());
  const auto* answer = std::get_if<Answer>(&*read.outcome);
  ASSERT_NE(answer, nullptr);
  const auto* bytes = std::get_if<Bytes>(answer);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(*bytes, (Bytes{0x00, 0x01, 0xff, '{'}));

  const std::string missing = Json{{"path", (dir / "nope").string()}}.dump();
  const Seen missing_read = call("read_file", missing.c_str());
  const Failure* failure = failure_of(missing_read);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->kind, Failure::Kind::Command);
  // rfind with position 0 tests for a prefix. What follows the colon is left open.
  EXPECT_EQ(failure->text.rfind("讀取 " + (dir / "nope").string() + " 失敗：", 0), 0u) << failure->text;
  std::filesystem::remove_all(dir);
}

// Counts the tasks handed over and runs each one at once, so the reply is there when dispatch
// returns.
class CountingRunner final : public TaskRunner {
 public:
  void spawn(std::function<Outcome()> task, Reply done) override {
    ++spawned;
    done(task());
  }
  int spawned = 0;
};

TEST(Dispatch, PhotoCommandsAnswerTheirErrorAndPickPhotosRunsAsATask) {
  CountingRunner runner;
  RefusingOpener opener;
  std::optional<Outcome> picked;
  ASSERT_TRUE(command_table(opener).dispatch("pick_photos", Json{{"limit", 3}}, [&](Outcome o) { picked = std::move(o); },
                                             runner));
  EXPECT_EQ(runner.spawned, 1);
  ASSERT_TRUE(picked.has_value());
  // Checked first because std::get on the wrong alternative throws instead of failing the test
  // with a message.
  ASSERT_NE(std::get_if<Failure>(&*picked), nullptr);
  EXPECT_EQ(std::get<Failure>(*picked).text, "原生照片選擇器僅 iOS 提供");

  const Seen saved_call = call("save_to_photos", R"({"path": "/whatever.jpg"})");
  const Failure* saved = failure_of(saved_call);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->text, "僅 iOS 支援");
  EXPECT_EQ(runner.spawned, 1) << "synchronous commands never go to the task runtime";
}

TEST(Dispatch, ProjectEntriesKeepTheirKeyOrder) {
  const auto parent = std::filesystem::temp_directory_path() / ("nuv-order-" + std::to_string(::getpid()));
  std::filesystem::create_directories(parent / "A");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the folder is listed.
  std::ofstream(parent / "A" / "project.json") << R"({"meta":{"title":"Alpha"}})";
  const std::string args = Json{{"parent", parent.string()}}.dump();
  const Seen seen = call("list_projects", args.c_str());
  ASSERT_TRUE(seen.outcome.has_value());
  // The reference points into seen, which therefore has to outlive the checks below.
  const Json& list = std::get<Json>(std::get<Answer>(*seen.outcome));
  ASSERT_EQ(list.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& item : list[0].items()) keys.push_back(item.key());
  // Comparing vectors checks the order as well as the names, so a JSON type that sorts its keys
  // would fail: "packed" would move ahead of "title".
  EXPECT_EQ(keys, (std::vector<std::string>{"dir", "title", "mtime", "packed"}));
  std::filesystem::remove_all(parent);
}

}  // namespace
}  // namespace nuv
