/*
 * Runs one named command from the shell and turns its response into output and an exit status. The
 * argument text must parse to a JSON object before any command table is built. The response's
 * status then decides both the exit code and the stream that receives the bytes.
 */
#include "invoke_cli.hpp"

#include <ostream>

#include "bridge/dispatcher.hpp"
#include "bridge/response.hpp"

namespace nuv {
namespace {

int exit_status(const Response& response) {
  switch (response.status) {
    case status::kOk: return 0;
    case status::kCallFailed: return 1;
    default: return 2;  // bad arguments or an unknown name
  }
}

bool is_json(const Response& response) {
  for (const auto& [name, value] : response.headers)
    if (name == kAnswerHeader) return value == "json";
  return false;
}

}  // namespace

int run_invoke(std::string_view name, std::string_view json_args, std::ostream& out, std::ostream& err) {
  const Json args = Json::parse(json_args, nullptr, false);
  if (args.is_discarded() || !args.is_object()) {
    err << "invalid args for command `" << name << "`: not a JSON object\n";
    return 2;
  }
  const auto opener = make_desktop_opener();
  const CommandTable commands = command_table(*opener);
  InlineTaskRunner runner;
  // Stands as the answer if dispatch never calls back. The callback writes to this local, so it
  // has to run before dispatch returns, hence the inline runner.
  Response answer = unknown_call(name);
  commands.dispatch(name, args, [&](Outcome outcome) { answer = response_for(std::move(outcome)); }, runner);

  const int code = exit_status(answer);
  std::ostream& to = code == 0 ? out : err;
  to.write(reinterpret_cast<const char*>(answer.data.data()), static_cast<std::streamsize>(answer.data.size()));
  // Text answers end with a newline, as a shell user expects; bytes stay exactly as read.
  if (code != 0 || is_json(answer)) to << "\n";
  to.flush();
  return code;
}

}  // namespace nuv
