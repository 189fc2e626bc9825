/*
 * Turns base64 text into bytes four symbols at a time and stops at the first thing that breaks the
 * rules. A table built at compile time maps each character to its six-bit value or to a marker, so
 * one lookup both decodes and checks. Each group gathers its values in one integer, and the number
 * of symbols before the padding decides how many bytes come out.
 */
#include "base64.hpp"

#include <array>
#include <string>

namespace nuv {
namespace {

// Real values end at 63, so this cannot be one. "=" keeps it too, which makes padding before the
// final group an invalid symbol.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr auto kDecode = make_decode_table();

Error at(const char* what, std::size_t offset) {
  return fail(std::string(what) + " at offset " + std::to_string(offset));
}

Error invalid_symbol(std::string_view text, std::size_t offset) {
  return at(("invalid symbol " + std::to_string(static_cast<unsigned char>(text[offset]))).c_str(), offset);
}

}  // namespace

Result<Bytes> decode_base64(std::string_view text) {
  // Empty text passes and gives no bytes. Past this check, every group has its four characters.
  if (text.size() % 4 != 0) {
    return fail("invalid length " + std::to_string(text.size()) + ", not a multiple of 4");
  }
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  const std::size_t last_group = text.empty() ? 0 : text.size() - 4;

  for (std::size_t group = 0; group < text.size(); group += 4) {
    std::uint32_t bits = 0;
    std::size_t symbols = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t offset = group + k;
      const char c = text[offset];
      if (c == '=' && group == last_group) {
        // Padding only fills the last one or two places of the final group.
        const bool fills_to_end = k == 3 || (k == 2 && text[offset + 1] == '=');
        if (!fills_to_end) return at("invalid padding", offset);
        break;
      }
      const std::uint8_t value = kDecode[static_cast<unsigned char>(c)];
      if (value == kInvalid) return invalid_symbol(text, offset);
      bits = bits << 6 | value;
      ++symbols;
    }
    // "TWE=" holds 19, 22 and 4, so bits is 79236: shifted by 10 it gives 77, by 2 and cut to a
    // byte 97, which is "Ma".
    switch (symbols) {
      case 4:
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
        out.push_back(static_cast<std::uint8_t>(bits));
        break;
      case 3:
        // Bits beyond the last whole byte must be zero, or two texts would give the same bytes.
        if ((bits & 0x03) != 0) return at("invalid trailing bits", group + 2);
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
        break;
      default:  // two symbols, then "=="
        // "TQ==" leaves four zero bits and gives 77; "TR==" would give the same byte and is
        // refused.
        if ((bits & 0x0F) != 0) return at("invalid trailing bits", group + 1);
        out.push_back(static_cast<std::uint8_t>(bits >> 4));
        break;
    }
  }
  return out;
}

}  // namespace nuv
