// One NUV per user: the GtkApplication that owns the window, hands a second
// start's file to the running instance, and gives the window its icon.
#include <iostream>

#include "app/open_argument.hpp"
#include "gtk.internal.hpp"

namespace nuv::gtk {
namespace {

struct OpenTarget {
  GtkWindow* window;
  WebKitWebView* view;
  GtkDesktop* desktop;
};

void on_open(GApplication*, GFile** files, gint count, gchar*, gpointer data) {
  auto* target = static_cast<OpenTarget*>(data);
  bool queued = false;
  for (gint i = 0; i < count; ++i) {
    g_autofree char* path = g_file_get_path(files[i]);
    if (path == nullptr) continue;  // only local files can be opened
    // Whoever sent it over the session bus, the window opens only what a
    // producer could have named on the command line.
    auto checked = project_to_open(path);
    if (!checked) {
      std::cerr << checked.error() << "\n";
      continue;
    }
    target->desktop->request_open(*checked);
    queued = true;
  }
  if (queued) {
    // The page takes the queue through the bridge; while it is still loading
    // nothing listens, and it takes the queue at start-up instead.
    webkit_web_view_evaluate_javascript(target->view, "window.dispatchEvent(new Event('nuv:open-requested'))", -1,
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  gtk_window_present(target->window);
}

void on_activate(GApplication*, gpointer data) { gtk_window_present(static_cast<OpenTarget*>(data)->window); }

void free_target(gpointer data, GClosure*) { delete static_cast<OpenTarget*>(data); }

}  // namespace

GtkApplication* claim_application(const AppConfig& config, const ShellLaunch& launch, bool& handed_over) {
  handed_over = false;
  auto flags = G_APPLICATION_HANDLES_OPEN;
  if (launch.automation || launch.dialog_answers) flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
  GtkApplication* app = gtk_application_new(config.identifier.c_str(), flags);
  GError* raw = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &raw)) {
    GErrorPtr error(raw);
    std::cerr << "NUV runs without single-instance support: " << (error ? error->message : "unknown error") << "\n";
    g_object_unref(app);
    app = gtk_application_new(config.identifier.c_str(), GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE));
    if (!g_application_register(G_APPLICATION(app), nullptr, nullptr)) {
      g_object_unref(app);
      return nullptr;
    }
  }
  if (!g_application_get_is_remote(G_APPLICATION(app))) return app;

  // Another NUV already runs for this user: it opens the file, or comes forward.
  if (launch.open_path) {
    GPtr<GFile> file(g_file_new_for_path(launch.open_path->c_str()));
    GFile* files[] = {file.get()};
    g_application_open(G_APPLICATION(app), files, 1, "");
  } else {
    g_application_activate(G_APPLICATION(app));
  }
  // The hand-over is an unanswered bus message: make sure it left.
  if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(app)))
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  g_object_unref(app);
  handed_over = true;
  return nullptr;
}

void forward_open_requests(GtkApplication* app, GtkWindow* window, WebKitWebView* view, GtkDesktop& desktop) {
  auto* target = new OpenTarget{window, view, &desktop};
  g_signal_connect_data(app, "open", G_CALLBACK(on_open), target, free_target, GConnectFlags(0));
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), target);
}

void set_window_icons(GtkWindow* window, const std::string& identifier) {
  // Up to 128 px: GDK leaves a 256 px icon out of _NET_WM_ICON anyway, and
  // larger renderings come from the icon theme by the desktop entry's name.
  GList* icons = nullptr;
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128"}) {
    const std::string path = std::string(NUV_WINDOW_ICON_RESOURCE) + "/" + size + "/" + identifier + ".png";
    if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) icons = g_list_append(icons, pixbuf);
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace nuv::gtk
