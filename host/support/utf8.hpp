#pragma once
// UTF-8 checks for names read from the disk, which may hold any bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace nuv {

bool is_valid_utf8(std::string_view bytes);

/** Length of the well-formed sequence starting at `at` (1 to 4), or 0 when it is ill-formed or cut short. */
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at);

/** The text with every ill-formed sequence replaced by U+FFFD, one per maximal ill-formed subpart. */
std::string lossy_utf8(std::string_view bytes);

}  // namespace nuv
