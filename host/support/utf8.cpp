#include "utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace nuv {
namespace {

// Length of the well-formed sequence starting at `at`, or 0 when ill-formed.
// `*consumed` is set to the length of the maximal ill-formed subpart, so that a
// truncated sequence becomes one replacement character as browsers do.
std::size_t sequence_length(std::string_view s, std::size_t at, std::size_t* consumed) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  *consumed = 1;
  if (lead < 0x80) return 1;
  std::size_t need;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (at + k >= s.size()) return 0;
    const std::uint8_t b = byte(at + k);
    const bool fits = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!fits) return 0;
    *consumed = k + 1;
  }
  return need + 1;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at) {
  std::size_t consumed = 0;
  return sequence_length(bytes, at, &consumed);
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t at = 0, consumed = 0;
  while (at < bytes.size()) {
    const std::size_t n = sequence_length(bytes, at, &consumed);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0, consumed = 0;
  while (at < bytes.size()) {
    const std::size_t n = sequence_length(bytes, at, &consumed);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      at += consumed;
    } else {
      out.append(bytes.substr(at, n));
      at += n;
    }
  }
  return out;
}

}  // namespace nuv
