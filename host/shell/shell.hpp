#pragma once
// The window shell, behind the few functions start-up needs. The GTK/WebKit
// implementation lives in gtk.*.cpp; a macOS or Windows shell implements the
// same entry and reuses the router, the command tables and the commands.
#include <optional>
#include <string>

#include "app/config.hpp"
#include "result.hpp"

namespace nuv {

struct ShellLaunch {
  /** Let WebDriver drive the window (`--automation`). */
  bool automation = false;
  /** Answer native dialogs from this file (`--dialog-answers FILE`, tests only). */
  std::optional<std::string> dialog_answers;
  /** A project named on the command line, checked by `project_to_open`. */
  std::optional<std::string> open_path;
};

/** Opens the window `main` and runs the event loop until the user quits. */
Status run_shell(const AppContext& context, const ShellLaunch& launch);

}  // namespace nuv
