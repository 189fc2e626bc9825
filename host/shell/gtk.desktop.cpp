// Standard directories and the files of a drop.
#include <chrono>

#include "gtk.internal.hpp"
#include "platform/directories.hpp"

namespace nuv::gtk {
namespace {

void on_drag_data_received(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint,
                           gpointer user_data) {
  g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
  if (uris == nullptr) return;
  std::vector<DroppedFile> files;
  for (char** uri = uris; *uri != nullptr; ++uri) {
    g_autofree char* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path == nullptr) continue;  // only local files can be read back
    g_autofree char* name = g_path_get_basename(path);
    g_autofree char* display = g_filename_display_name(name);
    gboolean uncertain = FALSE;
    g_autofree char* content_type = g_content_type_guess(path, nullptr, 0, &uncertain);
    g_autofree char* mime = content_type != nullptr ? g_content_type_get_mime_type(content_type) : nullptr;
    std::string type = mime != nullptr && !uncertain ? mime : "";
    if (type == "application/octet-stream") type.clear();
    files.push_back({path, display, type});
  }
  static_cast<GtkDesktop*>(user_data)->remember_drop(std::move(files));
}

}  // namespace

Result<std::string> GtkDesktop::directory(int code) { return standard_directory(code, identifier_); }

void GtkDesktop::remember_drop(std::vector<DroppedFile> files) { dropped_ = std::move(files); }

std::vector<DroppedFile> GtkDesktop::take_dropped_files() { return std::exchange(dropped_, {}); }

std::vector<std::string> GtkDesktop::take_open_requests() { return std::exchange(open_requests_, {}); }

void GtkDesktop::watch_drops(WebKitWebView* view) {
  // Connected before WebKit's own handler runs, so the URIs are ours before the
  // page's drop event is dispatched.
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), this);
}

}  // namespace nuv::gtk
