#include "router.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "args.hpp"
#include "commands/project_folders.hpp"
#include "embedded.hpp"

namespace nuv {
namespace {

constexpr std::string_view kCommandPrefix = "/__bridge/cmd/";
constexpr std::string_view kShellPrefix = "/__bridge/shell/";
// `read_asset` a stretch at a time: a player asks for the next stretch when it
// wants it, so a long clip starts without the whole file crossing first.
constexpr std::string_view kAssetWindowPath = "/__bridge/window/read_asset";
/** The most one stretch may ask for. */
constexpr std::uint64_t kMaxWindow = 16u << 20;

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Response asset_window(std::string_view body) {
  const Json args = Json::parse(body, nullptr, false);
  if (args.is_discarded() || !args.is_object()) {
    return response_for(Failure{Failure::Kind::Arguments, "invalid args for command `read_asset`: not JSON"});
  }
  ArgReader reader("read_asset", args);
  ReadAssetWindowArgs window{reader.path("dir"), reader.path("rel"), reader.whole("offset"), reader.whole("length")};
  if (reader.error()) return response_for(Failure{Failure::Kind::Arguments, *reader.error()});
  window.length = std::min(window.length, kMaxWindow);
  auto read = read_asset_window(window);
  if (!read) return response_for(Failure{Failure::Kind::Command, read.error()});
  const std::uint64_t total = read->total;
  Response response = response_for(Answer(std::move(read->bytes)));
  response.headers.emplace_back("X-Nuv-Size", std::to_string(total));
  return response;
}

}  // namespace

bool Router::is_bridge_path(std::string_view path) {
  return starts_with(path, kCommandPrefix) || starts_with(path, kShellPrefix) || path == kAssetWindowPath;
}

void Router::route(std::string_view path, std::string_view body, std::function<void(Response)> done) const {
  if (path == kAssetWindowPath) return done(asset_window(body));
  const bool is_command = starts_with(path, kCommandPrefix);
  if (!is_command && !starts_with(path, kShellPrefix)) return done(not_found());
  // The page percent-encodes the name; decoding it here keeps both transports alike.
  const std::string name =
      normalise_request_path(path.substr(is_command ? kCommandPrefix.size() : kShellPrefix.size())).substr(1);
  const CommandTable& table = is_command ? commands_ : shell_calls_;
  if (!table.contains(name)) return done(unknown_call(name));
  const Json args = Json::parse(body, nullptr, false);
  if (args.is_discarded()) {
    return done(response_for(Failure{Failure::Kind::Arguments, "invalid args for command `" + name + "`: not JSON"}));
  }
  auto reply = [done](Outcome outcome) { done(response_for(std::move(outcome))); };
  table.dispatch(name, args, reply, runner_);
}

bool same_secret(std::string_view ours, const char* theirs) {
  if (theirs == nullptr || ours.size() != std::strlen(theirs)) return false;
  // The secret is the only thing that tells our page from a frame: leak nothing through timing.
  unsigned char diff = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) diff |= static_cast<unsigned char>(ours[i] ^ theirs[i]);
  return diff == 0;
}

}  // namespace nuv
