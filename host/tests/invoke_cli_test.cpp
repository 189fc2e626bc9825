// `nuv invoke` as scripts call it: the real executable, arguments inline or on standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

struct Invoked {
  int status = -1;
  std::string out, err;
};

// Within single quotes the shell takes everything literally except the quote itself. Each one
// therefore closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs `nuv invoke NAME -` with `input` on standard input.
Invoked invoke_with_input(const ScratchFolder& scratch, const std::string& name, const std::string& input) {
  const fs::path nuv = fs::path(NUV_BUILD_DIR) / "nuv";
  // The input travels through a file and a redirection, so neither its size nor its quotes and NUL
  // bytes matter to the shell.
  write_text(scratch / "stdin.json", input);
  const std::string command = quoted(nuv.string()) + " invoke " + name + " - < " + quoted((scratch / "stdin.json").string()) +
                              " > " + quoted((scratch / "out.txt").string()) + " 2> " +
                              quoted((scratch / "err.txt").string());
  const int raw = std::system(command.c_str());
  Invoked run;
  // std::system answers a wait status, which must be unpacked first. -1 marks a shell that did not
  // exit normally and cannot be mistaken for an exit code, as those run from 0 to 255.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = read_text(scratch / "out.txt");
  run.err = read_text(scratch / "err.txt");
  return run;
}

TEST(InvokeCli, ReadsArgumentsFromStandardInputBeyondOneArgumentsLimit) {
  ScratchFolder scratch;
  // Linux caps one argument at 128 KiB; a project with pictures is far larger.
  const std::string contents =
      nlohmann::json{{"meta", {{"title", "大案子"}}}, {"pad", std::string(600 * 1024, 'x')}}.dump(2);
  const std::string project = (scratch / "Big 案子").string();
  const Invoked saved =
      invoke_with_input(scratch, "save_project", nlohmann::json{{"dir", project}, {"contents", contents}}.dump());
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "null\n");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of over 600 KiB.
  EXPECT_TRUE(read_text(fs::path(project) / "project.json") == contents);
}

TEST(InvokeCli, StandardInputFollowsTheSameExitCodes) {
  ScratchFolder scratch;
  struct Case {
    const char* label;
    const char* command;
    std::string input;
    int status;
    const char* in_error;
  };
  // The length 5 counts the NUL and ".png"; without it the literal would end at the NUL and add
  // nothing.
  const std::string nul_path = (scratch / "a.json").string() + std::string("\0.png", 5);
  // Status 2 goes with arguments that are refused, status 1 with a command that ran and failed.
  const Case cases[] = {
      {"not JSON", "read_file", "{\"path\":", 2, "not a JSON object"},
      {"empty input", "read_file", "", 2, "not a JSON object"},
      {"NUL in a path", "save_file", nlohmann::json{{"path", nul_path}, {"b64", "e30="}}.dump(), 2, "NUL"},
      {"command error", "read_file", nlohmann::json{{"path", (scratch / "gone").string()}}.dump(), 1, "讀取 "},
  };
  for (const Case& c : cases) {
    const Invoked run = invoke_with_input(scratch, c.command, c.input);
    EXPECT_EQ(run.status, c.status) << c.label << ": " << run.err;
    EXPECT_NE(run.err.find(c.in_error), std::string::npos) << c.label << ": " << run.err;
  }
  // A path cut off at its NUL would have created this file.
  EXPECT_FALSE(fs::exists(scratch / "a.json"));
}

}  // namespace
}  // namespace nuv
