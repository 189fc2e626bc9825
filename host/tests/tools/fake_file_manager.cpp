// Test tool: a stand-in for the desktop's file manager on a private session
// bus. The bus starts it on demand (D-Bus activation), like a real file manager
// that is not running yet; it writes the URIs of each ShowItems call to the log
// file named on its command line and ends after the first call.
#include <gio/gio.h>

#include <cstdio>

namespace {

const char* kInterface =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startup_id' direction='in'/></method>"
    "</interface></node>";

const char* log_path = nullptr;
GMainLoop* loop = nullptr;

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "ShowItems") == 0) {
    GVariantIter* uris = nullptr;
    const gchar* startup = nullptr;
    g_variant_get(parameters, "(as&s)", &uris, &startup);
    if (FILE* log = std::fopen(log_path, "a")) {
      const gchar* uri = nullptr;
      while (g_variant_iter_next(uris, "&s", &uri)) std::fprintf(log, "%s\n", uri);
      std::fclose(log);
    }
    g_variant_iter_free(uris);
  }
  GDBusConnection* connection = g_dbus_method_invocation_get_connection(invocation);
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // The answer must be on its way before the process ends.
  g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  g_main_loop_quit(loop);
}

void on_bus(GDBusConnection* connection, const gchar*, gpointer) {
  static const GDBusInterfaceVTable table = {on_call, nullptr, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1", node->interfaces[0], &table, nullptr,
                                    nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  log_path = argv[1];
  loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, nullptr,
                 [](GDBusConnection*, const gchar*, gpointer) { g_main_loop_quit(loop); }, nullptr, nullptr);
  g_main_loop_run(loop);
  return 0;
}
