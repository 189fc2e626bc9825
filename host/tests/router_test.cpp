/*
 * Drives the bridge from a request path and body to the finished Response, without a window or a
 * real desktop. The first table checks the functions that turn answers and failures into
 * responses. The Routing fixture then wires a Router to the command and shell tables over fakes
 * that record or return fixed values, so tests can see both the response and what reached the
 * desktop side. Later tests cover asset windows, dialogs answered after the call has returned, and
 * bodies uploaded in pieces, where state stays in the router between calls.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_services.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/router.hpp"
#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;

// Built from iterators, so zero bytes in the data are kept and compared too.
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A map gives lookup by name whatever the order of the headers; if a name occurred twice, only the
// first would be kept.
std::map<std::string, std::string> headers_of(const Response& response) {
  return {response.headers.begin(), response.headers.end()};
}

// ---------------------------------------------------------------- the response builder

struct ResponseCase {
  const char* name;
  // A function rather than a finished Response, so the code under test runs inside the test body
  // and not while the table is built.
  std::function<Response()> build;
  int status;
  const char* mime;
  const char* answer;  // X-Nuv-Answer, or nullptr for none
  // A std::string with its own length, because the expected body of bytes_unchanged begins with a
  // zero byte that would end a C string.
  std::string body;
};

class ResponseBuilder : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseBuilder, WritesStatusHeadersAndBodyOnce) {
  const auto& c = GetParam();
  const Response response = c.build();
  EXPECT_EQ(response.status, c.status);
  EXPECT_EQ(response.mime, c.mime);
  EXPECT_EQ(text_of(response.data), c.body);
  const auto headers = headers_of(response);
  // at() throws when the header is missing, which GoogleTest reports as a failure of this case.
  EXPECT_EQ(headers.at("Cache-Control"), "no-store");
  if (c.answer == nullptr) {
    EXPECT_EQ(headers.count(kAnswerHeader), 0u);
  } else {
    EXPECT_EQ(headers.at(kAnswerHeader), c.answer);
  }
}

// The status tells kinds of failure apart: 400 for bad arguments, 404 for an unknown name, 500 for
// a command that ran and failed. The answer header tells JSON, bytes and errors apart, so empty
// bytes still count as bytes; a plain file carries no such header. A byte that is not UTF-8
// becomes U+FFFD (EF BF BD) in JSON, while byte answers pass through untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, ResponseBuilder,
    ::testing::Values(
        ResponseCase{"json_null", [] { return response_for(Answer(Json(nullptr))); }, 200, "application/json", "json",
                     "null"},
        ResponseCase{"json_keeps_key_order",
                     [] {
                       Json entry = Json::object();
                       entry["dir"] = "/p";
                       entry["title"] = "分鏡";
                       return response_for(Answer(entry));
                     },
                     200, "application/json", "json", R"({"dir":"/p","title":"分鏡"})"},
        ResponseCase{"invalid_utf8_is_replaced_not_dropped",
                     [] { return response_for(Answer(Json(std::string("a\xff")))); }, 200, "application/json", "json",
                     "\"a\xEF\xBF\xBD\""},
        ResponseCase{"bytes_unchanged",
                     [] { return response_for(Answer(Bytes{0x00, 0xff, '{', '"'})); }, 200,
                     "application/octet-stream", "bytes", std::string("\0\xff{\"", 4)},
        ResponseCase{"empty_bytes_stay_bytes", [] { return response_for(Answer(Bytes{})); }, 200,
                     "application/octet-stream", "bytes", ""},
        ResponseCase{"command_error_is_its_text",
                     [] { return response_for(Failure{Failure::Kind::Command, "讀取 /x 失敗：No such file"}); }, 500,
                     "text/plain; charset=utf-8", "error", "讀取 /x 失敗：No such file"},
        ResponseCase{"argument_error",
                     [] { return response_for(Failure{Failure::Kind::Arguments, "missing `dir`"}); }, 400,
                     "text/plain; charset=utf-8", "error", "missing `dir`"},
        ResponseCase{"unknown_call", [] { return unknown_call("format_disk"); }, 404, "text/plain; charset=utf-8",
                     "error", "command format_disk not found"},
        ResponseCase{"forbidden", [] { return forbidden(); }, 403, "text/plain; charset=utf-8", "error", "forbidden"},
        ResponseCase{"file", [] { return file_response(Bytes{'<', 'p', '>'}, "text/html"); }, 200, "text/html",
                     nullptr, "<p>"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- routing

class RecordingOpener final : public Opener {
 public:
  Status open(const std::string& target) override {
    opened.push_back(target);
    return ok();
  }
  Status reveal(const std::string& path) override {
    // The prefix lets one list show both the order of the calls and which of the two methods was
    // used.
    opened.push_back("reveal " + path);
    return ok();
  }
  std::vector<std::string> opened;
};

class RecordingDialogs final : public Dialogs {
 public:
  // Keeps the callback instead of calling it, so a test can look at the state between question and
  // choice and then play the user through pending. A second ask replaces the callback of the
  // first.
  void ask(const DialogRequest& request, DialogAnswer done) override {
    asked.push_back(request);
    pending = std::move(done);
  }
  std::vector<DialogRequest> asked;
  DialogAnswer pending;
};

class FixedDesktop final : public Desktop {
 public:
  Result<std::string> directory(int code) override {
    // Code 6 is the one that succeeds; any other code gives the failure that the unknown_directory
    // case expects as a 500.
    if (code == 6) return std::string("/home/me/Documents");
    return fail("unknown directory code " + std::to_string(code));
  }
  // The exchange leaves the list empty, so a second call returns nothing until a test fills it
  // again.
  std::vector<DroppedFile> take_dropped_files() override { return std::exchange(dropped, {}); }
  std::vector<DroppedFile> dropped;
};

// Members are constructed in the order they are declared, and that order is needed: the tables are
// built from the fakes, and the router from the tables and the runner.
class Routing : public ::testing::Test {
 protected:
  // Only for calls that answer before router.route returns. The callback writes to a local
  // variable by reference, so the dialog tests, whose answer comes later, call the router directly
  // with a variable of their own.
  std::optional<Response> route(std::string_view path, std::string_view body) {
    std::optional<Response> answer;
    router.route(path, body, [&](Response r) {
      // Checked before storing, since a second answer would otherwise silently overwrite the
      // first.
      EXPECT_FALSE(answer.has_value()) << "answered twice";
      answer = std::move(r);
    });
    return answer;
  }

  RecordingOpener opener;
  RecordingDialogs dialogs;
  FixedDesktop desktop;
  InlineTaskRunner runner;
  CommandTable commands = command_table(opener);
  CommandTable shell = shell_calls(ShellServices{dialogs, desktop, opener});
  Router router{commands, shell, runner};
};

struct RouteCase {
  const char* name;
  const char* path;
  const char* body;
  int status;
  // Only a fragment is compared, so the operating system's part of an error message may vary.
  const char* text_part;  // found in the body
};

// Combines the wired fixture with table parameters; TestWithParam would bring in a second Test
// base.
class RouteTable : public Routing, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTable, AnswersEveryCallWithOneResponse) {
  const auto& c = GetParam();
  const auto answer = route(c.path, c.body);
  // Must stop the test here, because the lines below dereference the answer.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, c.status) << text_of(answer->data);
  EXPECT_NE(text_of(answer->data).find(c.text_part), std::string::npos) << text_of(answer->data);
}

// The cases fix the order of the checks. The name is looked up before the body is read, so nope
// with the body "{" gives 404, while read_file with the same body gives 400. Next come the
// arguments: directory -6 is refused with 400, but 99 is a proper code that reaches the desktop
// and fails there with 500. The name is percent-decoded first, so read%5Ffile runs read_file.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteTable,
    ::testing::Values(
        RouteCase{"unknown_command", "/__bridge/cmd/format_disk", "{}", 404, "command format_disk not found"},
        RouteCase{"unknown_shell_call", "/__bridge/shell/format_disk", "{}", 404, "command format_disk not found"},
        // A command is not a shell call and a shell call is not a command.
        RouteCase{"command_on_shell_path", "/__bridge/shell/read_file", R"({"path":"/x"})", 404, "read_file"},
        RouteCase{"shell_call_on_command_path", "/__bridge/cmd/open_url", R"({"url":"https://a.b"})", 404,
                  "open_url"},
        RouteCase{"unknown_name_wins_over_bad_body", "/__bridge/cmd/nope", "{", 404, "nope"},
        RouteCase{"not_json", "/__bridge/cmd/read_file", "{", 400, "`read_file`: not JSON"},
        RouteCase{"percent_encoded_name", "/__bridge/cmd/read%5Ffile", R"({"path":"/proc/nuv-none"})", 500,
                  "/proc/nuv-none"},
        RouteCase{"command_argument_error", "/__bridge/cmd/save_file", R"({"path":1,"b64":""})", 400, "`path`"},
        RouteCase{"command_error", "/__bridge/cmd/read_file", R"({"path":"/proc/nuv-none"})", 500, "讀取 /proc/nuv-none"},
        RouteCase{"shell_argument_error", "/__bridge/shell/open_url", R"({"with":null})", 400, "`url`"},
        RouteCase{"dialog_options_must_be_an_object", "/__bridge/shell/dialog_open", R"({"options":"x"})", 400,
                  "`options`"},
        RouteCase{"directory_code_must_be_whole", "/__bridge/shell/resolve_dir", R"({"directory":-6})", 400,
                  "`directory`"},
        RouteCase{"directory", "/__bridge/shell/resolve_dir", R"({"directory":6})", 200, "/home/me/Documents"},
        RouteCase{"unknown_directory", "/__bridge/shell/resolve_dir", R"({"directory":99})", 500, "99"},
        RouteCase{"local_address_refused", "/__bridge/shell/open_url", R"({"url":"file:///etc/passwd","with":null})",
                  500, "refused to open file:///etc/passwd"},
        RouteCase{"not_a_bridge_path", "/__bridge/other/read_file", "{}", 404, "not found"},
        // Stretches of an asset: the same checks and texts as read_asset.
        RouteCase{"window_not_json", "/__bridge/window/read_asset", "{", 400, "`read_asset`: not JSON"},
        RouteCase{"window_needs_an_offset", "/__bridge/window/read_asset", R"({"dir":"/p","rel":"assets/a.webm","length":10})",
                  400, "`offset`"},
        RouteCase{"window_offset_must_be_whole", "/__bridge/window/read_asset",
                  R"({"dir":"/p","rel":"assets/a.webm","offset":-1,"length":10})", 400, "`offset`"},
        RouteCase{"window_outside_the_project", "/__bridge/window/read_asset",
                  R"({"dir":"/proc","rel":"../etc/hostname","offset":0,"length":10})", 500, "讀取 "},
        RouteCase{"window_of_another_command", "/__bridge/window/read_file", R"({"path":"/etc/hostname"})", 404,
                  "not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routing, AStretchOfAnAssetComesAsBytesWithTheWholeSize) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("nuv-window-" + std::to_string(::getpid()));
  fs::create_directories(dir / "assets");
  {
    // The inner block closes the stream, so the ten bytes are on disk before the router reads
    // them.
    std::ofstream clip(dir / "assets" / "a.webm", std::ios::binary);
    clip << "0123456789";
  }
  // Offset 4 and length 3 select "456" from "0123456789", while X-Nuv-Size still reports all 10
  // bytes.
  const std::string body = R"({"dir":")" + dir.string() + R"(","rel":"assets/a.webm","offset":4,"length":3})";
  const auto answer = route("/__bridge/window/read_asset", body);
  // Removed before the first assertion, so a failing test leaves no folder behind.
  fs::remove_all(dir);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 200) << text_of(answer->data);
  EXPECT_EQ(text_of(answer->data), "456");
  const auto headers = headers_of(*answer);
  EXPECT_EQ(headers.at(kAnswerHeader), "bytes");
  EXPECT_EQ(headers.at("X-Nuv-Size"), "10");
  EXPECT_TRUE(Router::is_bridge_path("/__bridge/window/read_asset"));
  // The window form exists for read_asset alone, so the same prefix with another command is not a
  // bridge path.
  EXPECT_FALSE(Router::is_bridge_path("/__bridge/window/read_file"));
}

TEST_F(Routing, OpenUrlGoesToThePassedOpenerOnlyForWebAddresses) {
  // The scheme is matched without regard to case, and the address reaches the opener exactly as
  // written. The refused path in the next call must leave no trace in opened.
  ASSERT_EQ(route("/__bridge/shell/open_url", R"({"url":"HTTPS://example.com/a","with":null})")->status, 200);
  ASSERT_EQ(route("/__bridge/shell/open_url", R"({"url":"/etc/passwd"})")->status, 500);
  EXPECT_EQ(opener.opened, std::vector<std::string>{"HTTPS://example.com/a"});
}

TEST_F(Routing, CommandsThatOpenFilesUseThePassedOpener) {
  ASSERT_EQ(route("/__bridge/cmd/share_path", R"({"path":"/home/me/a.nuv"})")->status, 200);
  ASSERT_EQ(route("/__bridge/cmd/open_path", R"({"path":"/home/me/a.pdf"})")->status, 200);
  // share_path shows the file in its folder, while open_path opens the file itself.
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"reveal /home/me/a.nuv", "/home/me/a.pdf"}));
}

TEST_F(Routing, DialogsAnswerWhenTheUserHasChosen) {
  const char* options = R"({"options":{"title":"Pick","filters":[{"name":"Images","extensions":["png"]}],
                                       "defaultPath":"a.png","directory":true}})";
  std::optional<Response> answer;
  // Calls the router directly because the answer arrives only when pending is called, after this
  // call has returned.
  router.route("/__bridge/shell/dialog_open", options, [&](Response r) { answer = std::move(r); });
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_FALSE(answer.has_value()) << "answered before the user chose";
  const DialogRequest& asked = dialogs.asked[0];
  EXPECT_EQ(asked.kind, DialogRequest::Kind::Open);
  EXPECT_EQ(asked.title, "Pick");
  ASSERT_EQ(asked.filters.size(), 1u);
  EXPECT_EQ(asked.filters[0].extensions, std::vector<std::string>{"png"});
  EXPECT_EQ(asked.default_path, std::optional<std::string>("a.png"));
  EXPECT_TRUE(asked.directory);

  // Plays the user's choice; the path comes back as a JSON string, so the body includes the
  // quotes.
  dialogs.pending("/home/me/a.png");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(text_of(answer->data), R"("/home/me/a.png")");

  // Cancelled, and with no options at all: the page's default.
  answer.reset();
  router.route("/__bridge/shell/dialog_save", "{}", [&](Response r) { answer = std::move(r); });
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].kind, DialogRequest::Kind::Save);
  // No value stands for a cancelled dialog, which the page receives as null with an ordinary
  // answer, not as an error.
  dialogs.pending(std::nullopt);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(text_of(answer->data), "null");
}

TEST_F(Routing, EachDropIsHandedOutOnce) {
  // One drop is set up and asked for twice: the first call returns it and the second gets an empty
  // list.
  desktop.dropped = {{"/home/me/a.png", "a.png", "image/png"}};
  EXPECT_EQ(text_of(route("/__bridge/shell/drop_files", "{}")->data),
            R"([{"path":"/home/me/a.png","name":"a.png","type":"image/png"}])");
  EXPECT_EQ(text_of(route("/__bridge/shell/drop_files", "{}")->data), "[]");
}

// ---------------------------------------------------------------- bodies sent in pieces

TEST_F(Routing, APieceWiseBodyMakesTheSameCallAsTheWholeBody) {
  const nuv::testing::ScratchFolder folder;
  // This folder does not exist yet, so its absence after the first piece shows that save_project
  // has not run.
  const std::string dir = (folder / "Film").string();
  // Quotes, a backslash, line breaks and multi-byte characters show that joining the pieces and
  // decoding the JSON restore the text byte for byte.
  const std::string contents = "{\n  \"meta\": \"分鏡 \\\"wide\\\"\"\n}";
  const std::string body = Json{{"dir", dir}, {"contents", contents}}.dump();
  // Cut anywhere, even inside a character of several bytes.
  const std::size_t cut1 = body.find("分") + 1;
  const std::size_t cut2 = body.size() - 3;
  // The path names the upload and then the offset of the piece, which must equal the number of
  // bytes already received. The last piece adds /cmd/ or /shell/ and a name, and that starts the
  // call on the joined body.
  const std::string base = "/__bridge/upload/u1/";
  EXPECT_EQ(text_of(route(base + "0", body.substr(0, cut1))->data), "null");
  EXPECT_FALSE(std::filesystem::exists(folder / "Film")) << "ran before the last piece";
  EXPECT_EQ(route(base + std::to_string(cut1), body.substr(cut1, cut2 - cut1))->status, 200);
  const auto answer = route(base + std::to_string(cut2) + "/cmd/save_project", body.substr(cut2));
  ASSERT_EQ(answer->status, 200) << text_of(answer->data);
  EXPECT_EQ(text_of(answer->data), "null");
  std::ifstream file(folder / "Film" / "project.json", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), contents);
  // The upload is gone once used: a second last piece has nothing to finish.
  EXPECT_EQ(route(base + std::to_string(cut2) + "/cmd/save_project", body.substr(cut2))->status, 400);
}

TEST_F(Routing, APieceWiseCallAnswersAsTheWholeCallWould) {
  // Errors of the call itself come back unchanged, with their status.
  EXPECT_EQ(route("/__bridge/upload/e1/0", R"({"path":)")->status, 200);
  // The first piece has 8 bytes, hence offset 8. Joined, the body is {"path":"/proc/nuv-none"},
  // and the 500 comes from read_file itself.
  const auto failed = route("/__bridge/upload/e1/8/cmd/read_file", R"("/proc/nuv-none"})");
  EXPECT_EQ(failed->status, 500);
  EXPECT_NE(text_of(failed->data).find("讀取 /proc/nuv-none"), std::string::npos);
  // A first piece at offset 0 that also names a call is a whole upload in one step.
  EXPECT_EQ(route("/__bridge/upload/e2/0/cmd/nope", "{}")->status, 404);
  EXPECT_EQ(route("/__bridge/upload/e3/0/shell/resolve_dir", R"({"directory":6})")->status, 200);
  const auto broken = route("/__bridge/upload/e4/0/cmd/read_file", "{");
  EXPECT_EQ(broken->status, 400);
  EXPECT_NE(text_of(broken->data).find("not JSON"), std::string::npos);
}

struct BadUploadCase {
  const char* name;
  // Each of these must be answered with 200, so that the refusal under test belongs to the final
  // path and not to the preparation.
  std::vector<std::pair<std::string, std::string>> before;  // pieces that succeed
  const char* path;
  int status;
};

class BadUploads : public Routing, public ::testing::WithParamInterface<BadUploadCase> {};

TEST_P(BadUploads, AreRefusedWithoutRunningAnything) {
  const auto& c = GetParam();
  for (const auto& [path, piece] : c.before) ASSERT_EQ(route(path, piece)->status, 200) << path;
  // Every case sends the same last piece, which would complete the 8 bytes {"path": into a proper
  // read_file call. What differs is the path and the pieces sent before.
  const auto answer = route(c.path, R"("/etc/hostname"})");
  EXPECT_EQ(answer->status, c.status) << text_of(answer->data);
}

// piece_missing holds 8 bytes but continues at 9. piece_repeated sends 4 and 4 bytes and then
// offers offset 4 again, although 8 is due. In not_a_call the offset is right, but "other" is
// neither cmd nor shell, so the answer is 404 instead of 400.
INSTANTIATE_TEST_SUITE_P(
    Table, BadUploads,
    ::testing::Values(
        BadUploadCase{"piece_missing", {{"/__bridge/upload/a/0", R"({"path":)"}}, "/__bridge/upload/a/9/cmd/read_file",
                      400},
        BadUploadCase{"piece_repeated",
                      {{"/__bridge/upload/a/0", R"({"pa)"}, {"/__bridge/upload/a/4", R"(th":)"}},
                      "/__bridge/upload/a/4/cmd/read_file", 400},
        BadUploadCase{"never_begun", {}, "/__bridge/upload/a/8/cmd/read_file", 400},
        BadUploadCase{"id_with_a_dot", {}, "/__bridge/upload/../0/cmd/read_file", 400},
        BadUploadCase{"offset_not_a_number", {}, "/__bridge/upload/a/x/cmd/read_file", 400},
        BadUploadCase{"no_offset", {}, "/__bridge/upload/a", 400},
        BadUploadCase{"not_a_call", {{"/__bridge/upload/a/0", R"({"path":)"}}, "/__bridge/upload/a/8/other/read_file",
                      404}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routing, OnlyTheLatestUnfinishedUploadsAreKept) {
  // The <= starts one upload more than the router keeps, which pushes out exactly one, u0.
  for (std::size_t i = 0; i <= Router::kUploadsKept; ++i) {
    ASSERT_EQ(route("/__bridge/upload/u" + std::to_string(i) + "/0", R"({"path":)")->status, 200);
  }
  // The oldest was dropped to make room; the newest can still be finished.
  EXPECT_EQ(route("/__bridge/upload/u0/8/cmd/read_file", R"("/proc/nuv-none"})")->status, 400);
  const std::string last = std::to_string(Router::kUploadsKept);
  // The 500 is the good outcome here: the joined body reached read_file, which failed on the
  // missing file. A dropped upload gives 400, as u0 does above.
  EXPECT_EQ(route("/__bridge/upload/u" + last + "/8/cmd/read_file", R"("/proc/nuv-none"})")->status, 500);
}

// A shared beginning is not enough in either direction: one character less or one more is refused.
// A null pointer counts as no match.
TEST(Secret, MatchesOnlyTheWholeSecret) {
  EXPECT_TRUE(same_secret("abc123", "abc123"));
  EXPECT_FALSE(same_secret("abc123", "abc124"));
  EXPECT_FALSE(same_secret("abc123", "abc12"));
  EXPECT_FALSE(same_secret("abc123", "abc1234"));
  EXPECT_FALSE(same_secret("abc123", ""));
  EXPECT_FALSE(same_secret("abc123", nullptr));
}

}  // namespace
}  // namespace nuv
