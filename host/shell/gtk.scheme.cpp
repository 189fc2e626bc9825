// Serves the embedded page on nuv://app/ and carries the bridge: the page POSTs
// a command's JSON arguments to /__bridge/cmd/NAME (or a shell service to
// /__bridge/shell/NAME) and reads back JSON or raw bytes. Going through the
// scheme is what lets byte answers reach the page unchanged; script-message
// replies can only carry serialisable values.
#include <cstring>

#include "bridge/dispatcher.hpp"
#include "embedded.hpp"
#include "glib_task_runner.hpp"
#include "gtk.internal.hpp"

namespace nuv::gtk {
namespace {

constexpr std::string_view kCommandPrefix = "/__bridge/cmd/";
constexpr std::string_view kServicePrefix = "/__bridge/shell/";

struct SoupHeadersFree {
  void operator()(SoupMessageHeaders* headers) const {
    if (headers != nullptr) soup_message_headers_unref(headers);
  }
};

GBytes* bytes_of(Bytes data) {
  auto* owned = new Bytes(std::move(data));
  return g_bytes_new_with_free_func(owned->data(), owned->size(), [](gpointer p) { delete static_cast<Bytes*>(p); },
                                    owned);
}

void finish(WebKitURISchemeRequest* request, int status, const std::string& mime, Bytes body,
            const char* answer_kind = nullptr) {
  const auto size = static_cast<gint64>(body.size());
  GBytesPtr bytes(bytes_of(std::move(body)));
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
  // WebKitGTK 2.50 only hands the page a Content-Type that is also in the headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mime.c_str());
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  if (answer_kind != nullptr) soup_message_headers_replace(headers, "X-Nuv-Answer", answer_kind);
  // Lets the page read a byte answer straight into a buffer of the right size.
  soup_message_headers_set_content_length(headers, size);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

Bytes bytes_of_text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void finish_text(WebKitURISchemeRequest* request, int status, const std::string& text) {
  finish(request, status, "text/plain; charset=utf-8", bytes_of_text(text), "error");
}

void serve_file(WebKitURISchemeRequest* request) {
  auto served = serve_embedded(webkit_uri_scheme_request_get_path(request));
  if (!served) {
    finish_text(request, 404, "not found");
    return;
  }
  finish(request, 200, served->mime, std::move(served->data));
}

std::string read_body(WebKitURISchemeRequest* request) {
  GPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  std::string text;
  if (!body) return text;
  char chunk[64 * 1024];
  while (true) {
    const gssize n = g_input_stream_read(body.get(), chunk, sizeof chunk, nullptr, nullptr);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

bool from_app_page(WebKitURISchemeRequest* request, const Bridge& bridge) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  const std::string origin = std::string(kOrigin) + "/";
  if (page == nullptr || std::strncmp(page, origin.c_str(), origin.size()) != 0) return false;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* token = headers != nullptr ? soup_message_headers_get_one(headers, "X-Nuv-Token") : nullptr;
  if (token == nullptr || bridge.token.size() != std::strlen(token)) return false;
  // Constant-time comparison: the token is the only thing that tells our page from a frame.
  unsigned char diff = 0;
  for (std::size_t i = 0; i < bridge.token.size(); ++i) diff |= static_cast<unsigned char>(bridge.token[i] ^ token[i]);
  return diff == 0;
}

Reply reply_to(WebKitURISchemeRequest* request) {
  // The request must outlive asynchronous answers (dialogs, pick_photos).
  auto held = std::shared_ptr<WebKitURISchemeRequest>(
      WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), [](WebKitURISchemeRequest* r) { g_object_unref(r); });
  return [held](Outcome outcome) {
    if (auto* failure = std::get_if<Failure>(&outcome)) {
      finish_text(held.get(), failure->kind == Failure::Kind::Arguments ? 400 : 500, failure->text);
      return;
    }
    auto& answer = std::get<Answer>(outcome);
    if (auto* bytes = std::get_if<Bytes>(&answer)) {
      finish(held.get(), 200, "application/octet-stream", std::move(*bytes), "bytes");
    } else {
      const std::string text = std::get<Json>(answer).dump(-1, ' ', false, Json::error_handler_t::replace);
      finish(held.get(), 200, "application/json", bytes_of_text(text), "json");
    }
  };
}

void serve_bridge(WebKitURISchemeRequest* request, Bridge& bridge, std::string_view path) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method == nullptr || std::strcmp(method, "POST") != 0 || !from_app_page(request, bridge)) {
    finish_text(request, 403, "forbidden");
    return;
  }
  const bool is_command = path.substr(0, kCommandPrefix.size()) == kCommandPrefix;
  const std::string name = normalise_request_path(path.substr(is_command ? kCommandPrefix.size() : kServicePrefix.size())).substr(1);
  const Json args = Json::parse(read_body(request), nullptr, false);
  Reply reply = reply_to(request);
  if (args.is_discarded()) {
    reply(Failure{Failure::Kind::Arguments, "invalid args for command `" + name + "`: not JSON"});
    return;
  }
  static GlibTaskRunner runner;
  const bool handled = is_command ? dispatch(name, args, reply, runner)
                                  : serve_shell_call(name, args, reply, bridge.services);
  if (!handled) finish_text(request, 404, command_not_found(name));
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& bridge = *static_cast<Bridge*>(data);
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  const std::string host = [&] {
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
    std::string h = uri != nullptr && g_uri_get_host(uri) != nullptr ? g_uri_get_host(uri) : "";
    if (uri != nullptr) g_uri_unref(uri);
    return h;
  }();
  if (host != "app") {
    finish_text(request, 404, "not found");
    return;
  }
  if (path.substr(0, kCommandPrefix.size()) == kCommandPrefix || path.substr(0, kServicePrefix.size()) == kServicePrefix) {
    serve_bridge(request, bridge, path);
  } else {
    serve_file(request);
  }
}

}  // namespace

