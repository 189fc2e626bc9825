#pragma once
// The shell's own calls that the page reaches beside the commands: native
// dialogs, opening addresses, standard directories and the files of a drop.
// They form a command table of their own, decoded like every command; each
// platform shell supplies the pieces (dialogs, desktop, opener).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_table.hpp"
#include "platform/opener.hpp"
#include "result.hpp"

namespace nuv {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct DialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;
  std::vector<DialogFilter> filters;
  std::optional<std::string> default_path;
  bool directory = false;
};

using DialogAnswer = std::function<void(std::optional<std::string>)>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  /** Shows the dialog; `done` receives the chosen path, or nothing when cancelled. */
  virtual void ask(const DialogRequest& request, DialogAnswer done) = 0;
};

struct DroppedFile {
  std::string path;
  std::string name;
  std::string type;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  /** Resolves one of the page's directory codes (14 data, 16 cache, 6 documents). */
  virtual Result<std::string> directory(int code) = 0;
  /** The files of the latest drop onto the window; each drop is handed out once. */
  virtual std::vector<DroppedFile> take_dropped_files() = 0;
  /** Projects handed to the app from outside (command line, a second start,
   *  a double-click on a .nuv), oldest first; each is handed out once. */
  virtual std::vector<std::string> take_open_requests() { return {}; }
};

struct ShellServices {
  Dialogs& dialogs;
  Desktop& desktop;
  Opener& opener;
};

/** dialog_open, dialog_save, open_url, resolve_dir and drop_files, served by `services`. */
CommandTable shell_calls(ShellServices services);

/** Addresses the page may hand to the system browser: http, https and mailto. */
bool is_external_address(std::string_view url);

DialogRequest dialog_request_from(DialogRequest::Kind kind, const Json& options);

}  // namespace nuv
