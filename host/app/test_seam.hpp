#pragma once
// Launch-time test seam (`--dialog-answers FILE`). Native dialogs are answered
// from FILE, one JSON value per line in order (a path string, or null for
// Cancel), and every dialog and opener request is appended to FILE.log as one
// JSON line, so tests can drive the real window without a person or a desktop.
// Only a command-line flag turns it on; nothing the page does can.
#include <memory>
#include <string>

#include "platform/opener.hpp"
#include "shell_services.hpp"

namespace nuv {

class SeamLog {
 public:
  explicit SeamLog(std::string path) : path_(std::move(path)) {}
  void write(const Json& record) const;

 private:
  std::string path_;
};

class ScriptedDialogs final : public Dialogs {
 public:
  explicit ScriptedDialogs(std::string answers_path);
  void ask(const DialogRequest& request, DialogAnswer done) override;

 private:
  std::string answers_path_;
  SeamLog log_;
  std::size_t asked_ = 0;
};

/** Records open and reveal requests instead of launching anything. */
std::unique_ptr<Opener> make_recording_opener(const std::string& answers_path);

}  // namespace nuv
