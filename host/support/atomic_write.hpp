#pragma once
// Replacing a file so that a crash, a full disk or a kill at any moment leaves
// either the old content or the new one, never a mixture or a truncated file.
#include <filesystem>
#include <string_view>

#include "../result.hpp"

namespace nuv {

enum class Existing {
  replace,  ///< an existing file is replaced
  keep,     ///< an existing file is left alone and the write fails with EEXIST
};

enum class WhenFolderRefuses {
  fail,      ///< the write fails with the folder's reason
  in_place,  ///< an existing, writable file is rewritten where it is
};

/**
 * Writes `data` to a hidden temporary file beside `target`, flushes it to the
 * disk and renames it over `target`. An existing file keeps its permission
 * bits; a link is followed so the file it points to is the one replaced. On
 * failure nothing is left behind and `target` is untouched. Answers 0 or the
 * errno value of the failed step.
 *
 * Temporary files of earlier writes to the same name that were cut short (the
 * process killed) are removed once they are old enough that no write can still
 * be using them.
 *
 * With `WhenFolderRefuses::in_place`, a folder that does not allow the
 * temporary file (a shared folder where only the document is writable) does
 * not stop the write: the existing file is rewritten in place. That write is
 * no longer atomic, but it is what the folder's owner allowed.
 */
int write_atomically(const std::filesystem::path& target, std::string_view data, Existing existing = Existing::replace,
                     WhenFolderRefuses refused = WhenFolderRefuses::fail);

}  // namespace nuv
