#pragma once
// One bridge request to one Response: `POST /__bridge/cmd/NAME` reaches the
// command table, `POST /__bridge/shell/NAME` the shell's own calls, each with
// its JSON arguments as the body. Transports check who is calling, hand the
// path and body here and send back what comes out.
#include <functional>
#include <string_view>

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

 private:
  const CommandTable& commands_;
  const CommandTable& shell_calls_;
  TaskRunner& runner_;
};

/** Compares the caller's secret with ours in constant time; a missing one never matches. */
bool same_secret(std::string_view ours, const char* theirs);

}  // namespace nuv
