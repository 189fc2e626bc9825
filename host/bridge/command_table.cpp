/*
 * Walks the entries in table order for each lookup and stops at the first match, so a repeated
 * name would reach only its first entry.
 */
#include "command_table.hpp"

namespace nuv {

bool CommandTable::dispatch(std::string_view name, const Json& args, const Reply& reply, TaskRunner& runner) const {
  for (const Entry& entry : entries_) {
    if (entry.name != name) continue;
    entry.handle(args, reply, runner);
    return true;
  }
  return false;
}

bool CommandTable::contains(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.name == name) return true;
  return false;
}

}  // namespace nuv
