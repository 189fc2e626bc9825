#pragma once
// How files and addresses are handed to other applications. Start-up makes one
// and passes it to the commands and shell calls that need it, like the dialogs;
// tests pass a recording one, so nothing is ever launched from a test run.
#include <memory>
#include <string>

#include "../result.hpp"

namespace nuv {

class Opener {
 public:
  virtual ~Opener() = default;
  /** Opens a file, folder or URL in its default application, without waiting. Errors carry the bare reason. */
  virtual Status open(const std::string& target) = 0;
  /** Shows a file selected in the file manager, without waiting. Errors carry the bare reason. */
  virtual Status reveal(const std::string& path) = 0;
};

/** The desktop's own services: GIO's default applications and the FileManager1 D-Bus interface. */
std::unique_ptr<Opener> make_desktop_opener();

}  // namespace nuv
