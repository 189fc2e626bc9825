// The test-only HTTP face of the bridge. Same dispatcher and service routing as
// the window; reachable only from 127.0.0.1, only with the per-run secret, and
// only from the one origin the test names.
#include <libsoup/soup.h>

#include <iostream>

#include "app/shell_services.hpp"
#include "app/test_seam.hpp"
#include "glib_task_runner.hpp"
#include "platform/directories.hpp"
#include "platform/gobject_ptr.hpp"
#include "platform/random_token.hpp"
#include "shell.hpp"

namespace nuv {
namespace {

// Stands in for the desktop's dialogs when no answers file was given: `done` runs before `ask`
// returns, with no value, so a call waiting on a dialog gets its answer at once.
class NoDesktopDialogs final : public Dialogs {
 public:
  void ask(const DialogRequest&, DialogAnswer done) override { done(std::nullopt); }
};

class HeadlessDesktop final : public Desktop {
 public:
  explicit HeadlessDesktop(std::string identifier) : identifier_(std::move(identifier)) {}
  Result<std::string> directory(int code) override { return standard_directory(code, identifier_); }
  std::vector<DroppedFile> take_dropped_files() override { return {}; }

 private:
  std::string identifier_;
};

// What `on_request` needs for each request, handed to libsoup as a bare pointer, so it has to
// outlive the server.
struct TestBridge {
  std::string origin;
  std::string token;
  ShellServices services;
  GlibTaskRunner runner;
};

void allow_origin(SoupServerMessage* message, const std::string& origin) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  soup_message_headers_replace(headers, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_replace(headers, "Access-Control-Allow-Methods", "POST");
  // The page's token header and a JSON content type both make the browser send a preflight, and it
  // drops the POST unless both names are listed here.
  soup_message_headers_replace(headers, "Access-Control-Allow-Headers", "X-Nuv-Token, Content-Type");
  // Script on another origin can read `X-Nuv-Answer` only when it is exposed by name.
  soup_message_headers_replace(headers, "Access-Control-Expose-Headers", "X-Nuv-Answer");
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
}

void respond(SoupServerMessage* message, int status, const char* type, const char* kind, const void* data,
             std::size_t size) {
  soup_server_message_set_status(message, status, nullptr);
  soup_message_headers_replace(soup_server_message_get_response_headers(message), "X-Nuv-Answer", kind);
  // SOUP_MEMORY_COPY because the bytes belong to the caller's outcome or a local string, gone
  // before libsoup writes the response.
  soup_server_message_set_response(message, type, SOUP_MEMORY_COPY, static_cast<const char*>(data), size);
}

void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
  auto& bridge = *static_cast<TestBridge*>(data);
  SoupMessageHeaders* request_headers = soup_server_message_get_request_headers(message);
  const char* origin = soup_message_headers_get_one(request_headers, "Origin");
  // The match is exact, and a request without an Origin header is refused too. This 403 carries no
  // CORS headers.
  if (origin == nullptr || bridge.origin != origin) {
    soup_server_message_set_status(message, 403, nullptr);
    return;
  }
  // Set before the remaining checks so that the page can also read the refusals and errors below.
  allow_origin(message, bridge.origin);
  const std::string method = soup_server_message_get_method(message);
  // A preflight never carries the token itself, so it must be answered before the token check.
  if (method == "OPTIONS") {
    soup_server_message_set_status(message, 204, nullptr);
    return;
  }
  const char* token = soup_message_headers_get_one(request_headers, "X-Nuv-Token");
  if (method != "POST" || token == nullptr || bridge.token != token) {
    soup_server_message_set_status(message, 403, nullptr);
    return;
  }
  const std::string_view full(path);
  const std::string_view cmd = "/__bridge/cmd/", svc = "/__bridge/shell/";
  // `substr` from 0 clamps to a shorter path, so `/__bridge` simply fails to match.
  // `/__bridge/cmd/save` matches 14 characters and leaves the name `save`; `/__bridge/upload/...`
  // ends in the 404.
  const bool is_command = full.substr(0, cmd.size()) == cmd;
  if (!is_command && full.substr(0, svc.size()) != svc) {
    soup_server_message_set_status(message, 404, nullptr);
    return;
  }
  const std::string name(full.substr(is_command ? cmd.size() : svc.size()));
  SoupMessageBody* body = soup_server_message_get_request_body(message);
  GBytesPtr bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const auto* text = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  // With exceptions off, malformed JSON and an empty body both give a discarded value, answered
  // further down with 400.
  const Json args = Json::parse(std::string_view(text != nullptr ? text : "", size), nullptr, false);

  // An answer may come after this handler returns. The pause keeps libsoup from sending an
  // unfinished response, and the reference keeps the message alive until `reply`.
  g_object_ref(message);
  soup_server_message_pause(message);
  // Must run exactly once per request, since it undoes the one pause and the one reference taken
  // above.
  auto reply = [message](Outcome outcome) {
    if (auto* failure = std::get_if<Failure>(&outcome)) {
      respond(message, failure->kind == Failure::Kind::Arguments ? 400 : 500, "text/plain; charset=utf-8", "error",
              failure->text.data(), failure->text.size());
    } else if (auto* raw = std::get_if<Bytes>(&std::get<Answer>(outcome))) {
      respond(message, 200, "application/octet-stream", "bytes", raw->data(), raw->size());
    } else {
      // Invalid UTF-8 inside a string is replaced rather than making `dump` throw.
      const std::string json = std::get<Json>(std::get<Answer>(outcome)).dump(-1, ' ', false, Json::error_handler_t::replace);
      respond(message, 200, "application/json", "json", json.data(), json.size());
    }
    soup_server_message_unpause(message);
    g_object_unref(message);
  };
  if (args.is_discarded()) {
    reply(Failure{Failure::Kind::Arguments, "invalid args for command `" + name + "`: not JSON"});
    return;
  }
  const bool handled = is_command ? dispatch(name, args, reply, bridge.runner)
                                  : serve_shell_call(name, args, reply, bridge.services);
  // False means that no one took the name, so the reply is made here. An unknown name is a Command
  // failure and answers 500, not 404.
  if (!handled) reply(Failure{Failure::Kind::Command, command_not_found(name)});
}

}  // namespace

Status serve_bridge_for_tests(const AppContext& context, const std::string& origin, const ShellLaunch& launch) {
  std::unique_ptr<Dialogs> dialogs;
  if (launch.dialog_answers) {
    dialogs = std::make_unique<ScriptedDialogs>(*launch.dialog_answers);
  } else {
    dialogs = std::make_unique<NoDesktopDialogs>();
  }
  HeadlessDesktop desktop(context.config.identifier);
  TestBridge bridge{origin, random_token(), ShellServices{*dialogs, desktop}, {}};

  // Declared after `bridge`, so it is released first.
  GPtr<SoupServer> server(soup_server_new(nullptr, nullptr));
  soup_server_add_handler(server.get(), "/__bridge", on_request, &bridge, nullptr);
  GError* raw = nullptr;
  // Port 0 lets the system pick a free port, which is read back from the server's URIs below.
  if (!soup_server_listen_local(server.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &raw)) {
    GErrorPtr error(raw);
    return fail(error->message);
  }
  GSList* uris = soup_server_get_uris(server.get());
  const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  // The test learns the address and the token from this one line of JSON; `endl` flushes it, so a
  // reader on a pipe need not wait.
  std::cout << Json{{"url", "http://127.0.0.1:" + std::to_string(port)}, {"token", bridge.token}}.dump() << std::endl;

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return ok();
}

}  // namespace nuv
