#pragma once
// Pieces of the GTK shell shared between its files; nothing outside host/shell
// includes this.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/config.hpp"
#include "app/shell_services.hpp"
#include "bridge/router.hpp"
#include "platform/gobject_ptr.hpp"
#include "shell.hpp"

namespace nuv::gtk {

inline constexpr const char* kScheme = "nuv";
inline constexpr const char* kOrigin = "nuv://app";

class GtkDialogs final : public Dialogs {
 public:
  explicit GtkDialogs(GtkWindow* parent) : parent_(parent) {}
  void ask(const DialogRequest& request, DialogAnswer done) override;

 private:
  GtkWindow* parent_;
};

class GtkDesktop final : public Desktop {
 public:
  explicit GtkDesktop(std::string identifier) : identifier_(std::move(identifier)) {}
  Result<std::string> directory(int code) override;
  std::vector<DroppedFile> take_dropped_files() override;
  std::vector<std::string> take_open_requests() override;

  /** Watches the view's drags: WebKit no longer passes dropped files to the page. */
  void watch_drops(WebKitWebView* view);
  void remember_drop(std::vector<DroppedFile> files);
  void request_open(std::string path) { open_requests_.push_back(std::move(path)); }

 private:
  std::string identifier_;
  std::vector<DroppedFile> dropped_;
  std::vector<std::string> open_requests_;
};

/** The bridge as the scheme sees it: the secret only the app's own top frame knows, and the router. */
struct Bridge {
  std::string token;
  const Router& router;
};

void register_scheme(WebKitWebContext* context, const Bridge& bridge);

/**
 * The application object behind the one window per user: a second start hands
 * its file to the running instance and answers nullptr (nothing more to do).
 * Test runs (`--automation`, `--dialog-answers`) never join a producer's window.
 */
GtkApplication* claim_application(const AppConfig& config, const ShellLaunch& launch, bool& handed_over);
/** Queues the files of a later start for the page and brings the window forward. */
void forward_open_requests(GtkApplication* app, GtkWindow* window, WebKitWebView* view, GtkDesktop& desktop);
/** The mark compiled into the executable, as the window's _NET_WM_ICON. */
void set_window_icons(GtkWindow* window, const std::string& identifier);

/** Routes closing the window and the desktop's quit signals through the page,
 *  which saves first and may keep the window open. */
struct QuitGuard {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool asking = false;
  std::vector<guint> sources;

  void install();
  ~QuitGuard();
};
std::string bridge_script(const std::string& token);
void guard_navigation(WebKitWebView* view, Opener& opener);

}  // namespace nuv::gtk
