/*
 * Replaces dialogs and the opener with versions that log each request and launch nothing. A dialog
 * request is logged first, then answered from the line of the answers file that matches its
 * position. Both classes append to the same log path, so one log shows their requests in order.
 */
#include "test_seam.hpp"

#include <fstream>

namespace nuv {

void SeamLog::write(const Json& record) const {
  std::ofstream out(path_, std::ios::app);
  // Paths may hold bytes that are not UTF-8; with the default handler dump would throw on them, so
  // they are replaced.
  out << record.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

ScriptedDialogs::ScriptedDialogs(std::string answers_path)
    : answers_path_(std::move(answers_path)), log_(answers_path_ + ".log") {}

void ScriptedDialogs::ask(const DialogRequest& request, DialogAnswer done) {
  Json filters = Json::array();
  for (const auto& filter : request.filters) filters.push_back(Json{{"name", filter.name}, {"extensions", filter.extensions}});
  log_.write(Json{{"kind", request.kind == DialogRequest::Kind::Open ? "open" : "save"},
                  {"title", request.title},
                  {"filters", filters},
                  {"defaultPath", request.default_path ? Json(*request.default_path) : Json(nullptr)},
                  {"directory", request.directory}});

  // The file is read again at every request, so a test may append answers
  // while the app runs.
  std::ifstream in(answers_path_);
  std::string line;
  std::size_t index = 0;
  std::optional<std::string> answer;
  while (std::getline(in, line)) {
    if (index++ != asked_) continue;
    const Json value = Json::parse(line, nullptr, false);
    // A null, an unparsable line or a missing line leaves the answer empty, which means Cancel.
    if (value.is_string()) answer = value.get<std::string>();
    break;
  }
  // Advanced before the callback, so a dialog requested from within `done` gets the next line.
  ++asked_;
  done(answer);
}

namespace {

class RecordingOpener final : public Opener {
 public:
  explicit RecordingOpener(const std::string& answers_path) : log_(answers_path + ".log") {}
  Status open(const std::string& target) override {
    log_.write(Json{{"kind", "open_with_default_app"}, {"target", target}});
    return ok();
  }
  Status reveal(const std::string& path) override {
    log_.write(Json{{"kind", "reveal"}, {"target", path}});
    return ok();
  }

 private:
  SeamLog log_;
};

}  // namespace

std::unique_ptr<Opener> make_recording_opener(const std::string& answers_path) {
  return std::make_unique<RecordingOpener>(answers_path);
}

}  // namespace nuv
