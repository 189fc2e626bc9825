#pragma once
// What a call ends in: an answer (JSON or raw bytes) or a failure with the text
// the page will show. Shell-independent.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "support/bytes.hpp"

namespace nuv {

/** JSON with its keys kept in insertion order: ProjectEntry keys have a fixed order. */
using Json = nlohmann::ordered_json;

/** A successful answer: JSON for most commands, raw bytes for the byte-answering ones. */
using Answer = std::variant<Json, Bytes>;

struct Failure {
  enum class Kind {
    Command,    // the call ran and failed: its own error text
    Arguments,  // rejected before running: a missing or mistyped argument
  };
  Kind kind = Kind::Command;
  std::string text;
};

using Outcome = std::variant<Answer, Failure>;
using Reply = std::function<void(Outcome)>;

/** Where the asynchronous command runs; the shell provides its own runtime. */
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  /** Runs `task` off the caller's path and hands its outcome to `done` on the caller's thread. */
  virtual void spawn(std::function<Outcome()> task, Reply done) = 0;
};

/** Runs the task at once on the calling thread (the command line has no event loop). */
class InlineTaskRunner final : public TaskRunner {
 public:
  void spawn(std::function<Outcome()> task, Reply done) override { done(task()); }
};

}  // namespace nuv
