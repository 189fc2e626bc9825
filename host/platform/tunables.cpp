#include "platform/tunables.hpp"

namespace nuv {

namespace {

/** Whether the setting names `name`: a whole name before its '=', so that
 *  "glibc.malloc.hugetlb" is not found in "glibc.malloc.hugetlbx=1". */
bool names(std::string_view setting, std::string_view name) {
  while (!setting.empty()) {
    const auto end = setting.find(':');
    const std::string_view item = setting.substr(0, end);
    if (item.substr(0, item.find('=')) == name) return true;
    if (end == std::string_view::npos) break;
    setting.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::string with_tunables(std::string_view existing, std::initializer_list<std::string_view> wanted) {
  std::string result(existing);
  for (const std::string_view tunable : wanted) {
    if (names(existing, tunable.substr(0, tunable.find('=')))) continue;
    if (!result.empty()) result += ':';
    result += tunable;
  }
  return result;
}

}  // namespace nuv
