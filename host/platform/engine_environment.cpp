/*
 * Keeps a record of what each variable held before it was first overwritten, and rebuilds an
 * environment from that record. set_for_engine fills one process-wide map under a mutex, and
 * user_values hands out a copy of it. with_user_values works on its arguments alone, so
 * user_environment passes it both the current entries and that copy.
 */
#include "platform/engine_environment.hpp"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

extern char** environ;

namespace nuv {

namespace {

std::mutex& guard() {
  static std::mutex mutex;
  return mutex;
}

UserValues& remembered() {
  static UserValues values;
  return values;
}

}  // namespace

void set_for_engine(const std::string& name, const std::string& value) {
  const std::lock_guard lock(guard());
  // Only the first change is recorded; a later call would find the engine's own value and store it
  // as the user's.
  if (!remembered().contains(name)) {
    const char* had = std::getenv(name.c_str());
    remembered().emplace(name, had ? std::optional<std::string>(had) : std::nullopt);
  }
  ::setenv(name.c_str(), value.c_str(), 1);
}

UserValues user_values() {
  const std::lock_guard lock(guard());
  return remembered();
}

std::vector<std::string> with_user_values(const std::vector<std::string>& environment, const UserValues& values) {
  std::vector<std::string> result;
  result.reserve(environment.size() + values.size());
  std::set<std::string_view> placed;
  for (const std::string& entry : environment) {
    const auto user = values.find(std::string_view(entry).substr(0, entry.find('=')));
    if (user == values.end()) {
      result.push_back(entry);
    } else if (user->second && placed.insert(user->first).second) {
      // With A recorded as "1" and B as unset, "A=2", "B=3", "C=4" becomes "A=1", "C=4"; a
      // repeated A is dropped.
      result.push_back(user->first + "=" + *user->second);
    }
  }
  // A value the user had that is no longer in the environment at all.
  for (const auto& [name, value] : values) {
    if (value && !placed.contains(name)) result.push_back(name + "=" + *value);
  }
  return result;
}

std::vector<std::string> user_environment() {
  std::vector<std::string> current;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) current.emplace_back(*entry);
  return with_user_values(current, user_values());
}

}  // namespace nuv
