/*
 * Checks decode_base64 in three ways: fixed texts with known bytes, malformed texts with the exact
 * error they must give, and round trips through a separate encoder. The two tables feed
 * parameterised tests, which look at ok() before touching the value or the error. Together they
 * pin down a strict decoder that takes only the one canonical spelling of each byte sequence.
 */
#include "support/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuv {
namespace {

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// An encoder written independently of the decoder, for round trips.
std::string encode(const Bytes& data) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, data.size() - i);
    std::uint32_t group = 0;
    // Bytes past the end count as zero, so the group always holds 24 bits: "f" (0x66) becomes
    // 0x660000, which splits into 25, 32, 0, 0.
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? data[i + k] : 0);
    // n bytes need n + 1 symbols and the rest is padding, so that "f" comes out as "Zg==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[group >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

struct Accepted {
  std::string text;
  Bytes expected;
};

void PrintTo(const Accepted& c, std::ostream* out) { *out << c.text; }

class Base64Accepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(Base64Accepts, DecodesToTheOriginalBytes) {
  const auto decoded = decode_base64(GetParam().text);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(*decoded, GetParam().expected);
}

// "+/+/" covers the last two symbols of the alphabet: 62, 63, 62, 63 pack into FB FF BF.
INSTANTIATE_TEST_SUITE_P(Canonical, Base64Accepts,
                         ::testing::Values(Accepted{"", {}}, Accepted{"Zg==", bytes_of("f")},
                                           Accepted{"Zm8=", bytes_of("fo")}, Accepted{"Zm9v", bytes_of("foo")},
                                           Accepted{"Zm9vYmFyYg==", bytes_of("foobarb")},
                                           Accepted{"+/+/", Bytes{0xFB, 0xFF, 0xBF}},
                                           Accepted{"AAAA", Bytes{0, 0, 0}}));

// The reason is compared as a whole, so the wording and the offset are both fixed by these cases.
struct Rejected {
  std::string name;
  std::string text;
  std::string reason;
};

void PrintTo(const Rejected& c, std::ostream* out) { *out << c.name; }

class Base64Rejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(Base64Rejects, NamesTheFault) {
  const auto decoded = decode_base64(GetParam().text);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), GetParam().reason);
}

// Offsets count from 0 over the whole text. In "Zh==" the h is 33, binary 100001, and its low four
// bits belong to no byte, so they must be zero as in "Zg==". LineBreak is reported by its length
// of 9, which shows that the length is checked before the symbols.
INSTANTIATE_TEST_SUITE_P(
    NonCanonical, Base64Rejects,
    ::testing::Values(Rejected{"Unpadded", "Zg", "invalid length 2, not a multiple of 4"},
                      Rejected{"ShortPadding", "Zm9vYg=", "invalid length 7, not a multiple of 4"},
                      Rejected{"ThreePads", "Z===", "invalid padding at offset 1"},
                      Rejected{"OnlyPadding", "====", "invalid padding at offset 0"},
                      Rejected{"SymbolAfterPadding", "Zg=A", "invalid padding at offset 2"},
                      Rejected{"PaddingInTheMiddle", "Zg==Zm9v", "invalid symbol 61 at offset 2"},
                      Rejected{"TrailingBitsAfterOneByte", "Zh==", "invalid trailing bits at offset 1"},
                      Rejected{"TrailingBitsAfterTwoBytes", "Zm9=", "invalid trailing bits at offset 2"},
                      Rejected{"UrlSafeAlphabet", "Zm-_", "invalid symbol 45 at offset 2"},
                      Rejected{"LineBreak", "Zm9v\nZm9v", "invalid length 9, not a multiple of 4"},
                      Rejected{"SpaceInLastGroup", "Zm9vZm9 ", "invalid symbol 32 at offset 7"},
                      Rejected{"HighByte", "Zm9v\xC3\xA9Zg", "invalid symbol 195 at offset 4"}),
    [](const auto& info) { return info.param.name; });

TEST(Base64RoundTrip, EveryLengthAndByteValueSurvives) {
  // Lengths 0 to 299 cover the three possible sizes of the last group. From 256 bytes on, each
  // byte value occurs, since multiplying by the odd number 37 visits all 256 remainders.
  for (std::size_t length = 0; length < 300; ++length) {
    Bytes data(length);
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<std::uint8_t>(i * 37 + length);
    const auto decoded = decode_base64(encode(data));
    // Stops at the first bad length, before the dereference below.
    ASSERT_TRUE(decoded.ok()) << "length " << length << ": " << decoded.error();
    ASSERT_EQ(*decoded, data) << "length " << length;
  }
}

}  // namespace
}  // namespace nuv
