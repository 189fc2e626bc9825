#pragma once
// UTF-8 checks for names read from the disk, which may hold any bytes.
#include <string>
#include <string_view>

namespace nuv {

bool is_valid_utf8(std::string_view bytes);

/** The text with every ill-formed sequence replaced by U+FFFD, one per maximal ill-formed subpart. */
std::string lossy_utf8(std::string_view bytes);

}  // namespace nuv
