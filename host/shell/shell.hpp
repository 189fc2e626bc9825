#pragma once
// The window shell, behind the few functions start-up needs. The GTK/WebKit
// implementation lives in gtk.*.cpp; a macOS or Windows shell implements the
// same entry and reuses the dispatcher, the services routing and the commands.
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

/**
 * Tests only (`--serve-bridge-for-tests ORIGIN`): serves the real dispatcher
 * over HTTP on 127.0.0.1 to a test page of ORIGIN, so page flows that the
 * window cannot enter (tablet mode) run against the real commands. Prints
 * {"url":…,"token":…} on standard output and runs until killed.
 */
Status serve_bridge_for_tests(const AppContext& context, const std::string& origin, const ShellLaunch& launch);

}  // namespace nuv
