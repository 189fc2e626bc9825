#pragma once
// How files and addresses are handed to other applications. Commands call this
// interface; the platform's implementation is installed at start-up, and tests
// install a recording one so nothing is ever launched from a test run.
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

Opener& opener();
void set_opener(std::unique_ptr<Opener> replacement);

}  // namespace nuv