void register_scheme(WebKitWebContext* context, Bridge& bridge) {
  webkit_web_context_register_uri_scheme(context, kScheme, on_request, &bridge, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
}

std::string bridge_script(const std::string& token) {
  // Injected into the top frame of the app's own origin only. The token stays
  // in this closure; frames of other origins cannot reach it.
  return R"JS((() => {
  const token = ")JS" + token + R"JS(";
  // Byte answers (files of hundreds of MB) are read chunk by chunk into one
  // buffer of the announced size: no growing, no joining copy at the end.
  const readBytes = async (response) => {
    const length = Number(response.headers.get('Content-Length'));
    if (!response.body || !Number.isSafeInteger(length) || length < 0) return response.arrayBuffer();
    const bytes = new Uint8Array(length);
    const reader = response.body.getReader();
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.byteLength > length) {
        reader.cancel();
        throw 'the answer is longer than announced';
      }
      bytes.set(value, at);
      at += value.byteLength;
    }
    if (at !== length) throw 'the answer ended early';
    return bytes.buffer;
  };
  const call = async (kind, name, args) => {
    let response;
    try {
      response = await fetch('/__bridge/' + kind + '/' + encodeURIComponent(String(name)), {
        method: 'POST',
        headers: { 'X-Nuv-Token': token, 'Content-Type': 'application/json' },
        body: JSON.stringify(args === undefined ? {} : args),
        cache: 'no-store',
      });
    } catch (error) {
      throw String(error);
    }
    if (response.headers.get('X-Nuv-Answer') === 'bytes') return readBytes(response);
    if (!response.ok) throw await response.text();
    return response.json();
  };
  Object.defineProperty(window, '__NUV_HOST__', {
    value: Object.freeze({
      invoke: (name, args) => call('cmd', name, args),
      shell: (name, args) => call('shell', name, args),
    }),
    enumerable: false, configurable: false, writable: false,
  });
})();)JS";
}

}  // namespace nuv::gtk
