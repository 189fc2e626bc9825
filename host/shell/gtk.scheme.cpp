// Serves the embedded page on nuv://app/ and carries the bridge: the page POSTs
// a command's JSON arguments to /__bridge/cmd/NAME (or a shell call's to
// /__bridge/shell/NAME) and reads back JSON or raw bytes. Going through the
// scheme is what lets byte answers reach the page unchanged; script-message
// replies can only carry serialisable values. What is answered is decided by
// the router; this file only turns a Response into WebKit's.
//
// The scheme hands a body over 8 KB at a time, one message between processes
// per piece: tens of megabytes take seconds. Where the web process has our
// module (web_process/memory_answers.cpp) and the page says it can take them,
// large byte answers go as a sealed memory file instead, and the scheme's
// answer only names it.
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <gio/gunixinputstream.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "bridge/router.hpp"
#include "embedded.hpp"
#include "gtk.internal.hpp"
#include "platform/random_token.hpp"

namespace nuv::gtk {
namespace {

GBytes* bytes_of(Bytes data) {
  auto* owned = new Bytes(std::move(data));
  return g_bytes_new_with_free_func(owned->data(), owned->size(), [](gpointer p) { delete static_cast<Bytes*>(p); },
                                    owned);
}

void finish(WebKitURISchemeRequest* request, const Response& answer, GInputStream* body, gint64 size) {
  GPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(body, size));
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

void send(WebKitURISchemeRequest* request, Response answer) {
  const auto size = static_cast<gint64>(answer.data.size());
  GBytesPtr bytes(bytes_of(std::move(answer.data)));
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  finish(request, answer, stream.get(), size);
}

using HeldRequest = std::shared_ptr<WebKitURISchemeRequest>;

// From here up the memory file is the quicker way: measured in the window,
// 64 KB took 2 ms against 4 ms through the scheme, 256 KB 3 ms against 11.
constexpr std::size_t kMemoryAnswerBytes = 64 << 10;
constexpr const char* kMemoryHeader = "X-Nuv-Memory";

/** The bytes in a memory file sealed against any change, or -1. */
int sealed_memory_file(const Bytes& data) {
  const int fd = memfd_create("nuv-answer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  std::size_t at = 0;
  while (at < data.size()) {
    const ssize_t n = write(fd, data.data() + at, data.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    at += static_cast<std::size_t>(n);
  }
  if (fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct MemoryAnswer {
  HeldRequest request;
  /** The answer without its bytes, which are in `fd`. */
  Response head;
  int fd;
  gint64 size;
  std::string id;
};

void on_memory_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<MemoryAnswer> sent(static_cast<MemoryAnswer*>(data));
  GError* error = nullptr;
  WebKitUserMessage* reply = webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, &error);
  const bool kept = reply != nullptr && std::strcmp(webkit_user_message_get_name(reply), "kept") == 0;
  if (reply != nullptr) g_object_unref(reply);
  if (error != nullptr) g_error_free(error);
  if (kept) {
    close(sent->fd);
    sent->head.headers.emplace_back(kMemoryHeader, sent->id);
    sent->head.headers.emplace_back("X-Nuv-Memory-Size", std::to_string(sent->size));
    send(sent->request.get(), std::move(sent->head));
    return;
  }
  // The web process could not take it: the same bytes go through the scheme.
  lseek(sent->fd, 0, SEEK_SET);
  GPtr<GInputStream> stream(g_unix_input_stream_new(sent->fd, TRUE));
  finish(sent->request.get(), sent->head, stream.get(), sent->size);
}

/** Sends a large byte answer as a memory file; anything else, or a file that
 *  cannot be made, goes through the scheme as usual. */
void send_taken_from_memory(HeldRequest request, Response answer) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request.get());
  const bool bytes = std::any_of(answer.headers.begin(), answer.headers.end(), [](const auto& header) {
    return header.first == kAnswerHeader && header.second == "bytes";
  });
  const int fd = view != nullptr && bytes && answer.data.size() >= kMemoryAnswerBytes ? sealed_memory_file(answer.data) : -1;
  const int kept = fd >= 0 ? dup(fd) : -1;
  if (kept < 0) {
    if (fd >= 0) close(fd);
    send(request.get(), std::move(answer));
    return;
  }
  auto* sent = new MemoryAnswer{std::move(request), {}, kept, static_cast<gint64>(answer.data.size()), random_token()};
  answer.data = Bytes();
  sent->head = std::move(answer);
  // The list owns `fd` from here on.
  GPtr<GUnixFDList> files(g_unix_fd_list_new_from_array(&fd, 1));
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      "nuv-memory-answer", g_variant_new("(st)", sent->id.c_str(), static_cast<guint64>(sent->size)), files.get());
  webkit_web_view_send_message_to_page(view, message, nullptr, on_memory_reply, sent);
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
  auto held = HeldRequest(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)),
                          [](WebKitURISchemeRequest* r) { g_object_unref(r); });
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* take = headers != nullptr ? soup_message_headers_get_one(headers, "X-Nuv-Take") : nullptr;
  const bool takes_memory = take != nullptr && std::strcmp(take, "memory") == 0;
  bridge.router.route(path, read_body(request), [held, takes_memory](Response answer) {
    if (takes_memory) send_taken_from_memory(held, std::move(answer));
    else send(held.get(), std::move(answer));
  });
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
  // Put on the global object by the web process's module (when the window
  // has one) for large byte answers: kept here and taken off at once, before
  // any page script runs.
  const takeMemory = typeof window.__nuvTakeMemoryAnswer === 'function' ? window.__nuvTakeMemoryAnswer : null;
  delete window.__nuvTakeMemoryAnswer;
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
  const headers = { 'X-Nuv-Token': token, 'Content-Type': 'application/json' };
  if (takeMemory) headers['X-Nuv-Take'] = 'memory';
  const answerBytes = (response) => {
    const id = response.headers.get('X-Nuv-Memory');
    if (id === null) return readBytes(response);
    const bytes = new ArrayBuffer(Number(response.headers.get('X-Nuv-Memory-Size')));
    if (!takeMemory || !takeMemory(id, bytes)) throw 'the answer was lost on its way to the page';
    return bytes;
  };
  const post = async (path, payload) => {
    try {
      return await fetch(path, {
        method: 'POST',
        headers,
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
    if (bytes && kind === 'window') return { total: Number(response.headers.get('X-Nuv-Size')), bytes: await answerBytes(response) };
    if (bytes) return answerBytes(response);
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
