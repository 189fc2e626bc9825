#pragma once
// One bridge request to one Response: `POST /__bridge/cmd/NAME` reaches the
// command table, `POST /__bridge/shell/NAME` the shell's own calls, each with
// its JSON arguments as the body. Transports check who is calling, hand the
// path and body here and send back what comes out.
//
// A body of many megabytes (a project's whole document) may instead arrive in
// pieces: `POST /__bridge/upload/ID/AT` holds a piece that starts at byte AT
// of upload ID, and `POST /__bridge/upload/ID/AT/cmd/NAME` (or `/shell/NAME`)
// adds the last piece and makes the call with the whole body. The web view
// copies a request's body on the page's thread, in one go; in pieces of about
// a megabyte the page keeps answering keys while a document is written.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command_table.hpp"
#include "response.hpp"

namespace nuv {

class Router {
 public:
  Router(const CommandTable& commands, const CommandTable& shell_calls, TaskRunner& runner)
      : commands_(commands), shell_calls_(shell_calls), runner_(runner) {}

  static bool is_bridge_path(std::string_view path);

  /** Answers through `done` exactly once: at once, or later for a dialog or the asynchronous command. */
  void route(std::string_view path, std::string_view body, std::function<void(Response)> done) const;

  /** How many unfinished uploads are kept; beginning one more drops the oldest (a page that reloaded mid-way). */
  static constexpr std::size_t kUploadsKept = 4;

 private:
  struct Upload {
    std::string id;
    std::string body;
  };

  void call(std::string_view path, std::string_view body, std::function<void(Response)> done) const;
  void upload(std::string_view rest, std::string_view piece, std::function<void(Response)> done) const;

  const CommandTable& commands_;
  const CommandTable& shell_calls_;
  TaskRunner& runner_;
  // Bodies being received, oldest first. Routing runs on one thread.
  mutable std::vector<Upload> uploads_;
};

/** Compares the caller's secret with ours in constant time; a missing one never matches. */
bool same_secret(std::string_view ours, const char* theirs);

}  // namespace nuv
