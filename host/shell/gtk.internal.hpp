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
#include "platform/gobject_ptr.hpp"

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

  /** Watches the view's drags: WebKit no longer passes dropped files to the page. */
  void watch_drops(WebKitWebView* view);
  void remember_drop(std::vector<DroppedFile> files);

 private:
  std::string identifier_;
  std::vector<DroppedFile> dropped_;
};

/** State of the bridge: the secret only the app's own top frame knows. */
struct Bridge {
  std::string token;
  ShellServices services;
};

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

void register_scheme(WebKitWebContext* context, Bridge& bridge);
std::string bridge_script(const std::string& token);
void guard_navigation(WebKitWebView* view);

}  // namespace nuv::gtk
