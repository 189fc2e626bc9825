// Quitting never loses the producer's work: closing the window, or a quit
// from the desktop (the session ending, a terminal's Ctrl+C), first asks the
// page, which commits the field being edited, writes what is unsaved and waits
// for the write, or asks the producer before discarding anything. The window
// closes only when the page agrees.
#include <glib-unix.h>
#include <signal.h>

#include "gtk.internal.hpp"

namespace nuv::gtk {
namespace {

// The page's answer: true to quit. A page that has not started yet has nothing
// to lose and no answer to give.
constexpr const char* kAskPage =
    "return typeof window.nuvBeforeQuit === 'function' ? (await window.nuvBeforeQuit()) === true : true;";

void on_page_answer(GObject* source, GAsyncResult* result, gpointer data) {
  auto* guard = static_cast<QuitGuard*>(data);
  GError* error = nullptr;
  JSCValue* answer = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // A page that can no longer answer (its process ended) has nothing left to save.
  const bool quit = answer == nullptr || (jsc_value_is_boolean(answer) && jsc_value_to_boolean(answer));
  if (error != nullptr) g_error_free(error);
  if (answer != nullptr) g_object_unref(answer);
  guard->asking = false;
  if (quit && guard->window != nullptr) gtk_widget_destroy(guard->window);
}

void ask_page(QuitGuard* guard) {
  // A second request while the page is still saving or asking changes nothing:
  // the window never goes while a save runs.
  if (guard->asking) return;
  guard->asking = true;
  webkit_web_view_call_async_javascript_function(guard->view, kAskPage, -1, nullptr, nullptr, nullptr, nullptr,
                                                 on_page_answer, guard);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  ask_page(static_cast<QuitGuard*>(data));
  return TRUE;  // the page decides
}

gboolean on_quit_signal(gpointer data) {
  ask_page(static_cast<QuitGuard*>(data));
  return G_SOURCE_CONTINUE;
}

}  // namespace

void QuitGuard::install() {
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) sources.push_back(g_unix_signal_add(signal_number, on_quit_signal, this));
}

QuitGuard::~QuitGuard() {
  for (const guint source : sources) g_source_remove(source);
}

}  // namespace nuv::gtk
