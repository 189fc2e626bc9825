#pragma once
// Finding a project document's title for the project list without building the
// document in memory: one pass over the text that checks it is well-formed JSON
// and picks out `meta.title` on the way.
#include <optional>
#include <string>
#include <string_view>

namespace nuv {

struct TitleScan {
  /** The whole text is one well-formed JSON value in UTF-8 (a leading byte order mark is allowed). */
  bool valid = false;
  /** The string at `meta.title` when `valid`; a later duplicate key wins, as when the document is parsed. */
  std::optional<std::string> title;
};

TitleScan scan_project_title(std::string_view text);

}  // namespace nuv
