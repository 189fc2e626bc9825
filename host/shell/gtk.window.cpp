// The window `main`: one GtkWindow holding the web view that shows the
// embedded page, plus the automation hook for WebDriver.
#include <filesystem>
#include <iostream>

#include "app/test_seam.hpp"
#include "bridge/dispatcher.hpp"
#include "glib_task_runner.hpp"
#include "gtk.internal.hpp"
#include "platform/directories.hpp"
#include "platform/engine_environment.hpp"
#include "platform/random_token.hpp"
#include "platform/tunables.hpp"
#include "shell.hpp"

namespace nuv {
namespace gtk {
namespace {

struct Window {
  const AppContext& context;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // WebDriver drives the one window there is; it never opens another.
  return static_cast<Window*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const AppContext& context = static_cast<Window*>(data)->context;
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, context.config.product_name.c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(context.version.major),
                                      static_cast<guint64>(context.version.minor),
                                      static_cast<guint64>(context.version.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

void on_view_close(WebKitWebView*, gpointer data) {
  // WebDriver ends its session by closing the view: the app goes with it.
  auto* window = static_cast<Window*>(data);
  if (window->window != nullptr) gtk_widget_destroy(window->window);
}

WebKitSettings* make_settings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  if (g_getenv("NUV_CONSOLE") != nullptr) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  return settings;
}

}  // namespace
}  // namespace gtk

namespace {

/** Whether the machine has a GPU the web view could paint with. */
bool has_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

/** Has the web process take its memory from the C library rather than from
 *  WebKit's own allocator, which hands freed pages back to the kernel soon
 *  after: an export draws and encodes pages of tens of megabytes each, and
 *  the web process faulted 1.7 GB in page by page, about 4 s of kernel time
 *  in a 15 s capture of 30 pages. Blocks of 2 MB or more are mapped in huge
 *  pages where the kernel offers them on request, and unmapped when freed,
 *  so the memory a picture held does not linger in the heap (with the
 *  library's moving threshold the board of 200 frames held 40 MB more).
 *  Read by the web process as it starts; values already in the environment
 *  are kept, and programs started for the user get theirs back. */
void allocate_for_large_pictures() {
  if (g_getenv("Malloc") == nullptr) set_for_engine("Malloc", "1");
  const char* tunables = g_getenv("GLIBC_TUNABLES");
  set_for_engine("GLIBC_TUNABLES", with_tunables(tunables ? tunables : "", {"glibc.malloc.hugetlb=1", "glibc.malloc.mmap_threshold=2097152"}));
}

}  // namespace

Status run_shell(const AppContext& context, const ShellLaunch& launch) {
  using namespace gtk;
  // The window's class names the desktop entry, so the task bar groups it there.
  g_set_prgname(context.config.identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open a display for the window");
  const WindowConfig& config = context.config.window;
  bool handed_over = false;
  GPtr<GtkApplication> app(claim_application(context.config, launch, handed_over));
  if (handed_over) return ok();
  if (!app) return fail("cannot register the application " + context.config.identifier);

  Window window{context};
  window.window = gtk_application_window_new(app.get());
  set_window_icons(GTK_WINDOW(window.window), context.config.identifier);
  gtk_window_set_title(GTK_WINDOW(window.window), config.title.c_str());
  gtk_window_set_role(GTK_WINDOW(window.window), config.label.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window.window), config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window.window), nullptr, &hints, GDK_HINT_MIN_SIZE);

  // Services, in start-up order: dialogs, the opener, then the bridge. The
  // launch seam swaps the first two for ones that answer from a file.
  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<Opener> opener;
  if (launch.dialog_answers) {
    dialogs = std::make_unique<ScriptedDialogs>(*launch.dialog_answers);
    opener = make_recording_opener(*launch.dialog_answers);
  } else {
    dialogs = std::make_unique<GtkDialogs>(GTK_WINDOW(window.window));
    opener = make_desktop_opener();
  }
  GtkDesktop desktop(context.config.identifier);
  const CommandTable commands = command_table(*opener);
  const CommandTable shell = shell_calls(ShellServices{*dialogs, desktop, *opener});
  GlibTaskRunner runner;
  const Router router(commands, shell, runner);
  const Bridge bridge{random_token(), router};

  // Local storage (settings, recent projects, the last folder) must survive a
  // restart: keep the web view's data in the app's own data folder.
  const std::string data_dir = standard_directory(14, context.config.identifier).value();
  const std::string cache_dir = standard_directory(16, context.config.identifier).value();
  const std::string web_data = data_dir + "/webkit";
  const std::string web_cache = cache_dir + "/webkit";
  GPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", web_data.c_str(), "base-cache-directory", web_cache.c_str(), nullptr));
  // Without a GPU (no render node: GL is the software rasteriser) the web
  // process paints its layer tiles on the CPU. Painted through software GL,
  // each tile also lives in the driver's texture and drawing caches as plain
  // memory, which with the sample open added about a fifth to everything the
  // web view holds and grew with every frame on the board. A machine with a
  // GPU keeps the engine's own choice. Set before the first web process
  // starts, which inherits it; a value already in the environment wins.
  if (!has_render_node() && g_getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING") == nullptr) set_for_engine("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1");
  allocate_for_large_pictures();
  GPtr<WebKitWebContext> web_context(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  register_scheme(web_context.get(), bridge);
  // The web process's module for large byte answers, built or installed beside
  // the executable. Without it the bridge carries everything through the scheme.
  if (const auto folder = executable_folder(); !folder.empty()) {
    const auto modules = folder / "web-process";
    std::error_code error;
    if (std::filesystem::exists(modules / "libnuv-web-process.so", error))
      webkit_web_context_set_web_extensions_directory(web_context.get(), modules.c_str());
  }
  // One page that never navigates away, with its files in memory already: the
  // browser-sized caches for decoded resources and back-forward pages would
  // only hold copies of pictures the page no longer shows.
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (launch.automation) {
    webkit_web_context_set_automation_allowed(web_context.get(), TRUE);
    g_signal_connect(web_context.get(), "automation-started", G_CALLBACK(on_automation_started), &window);
  }

  GPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  const std::string origin_pattern = std::string(kOrigin) + "/*";
  const char* allow[] = {origin_pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(bridge_script(bridge.token).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  webkit_user_script_unref(script);

  GPtr<WebKitSettings> settings(make_settings());
  window.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(),
                                             "user-content-manager", content.get(), "settings", settings.get(),
                                             "is-controlled-by-automation", launch.automation ? TRUE : FALSE, nullptr));
  guard_navigation(window.view, *opener);
  desktop.watch_drops(window.view);
  g_signal_connect(window.view, "close", G_CALLBACK(on_view_close), &window);
  if (launch.open_path) desktop.request_open(*launch.open_path);
  forward_open_requests(app.get(), GTK_WINDOW(window.window), window.view, desktop);

  QuitGuard quit_guard{window.window, window.view};
  quit_guard.install();

  gtk_container_add(GTK_CONTAINER(window.window), GTK_WIDGET(window.view));
  const std::string start = std::string(kOrigin) + config.url;
  webkit_web_view_load_uri(window.view, start.c_str());
  gtk_widget_show_all(window.window);
  gtk_widget_grab_focus(GTK_WIDGET(window.view));

  // Runs until the window closes.
  g_application_run(G_APPLICATION(app.get()), 0, nullptr);
  window.window = nullptr;
  quit_guard.window = nullptr;
  return ok();
}

}  // namespace nuv
