/*
 * Sorts a bridge request by its path into a windowed asset read, an upload piece or a direct call,
 * and turns whatever comes of it into a Response handed to `done`. Upload pieces gather in
 * uploads_ until one arrives with a target; the joined body then goes through call() just as a
 * body sent in one request would. That list is changed from const methods without a lock, so
 * requests must be routed from one thread.
 */
#include "router.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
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
constexpr std::string_view kUploadPrefix = "/__bridge/upload/";

// substr stops at the end of a shorter text, so a text shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Response asset_window(std::string_view body) {
  // With exceptions turned off, a parse error gives a discarded value, which has to be checked
  // before anything reads from it.
  const Json args = Json::parse(body, nullptr, false);
  if (args.is_discarded() || !args.is_object()) {
    return response_for(Failure{Failure::Kind::Arguments, "invalid args for command `read_asset`: not JSON"});
  }
  ArgReader reader("read_asset", args);
  ReadAssetWindowArgs window{reader.path("dir"), reader.path("rel"), reader.whole("offset"), reader.whole("length")};
  if (reader.error()) return response_for(Failure{Failure::Kind::Arguments, *reader.error()});
  // A larger request is shortened, not refused: asking for 20 MiB reads at most 16 MiB, so the
  // caller has to go by the number of bytes it gets back.
  window.length = std::min(window.length, kMaxWindow);
  auto read = read_asset_window(window);
  if (!read) return response_for(Failure{Failure::Kind::Command, read.error()});
  const std::uint64_t total = read->total;
  Response response = response_for(Answer(std::move(read->bytes)));
  response.headers.emplace_back("X-Nuv-Size", std::to_string(total));
  return response;
}

}  // namespace

// Prefixes are enough here: a path with an unknown command name still counts as a bridge path and
// gets its 404 from call().
bool Router::is_bridge_path(std::string_view path) {
  return starts_with(path, kCommandPrefix) || starts_with(path, kShellPrefix) || path == kAssetWindowPath ||
         starts_with(path, kUploadPrefix);
}

namespace {

Response bad_upload(const std::string& why) { return response_for(Failure{Failure::Kind::Arguments, why}); }

/** The next "/"-separated segment of `rest`, taken off it. */
std::string_view take_segment(std::string_view& rest) {
  // The slash stays on what is left: "a1/0/cmd/x" yields "a1" and leaves "/0/cmd/x". Without a
  // slash the whole text is the segment and nothing is left.
  const std::size_t end = rest.find('/');
  const std::string_view segment = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return segment;
}

bool is_upload_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) {
      return false;
    }
  }
  return true;
}

bool read_offset(std::string_view text, std::size_t& out) {
  // Fifteen digits stay below 10^15, so the sum below cannot overflow a 64-bit size_t.
  if (text.empty() || text.size() > 15) return false;
  out = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

}  // namespace

void Router::route(std::string_view path, std::string_view body, std::function<void(Response)> done) const {
  if (path == kAssetWindowPath) return done(asset_window(body));
  if (starts_with(path, kUploadPrefix)) return upload(path.substr(kUploadPrefix.size()), body, std::move(done));
  call(path, body, std::move(done));
}

void Router::upload(std::string_view rest, std::string_view piece, std::function<void(Response)> done) const {
  const std::string id(take_segment(rest));
  // Drops the slash take_segment left behind; otherwise the next segment would be empty and
  // read_offset would refuse it.
  if (!rest.empty()) rest.remove_prefix(1);
  std::size_t at = 0;
  if (!is_upload_id(id) || !read_offset(take_segment(rest), at)) return done(bad_upload("invalid upload path"));
  // What follows the offset, when anything does, is the call the whole body is for.
  const std::string_view target = rest;
  // Checked before uploads_ is touched, so a wrong target leaves the held pieces as they were. It
  // also keeps an upload from ending in a window read or another upload.
  if (!target.empty() && !starts_with(target, "/cmd/") && !starts_with(target, "/shell/")) return done(not_found());

  auto held = std::find_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.id == id; });
  // Offset 0 begins the upload afresh, even when the id is already held. Any later piece must
  // start exactly where the held body ends: after 1000 bytes only offset 1000 is accepted, while
  // 900 or 1100 drops the upload and the page has to begin again at 0.
  if (at == 0) {
    if (held != uploads_.end()) uploads_.erase(held);
    // The old upload with the same id is gone by now, so restarting one does not push out another
    // page's pieces.
    if (uploads_.size() >= kUploadsKept) uploads_.erase(uploads_.begin());
    uploads_.push_back(Upload{id, {}});
    // The erase and push_back above invalidate iterators, so `held` is taken again.
    held = std::prev(uploads_.end());
  } else if (held == uploads_.end() || held->body.size() != at) {
    // A lost or repeated piece would make a different body: refuse it rather than guess.
    if (held != uploads_.end()) uploads_.erase(held);
    return done(bad_upload("upload " + id + " is missing a piece before byte " + std::to_string(at)));
  }
  held->body.append(piece);
  if (target.empty()) return done(response_for(Answer(Json(nullptr))));

  // Body and entry leave the list before the call runs, so nothing the call does can find a
  // finished upload there.
  const std::string whole = std::move(held->body);
  uploads_.erase(held);
  call(std::string("/__bridge") + std::string(target), whole, std::move(done));
}

void Router::call(std::string_view path, std::string_view body, std::function<void(Response)> done) const {
  const bool is_command = starts_with(path, kCommandPrefix);
  if (!is_command && !starts_with(path, kShellPrefix)) return done(not_found());
  // The page percent-encodes the name; decoding it here keeps both transports alike.
  const std::string name =
      normalise_request_path(path.substr(is_command ? kCommandPrefix.size() : kShellPrefix.size())).substr(1);
  const CommandTable& table = is_command ? commands_ : shell_calls_;
  // Looked up before the body is parsed, so an unknown name answers 404 whatever its body holds.
  // It also means dispatch below finds its entry, which is why its result is not checked.
  if (!table.contains(name)) return done(unknown_call(name));
  const Json args = Json::parse(body, nullptr, false);
  if (args.is_discarded()) {
    return done(response_for(Failure{Failure::Kind::Arguments, "invalid args for command `" + name + "`: not JSON"}));
  }
  // Copies `done`, because the reply may come after this method has returned. `args` does not live
  // that long, so an entry must finish decoding before it hands work on, as command() does by
  // moving the decoded struct into its task.
  auto reply = [done](Outcome outcome) { done(response_for(std::move(outcome))); };
  table.dispatch(name, args, reply, runner_);
}

bool same_secret(std::string_view ours, const char* theirs) {
  if (theirs == nullptr || ours.size() != std::strlen(theirs)) return false;
  // The secret is the only thing that tells our page from a frame: leak nothing through timing.
  unsigned char diff = 0;
  // Equal bytes XOR to 0 and OR keeps any bit that differed, so the loop reads to the end even
  // when the first byte is wrong.
  for (std::size_t i = 0; i < ours.size(); ++i) diff |= static_cast<unsigned char>(ours[i] ^ theirs[i]);
  return diff == 0;
}

}  // namespace nuv
