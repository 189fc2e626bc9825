#include "invoke_cli.hpp"

#include <ostream>

#include "bridge/dispatcher.hpp"

namespace nuv {

int run_invoke(std::string_view name, std::string_view json_args, std::ostream& out, std::ostream& err) {
  const Json args = Json::parse(json_args, nullptr, false);
  if (args.is_discarded() || !args.is_object()) {
    err << "invalid args for command `" << name << "`: not a JSON object\n";
    return 2;
  }
  InlineTaskRunner runner;
  int status = 0;
  const bool handled = dispatch(name, args, [&](Outcome outcome) {
    if (auto* failure = std::get_if<Failure>(&outcome)) {
      err << failure->text << "\n";
      status = failure->kind == Failure::Kind::Arguments ? 2 : 1;
      return;
    }
    auto& answer = std::get<Answer>(outcome);
    if (auto* bytes = std::get_if<Bytes>(&answer)) {
      out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    } else {
      out << std::get<Json>(answer).dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    }
  }, runner);
  if (!handled) {
    err << command_not_found(name) << "\n";
    return 2;
  }
  out.flush();
  return status;
}

}  // namespace nuv
