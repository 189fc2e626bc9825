// The bridge over HTTP, for page tests that the window cannot host (tablet
// mode): `nuv_http_bridge ORIGIN [--dialog-answers FILE]` serves the real
// command tables on 127.0.0.1 to a test page of ORIGIN, prints
// {"url":…,"token":…} on standard output and runs until killed. Reachable only
// from 127.0.0.1, only with the per-run secret, and only from that one origin.
// A test tool: it is never part of the shipped `nuv`.
#include <libsoup/soup.h>

#include <iostream>
#include <optional>
#include <string_view>

#include "app/config.hpp"
#include "app/shell_services.hpp"
#include "app/test_seam.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/router.hpp"
#include "platform/directories.hpp"
#include "platform/gobject_ptr.hpp"
#include "platform/random_token.hpp"
#include "shell/glib_task_runner.hpp"

namespace nuv {
namespace {

// Calls done before ask returns, with no value, so a caller waiting for an answer is never left
// hanging when there is no window.
class NoDesktopDialogs final : public Dialogs {
 public:
  void ask(const DialogRequest&, DialogAnswer done) override { done(std::nullopt); }
};

// Resolves directories through standard_directory with the stored identifier. With no window to
// drop onto, the list of dropped files is always empty.
class HeadlessDesktop final : public Desktop {
 public:
  explicit HeadlessDesktop(std::string identifier) : identifier_(std::move(identifier)) {}
  Result<std::string> directory(int code) override { return standard_directory(code, identifier_); }
  std::vector<DroppedFile> take_dropped_files() override { return {}; }

 private:
  std::string identifier_;
};

// Passed to on_request as its user data. It refers to the router without owning it, so the router
// must outlive the server's handler.
struct TestBridge {
  std::string origin;
  std::string token;
  const Router& router;
};

// The browser's cross-origin check needs these headers: without Allow-Headers the preflight would
// reject X-Nuv-Token, and without Expose-Headers page script could not read kAnswerHeader.
void allow_origin(SoupServerMessage* message, const std::string& origin) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  soup_message_headers_replace(headers, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_replace(headers, "Access-Control-Allow-Methods", "POST");
  soup_message_headers_replace(headers, "Access-Control-Allow-Headers", "X-Nuv-Token, Content-Type");
  soup_message_headers_replace(headers, "Access-Control-Expose-Headers", kAnswerHeader);
}

void send(SoupServerMessage* message, const Response& answer) {
  soup_server_message_set_status(message, answer.status, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : answer.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  // SOUP_MEMORY_COPY makes libsoup keep its own copy, since answer may be gone before the body is
  // written out.
  soup_server_message_set_response(message, answer.mime.c_str(), SOUP_MEMORY_COPY,
                                   reinterpret_cast<const char*>(answer.data.data()), answer.data.size());
}

// Checks run in a fixed order: origin, preflight, then method and token. Only a request that
// passes them all reaches the router.
void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
  const auto& bridge = *static_cast<const TestBridge*>(data);
  SoupMessageHeaders* request_headers = soup_server_message_get_request_headers(message);
  const char* origin = soup_message_headers_get_one(request_headers, "Origin");
  // The match is exact, so an ORIGIN given with a trailing slash never equals what a browser
  // sends. This refusal carries no CORS headers.
  if (origin == nullptr || bridge.origin != origin) {
    send(message, forbidden());
    return;
  }
  allow_origin(message, bridge.origin);
  const std::string method = soup_server_message_get_method(message);
  // A browser's preflight names the custom header but does not send its value, so it has to be
  // answered before the token check.
  if (method == "OPTIONS") {
    soup_server_message_set_status(message, 204, nullptr);
    return;
  }
  if (method != "POST" || !same_secret(bridge.token, soup_message_headers_get_one(request_headers, "X-Nuv-Token"))) {
    send(message, forbidden());
    return;
  }
  GBytesPtr bytes(soup_message_body_flatten(soup_server_message_get_request_body(message)));
  gsize size = 0;
  // The pointer borrows from bytes and is valid only until on_request returns. An empty body can
  // give null, hence the "" below.
  const auto* text = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));

  // The reference keeps the message alive until the callback releases it, so the callback must run
  // exactly once. Pausing comes before route so that the unpause follows it even if the answer
  // arrives immediately.
  g_object_ref(message);
  soup_server_message_pause(message);
  bridge.router.route(path, std::string_view(text != nullptr ? text : "", size), [message](Response answer) {
    send(message, answer);
    soup_server_message_unpause(message);
    g_object_unref(message);
  });
}

int usage() {
  std::cerr << "usage: nuv_http_bridge ORIGIN [--dialog-answers FILE]\n";
  return 2;
}

}  // namespace
}  // namespace nuv

int main(int argc, char** argv) {
  using namespace nuv;
  if (argc < 2) return usage();
  const std::string origin = argv[1];
  std::optional<std::string> answers;
  for (int i = 2; i < argc; ++i) {
    // A flag with no FILE after it falls through to usage; if the flag is repeated, the last FILE
    // wins.
    if (std::string_view(argv[i]) == "--dialog-answers" && i + 1 < argc) {
      answers = argv[++i];
    } else {
      return usage();
    }
  }

  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<Opener> opener;
  if (answers) {
    dialogs = std::make_unique<ScriptedDialogs>(*answers);
    opener = make_recording_opener(*answers);
  } else {
    dialogs = std::make_unique<NoDesktopDialogs>();
    opener = make_desktop_opener();
  }
  HeadlessDesktop desktop(AppConfig{}.identifier);
  const CommandTable commands = command_table(*opener);
  const CommandTable shell = shell_calls(ShellServices{*dialogs, desktop, *opener});
  GlibTaskRunner runner;
  const Router router(commands, shell, runner);
  const TestBridge bridge{origin, random_token(), router};

  GPtr<SoupServer> server(soup_server_new(nullptr, nullptr));
  // The handler also receives paths below /__bridge, and the router gets the full path. The
  // const_cast only satisfies gpointer; on_request casts back to const.
  soup_server_add_handler(server.get(), "/__bridge", on_request, const_cast<TestBridge*>(&bridge), nullptr);
  GError* raw = nullptr;
  // Port 0 lets the system choose a free port, which is why the real one is read back from the
  // server's URIs below.
  if (!soup_server_listen_local(server.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &raw)) {
    GErrorPtr error(raw);
    std::cerr << error->message << "\n";
    return 1;
  }
  GSList* uris = soup_server_get_uris(server.get());
  const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  // std::endl flushes, so a parent reading through a pipe gets the line before the loop blocks.
  std::cout << Json{{"url", "http://127.0.0.1:" + std::to_string(port)}, {"token", bridge.token}}.dump() << std::endl;

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
