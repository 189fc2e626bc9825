#include <gio/gio.h>

#include <filesystem>

#include "engine_environment.hpp"
#include "gobject_ptr.hpp"
#include "opener.hpp"

namespace nuv {
namespace {

// The file manager may not be running yet: the bus starts it on demand, which
// takes a few seconds on a cold desktop. Past this, the folder is shown instead.
constexpr int kRevealTimeoutMs = 8000;

std::string uri_of(const std::string& target) {
  // Addresses pass through unchanged; paths become file URIs so that names with
  // spaces or non-ASCII letters survive.
  g_autofree char* scheme = g_uri_parse_scheme(target.c_str());
  if (scheme != nullptr) return target;
  GPtr<GFile> file(g_file_new_for_path(target.c_str()));
  g_autofree char* uri = g_file_get_uri(file.get());
  return uri;
}

Status launch_default(const std::string& uri) {
  // The application starts with the user's environment, not the one the
  // window set up for the engine.
  GPtr<GAppLaunchContext> context(g_app_launch_context_new());
  for (const auto& [name, value] : user_values()) {
    if (value) {
      g_app_launch_context_setenv(context.get(), name.c_str(), value->c_str());
    } else {
      g_app_launch_context_unsetenv(context.get(), name.c_str());
    }
  }
  GError* raw = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), context.get(), &raw)) {
    GErrorPtr error(raw);
    return fail(error ? error->message : "unknown error");
  }
  return ok();
}

class DesktopOpener final : public Opener {
 public:
  Status open(const std::string& target) override { return launch_default(uri_of(target)); }

  Status reveal(const std::string& path) override {
    const std::string uri = uri_of(path);
    GError* raw = nullptr;
    GPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    GErrorPtr bus_error(raw);
    if (bus) {
      const char* uris[] = {uri.c_str(), nullptr};
      raw = nullptr;
      GVariantPtr answer(g_dbus_connection_call_sync(
          bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
          "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
          G_DBUS_CALL_FLAGS_NONE, kRevealTimeoutMs, nullptr, &raw));
      GErrorPtr call_error(raw);
      if (answer) return ok();
    }
    // No file manager speaks FileManager1 here: show the folder that holds it.
    const auto parent = std::filesystem::path(path).parent_path();
    return launch_default(uri_of(parent.empty() ? std::string(".") : parent.string()));
  }
};

}  // namespace

std::unique_ptr<Opener> make_desktop_opener() { return std::make_unique<DesktopOpener>(); }

}  // namespace nuv
