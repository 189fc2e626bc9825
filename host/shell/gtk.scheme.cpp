// Serves the embedded page on nuv://app/ and carries the bridge: the page POSTs
// a command's JSON arguments to /__bridge/cmd/NAME (or a shell call's to
// /__bridge/shell/NAME) and reads back JSON or raw bytes. Going through the
// scheme is what lets byte answers reach the page unchanged; script-message
// replies can only carry serialisable values. What is answered is decided by
// the router; this file only turns a Response into WebKit's.
#include <cstring>

#include "bridge/router.hpp"
#include "embedded.hpp"
#include "gtk.internal.hpp"

namespace nuv::gtk {
namespace {

GBytes* bytes_of(Bytes data) {
  auto* owned = new Bytes(std::move(data));
  return g_bytes_new_with_free_func(owned->data(), owned->size(), [](gpointer p) { delete static_cast<Bytes*>(p); },
                                    owned);
}

void send(WebKitURISchemeRequest* request, Response answer) {
  const auto size = static_cast<gint64>(answer.data.size());
  GBytesPtr bytes(bytes_of(std::move(answer.data)));
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.mime.c_str());
  // WebKitGTK 2.50 only hands the page a Content-Type that is also in the headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", answer.mime.c_str());
  for (const auto& [name, value] : answer.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  // Lets the page read a byte answer straight into a buffer of the right size.
  soup_message_headers_set_content_length(headers, size);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve_file(WebKitURISchemeRequest* request) {
  auto served = serve_embedded(webkit_uri_scheme_request_get_path(request));
  send(request, served ? file_response(std::move(served->data), served->mime) : not_found());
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
  return same_secret(bridge.token, headers != nullptr ? soup_message_headers_get_one(headers, "X-Nuv-Token") : nullptr);
}

void serve_bridge(WebKitURISchemeRequest* request, const Bridge& bridge, std::string_view path) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method == nullptr || std::strcmp(method, "POST") != 0 || !from_app_page(request, bridge)) {
    send(request, forbidden());
    return;
  }
  // The request must outlive answers that come later (dialogs, pick_photos).
  auto held = std::shared_ptr<WebKitURISchemeRequest>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)),
                                                      [](WebKitURISchemeRequest* r) { g_object_unref(r); });
  bridge.router.route(path, read_body(request), [held](Response answer) { send(held.get(), std::move(answer)); });
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& bridge = *static_cast<const Bridge*>(data);
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  const std::string host = [&] {
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
    std::string h = uri != nullptr && g_uri_get_host(uri) != nullptr ? g_uri_get_host(uri) : "";
    if (uri != nullptr) g_uri_unref(uri);
    return h;
  }();
  if (host != "app") {
    send(request, not_found());
  } else if (Router::is_bridge_path(path)) {
    serve_bridge(request, bridge, path);
  } else {
    serve_file(request);
  }
}

}  // namespace

void register_scheme(WebKitWebContext* context, const Bridge& bridge) {
  webkit_web_context_register_uri_scheme(context, kScheme, on_request, const_cast<Bridge*>(&bridge), nullptr);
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
    // No announced size (a transport that streams without one): read it whole.
    const announced = response.headers.get('Content-Length');
    const length = announced === null || announced === '' ? NaN : Number(announced);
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
  const post = async (path, payload) => {
    try {
      return await fetch(path, {
        method: 'POST',
        headers: { 'X-Nuv-Token': token, 'Content-Type': 'application/json' },
        body: payload,
        cache: 'no-store',
      });
    } catch (error) {
      throw String(error);
    }
  };
  const answer = async (response, kind) => {
    const bytes = response.headers.get('X-Nuv-Answer') === 'bytes';
    // A stretch of an asset comes with the asset's whole size.
    if (bytes && kind === 'window') return { total: Number(response.headers.get('X-Nuv-Size')), bytes: await readBytes(response) };
    if (bytes) return readBytes(response);
    if (!response.ok) throw await response.text();
    return response.json();
  };
  const call = async (kind, name, args) =>
    answer(await post('/__bridge/' + kind + '/' + encodeURIComponent(String(name)), JSON.stringify(args === undefined ? {} : args)), kind);
  // Arguments already written as JSON (UTF-8 bytes, whole or as the pieces a
  // page makes in slices) go up a megabyte at a time: the engine copies a
  // request's body on the page's thread in one go, and a document of tens of
  // megabytes sent whole would freeze typing for a large part of a second.
  const pieceBytes = 1 << 20;
  let uploads = 0;
  const callWithBody = async (name, body) => {
    const id = Date.now().toString(36) + '-' + (uploads += 1);
    let at = 0;
    let held = null;
    const send = async (bytes) => {
      if (held !== null) {
        const sent = held;
        held = null;
        const response = await post('/__bridge/upload/' + id + '/' + at, sent);
        // Read to its end, so the load (and the copy of the piece it holds) ends now, not at the next collection.
        const text = await response.text();
        if (!response.ok) throw text;
        at += sent.byteLength;
      }
      held = bytes;
    };
    const pieces = body instanceof Uint8Array ? [body] : body;
    for await (const piece of pieces) {
      for (let from = 0; from < piece.byteLength; from += pieceBytes) await send(piece.subarray(from, from + pieceBytes));
    }
    // The last piece carries the call; its answer is the call's.
    const last = held === null ? new Uint8Array(0) : held;
    return answer(await post('/__bridge/upload/' + id + '/' + at + '/cmd/' + encodeURIComponent(String(name)), last));
  };
  Object.defineProperty(window, '__NUV_HOST__', {
    value: Object.freeze({
      invoke: (name, args) => call('cmd', name, args),
      shell: (name, args) => call('shell', name, args),
      invokeBody: (name, body) => callWithBody(name, body),
      readAssetWindow: (args) => call('window', 'read_asset', args),
    }),
    enumerable: false, configurable: false, writable: false,
  });
})();)JS";
}

}  // namespace nuv::gtk
