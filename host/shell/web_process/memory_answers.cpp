// Loaded by WebKit into the web process. The private scheme hands a body to
// the page 8 KB at a time, one message between processes per piece, so a
// project of 50 MB took seconds to arrive. A large byte answer instead comes
// as a sealed memory file beside the scheme's answer, and this module reads
// it straight into the page's buffer. (The engine refuses buffers over
// memory of our own, so the page makes the buffer and this fills it.)
//
// The window sends the file as a message to this page and waits for the reply
// before it answers the call, so the page only ever asks for answers that are
// already here. Only the app's own top frame gets the function, and the
// bridge takes it off the global object before any page script runs.
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "support/huge_pages.hpp"

namespace {

constexpr const char* kMessage = "nuv-memory-answer";
constexpr const char* kFunction = "__nuvTakeMemoryAnswer";
constexpr const char* kAppPrefix = "nuv://app/";

struct File {
  int fd = -1;
  std::size_t size = 0;
};

// Answers that have arrived and not been taken, by the id the window gave them.
std::map<std::string, File>& waiting() {
  static std::map<std::string, File> answers;
  return answers;
}

void forget_all() {
  for (auto& [id, file] : waiting()) close(file.fd);
  waiting().clear();
}

bool read_all(const File& file, guint8* into) {
  std::size_t at = 0;
  while (at < file.size) {
    const ssize_t n = pread(file.fd, into + at, file.size - at, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

/** Fills `buffer`, an ArrayBuffer of exactly the answer's size, with the
 *  answer `id`; answers whether it did. An answer is taken once. */
gboolean take(const char* id, JSCValue* buffer, gpointer) {
  auto found = id != nullptr ? waiting().find(id) : waiting().end();
  if (found == waiting().end()) return FALSE;
  const File file = found->second;
  waiting().erase(found);
  gsize size = 0;
  auto* into = jsc_value_is_array_buffer(buffer) ? static_cast<guint8*>(jsc_value_array_buffer_get_data(buffer, &size)) : nullptr;
  if (into != nullptr && size == file.size) nuv::prefer_huge_pages(into, size);
  const bool filled = (into != nullptr || file.size == 0) && size == file.size && read_all(file, into);
  close(file.fd);
  return filled;
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  // A new document: whatever the last one did not take is of no use to it.
  forget_all();
  const char* uri = webkit_frame_get_uri(frame);
  if (uri == nullptr || std::strncmp(uri, kAppPrefix, std::strlen(kAppPrefix)) != 0) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* function = jsc_value_new_function(context, kFunction, G_CALLBACK(take), nullptr, nullptr, G_TYPE_BOOLEAN, 2,
                                              G_TYPE_STRING, JSC_TYPE_VALUE);
  jsc_context_set_value(context, kFunction, function);
  g_object_unref(function);
  g_object_unref(context);
}

/** Keeps the message's file; answers whether the answer is now waiting. */
bool receive(WebKitUserMessage* message) {
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* files = webkit_user_message_get_fd_list(message);
  if (parameters == nullptr || files == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(st)")) ||
      g_unix_fd_list_get_length(files) != 1)
    return false;
  const char* id = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&st)", &id, &size);
  const int fd = g_unix_fd_list_get(files, 0, nullptr);
  if (fd < 0) return false;
  // The window sealed the file against any change of size or content, so
  // what the page reads later is what was sent.
  const int seals = fcntl(fd, F_GET_SEALS);
  struct stat info {};
  const bool sealed = seals >= 0 && (seals & (F_SEAL_SHRINK | F_SEAL_WRITE)) == (F_SEAL_SHRINK | F_SEAL_WRITE) &&
                      fstat(fd, &info) == 0 && static_cast<guint64>(info.st_size) == size;
  // A page that stops taking its answers (calls given up on) would otherwise
  // hold their files for as long as it lives: past this many, the scheme
  // carries them.
  constexpr std::size_t kMostWaiting = 256;
  if (!sealed || waiting().size() >= kMostWaiting || !waiting().emplace(id, File{fd, static_cast<std::size_t>(size)}).second) {
    close(fd);
    return false;
  }
  return true;
}
gboolean on_message(WebKitWebPage*, WebKitUserMessage* message, gpointer) {
  if (std::strcmp(webkit_user_message_get_name(message), kMessage) != 0) return FALSE;
  const bool kept = receive(message);
  webkit_user_message_send_reply(message, webkit_user_message_new(kept ? "kept" : "refused", nullptr));
  return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
