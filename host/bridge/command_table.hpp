#pragma once
// A table of named calls. Every call the page can make, a command or one of the
// shell's own services, is an entry here: its arguments are decoded by key with
// ArgReader before anything runs, and its answer or error text goes back
// through one reply. The two tables (commands, shell calls) share this shape.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "args.hpp"
#include "outcome.hpp"
#include "result.hpp"

namespace nuv {

inline Answer to_answer(Unit) { return Json(nullptr); }
inline Answer to_answer(Bytes bytes) { return bytes; }
inline Answer to_answer(std::string text) { return Json(std::move(text)); }
inline Answer to_answer(std::uint64_t number) { return Json(number); }
inline Answer to_answer(bool flag) { return Json(flag); }
inline Answer to_answer(std::vector<std::string> texts) { return Json(std::move(texts)); }
inline Answer to_answer(Json json) { return json; }

template <class T>
Outcome to_outcome(Result<T> result) {
  if (!result) return Failure{Failure::Kind::Command, result.error()};
  return to_answer(std::move(result).value());
}

enum class Runs {
  Synchronously,   // on the caller's thread, answered before the call returns
  Asynchronously,  // as a task on the shell's runtime
};

class CommandTable {
 public:
  struct Entry {
    std::string_view name;
    // Decodes the arguments and runs the call; every path ends in exactly one reply.
    std::function<void(const Json& args, const Reply& reply, TaskRunner& runner)> handle;
  };

  explicit CommandTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  /**
   * Finds `name` (compared exactly) and runs it. Answers false, without
   * replying, for a name that is not in the table.
   */
  bool dispatch(std::string_view name, const Json& args, const Reply& reply, TaskRunner& runner) const;

  bool contains(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
};

/** An entry whose `run(decoded)` answers a Result, synchronously or as a task on the runtime. */
template <class Decode, class Run>
CommandTable::Entry command(std::string_view name, Runs runs, Decode decode, Run run) {
  return {name, [name, runs, decode, run](const Json& json, const Reply& reply, TaskRunner& runner) {
            ArgReader reader(name, json);
            auto args = decode(reader);
            if (reader.error()) return reply(Failure{Failure::Kind::Arguments, *reader.error()});
            auto task = [run, args = std::move(args)] { return to_outcome(run(args)); };
            if (runs == Runs::Asynchronously) return runner.spawn(std::move(task), reply);
            reply(task());
          }};
}

/** An entry whose `run(decoded, reply)` answers later, on the caller's thread. */
template <class Decode, class Run>
CommandTable::Entry command_answering_later(std::string_view name, Decode decode, Run run) {
  return {name, [name, decode, run](const Json& json, const Reply& reply, TaskRunner&) {
            ArgReader reader(name, json);
            auto args = decode(reader);
            if (reader.error()) return reply(Failure{Failure::Kind::Arguments, *reader.error()});
            run(args, reply);
          }};
}

}  // namespace nuv
