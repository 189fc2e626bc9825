#include "project_title.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "utf8.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nuv {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Non-zero when any of the eight bytes needs a closer look inside a string: a
// quote, a backslash, a control character or a byte of a multi-byte sequence.
// Large documents are mostly long base64 strings, so skipping plain bytes in
// blocks carries the scan.
inline std::uint64_t needs_attention(std::uint64_t word) {
  const auto zero_byte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHighs;
  return zero_byte(word ^ (kOnes * '"')) | zero_byte(word ^ (kOnes * '\\')) | control | (word & kHighs);
}

// The first byte at or after `p` inside a string that is not plain printable
// ASCII, or a point shortly before it; never past it.
inline const std::uint8_t* skip_plain(const std::uint8_t* p, const std::uint8_t* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // As signed bytes, control characters and bytes >= 0x80 are both below 0x20.
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
                                         _mm_cmplt_epi8(chunk, space));
    const int mask = _mm_movemask_epi8(special);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (needs_attention(word) != 0) break;
    p += 8;
  }
  return p;
}

inline int hex_value(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Scanner {
 public:
  explicit Scanner(std::string_view text)
      : p_(reinterpret_cast<const std::uint8_t*>(text.data())), end_(p_ + text.size()) {}

  TitleScan run() {
    TitleScan scan;
    scan.valid = document();
    if (scan.valid && title_state_ == TitleState::string) scan.title = std::move(title_);
    return scan;
  }

 private:
  enum class Role : std::uint8_t { none, meta, title };
  enum class TitleState : std::uint8_t { absent, string, other };

  void skip_whitespace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
    p_ += word.size();
    return true;
  }

  // Reads four hex digits after "\u".
  bool hex4(std::uint32_t* code) {
    if (end_ - p_ < 4) return false;
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
      const int digit = hex_value(p_[k]);
      if (digit < 0) return false;
      value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    p_ += 4;
    *code = value;
    return true;
  }

  // `p_` is just after a backslash.
  bool escape(std::string* decoded) {
    if (p_ == end_) return false;
    const std::uint8_t c = *p_++;
    char simple = 0;
    switch (c) {
      case '"': simple = '"'; break;
      case '\\': simple = '\\'; break;
      case '/': simple = '/'; break;
      case 'b': simple = '\b'; break;
      case 'f': simple = '\f'; break;
      case 'n': simple = '\n'; break;
      case 'r': simple = '\r'; break;
      case 't': simple = '\t'; break;
      case 'u': {
        std::uint32_t code = 0;
        if (!hex4(&code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate on its own
        if (code >= 0xD800 && code <= 0xDBFF) {
          std::uint32_t low = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (decoded != nullptr) append_utf8(*decoded, code);
        return true;
      }
      default: return false;
    }
    if (decoded != nullptr) *decoded += simple;
    return true;
  }

  // `p_` is just after the opening quote; on success it is just after the closing one.
  bool string_body(std::string* decoded) {
    const std::uint8_t* run = p_;  // start of bytes copied unchanged into `decoded`
    for (;;) {
      p_ = skip_plain(p_, end_);
      if (p_ == end_) return false;
      const std::uint8_t c = *p_;
      if (c == '"') {
        if (decoded != nullptr) decoded->append(reinterpret_cast<const char*>(run), p_ - run);
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (decoded != nullptr) decoded->append(reinterpret_cast<const char*>(run), p_ - run);
        ++p_;
        if (!escape(decoded)) return false;
        run = p_;
      } else if (c < 0x20) {
        return false;
      } else if (c >= 0x80) {
        const std::size_t length =
            utf8_sequence_length(std::string_view(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(end_ - p_)), 0);
        if (length == 0) return false;
        p_ += length;
      } else {
        ++p_;
      }
    }
  }

  // Parsers reject numbers too large for a double, so this scan must as well.
  bool number() {
    const std::uint8_t* start = p_;
    if (*p_ == '-') ++p_;
    const std::uint8_t* digits = p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    } else {
      return false;
    }
    const std::size_t integer_digits = static_cast<std::size_t>(p_ - digits);
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      const std::uint8_t* fraction = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == fraction) return false;
    }
    bool exponent = false;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      exponent = true;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      const std::uint8_t* exponent_digits = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == exponent_digits) return false;
    }
    // Without an exponent a finite double holds up to 309 integer digits.
    if (!exponent && integer_digits < 300) return true;
    return fits_double(start, p_);
  }

  static bool fits_double(const std::uint8_t* start, const std::uint8_t* stop) {
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(stop);
    double value = 0;
    const auto [where, error] = std::from_chars(first, last, value);
    if (error == std::errc{}) return !std::isinf(value);
    if (error != std::errc::result_out_of_range) return false;
    // Out of range either way: too small rounds to zero (accepted), too large
    // does not. The decimal exponent of the leading digit tells which.
    long long magnitude = 0;  // position of the decimal point relative to the first significant digit
    bool seen_point = false, significant = false;
    const char* p = first;
    if (*p == '-') ++p;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
      if (*p == '.') {
        seen_point = true;
      } else if (!significant && *p == '0') {
        if (seen_point) --magnitude;
      } else {
        significant = true;
        if (!seen_point) ++magnitude;
      }
    }
    if (!significant) return true;
    long long exponent = 0;
    bool negative = false;
    if (p < last) {
      ++p;
      if (*p == '+' || *p == '-') negative = *p++ == '-';
      for (; p < last; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1LL << 40);
    }
    return magnitude + (negative ? -exponent : exponent) <= 0;
  }

  // `p_` is at the opening quote of a key in the innermost object.
  bool key() {
    if (p_ == end_ || *p_ != '"') return false;
    ++p_;
    const std::size_t depth = stack_.size();
    const bool watched = depth == 1 || (depth == 2 && in_meta_);
    if (watched) {
      key_.clear();
      if (!string_body(&key_)) return false;
      if (depth == 1 && key_ == "meta") {
        pending_ = Role::meta;
        title_state_ = TitleState::absent;  // a later "meta" replaces an earlier one
      } else if (depth == 2 && key_ == "title") {
        pending_ = Role::title;
      }
    } else if (!string_body(nullptr)) {
      return false;
    }
    skip_whitespace();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  bool document() {
    if (end_ - p_ >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) p_ += 3;
    for (;;) {
      // A value starts here.
      skip_whitespace();
      if (p_ == end_) return false;
      const Role role = pending_;
      pending_ = Role::none;
      if (role == Role::title && *p_ != '"') title_state_ = TitleState::other;
      bool opened = false;
      switch (*p_) {
        case '{':
          ++p_;
          skip_whitespace();
          if (p_ < end_ && *p_ == '}') {
            ++p_;
            break;
          }
          stack_.push_back('}');
          if (role == Role::meta) in_meta_ = true;
          if (!key()) return false;
          opened = true;
          break;
        case '[':
          ++p_;
          skip_whitespace();
          if (p_ < end_ && *p_ == ']') {
            ++p_;
            break;
          }
          stack_.push_back(']');
          opened = true;
          break;
        case '"':
          ++p_;
          if (role == Role::title) {
            title_.clear();
            if (!string_body(&title_)) return false;
            title_state_ = TitleState::string;
          } else if (!string_body(nullptr)) {
            return false;
          }
          break;
        case 't':
          if (!literal("true")) return false;
          break;
        case 'f':
          if (!literal("false")) return false;
          break;
        case 'n':
          if (!literal("null")) return false;
          break;
        default:
          if (*p_ != '-' && (*p_ < '0' || *p_ > '9')) return false;
          if (!number()) return false;
          break;
      }
      if (opened) continue;
      // A value ended: close what it ends, then find where the next one starts.
      for (;;) {
        skip_whitespace();
        if (stack_.empty()) return p_ == end_;
        if (p_ == end_) return false;
        if (*p_ == ',') {
          ++p_;
          if (stack_.back() == '}') {
            skip_whitespace();
            if (!key()) return false;
          }
          break;
        }
        if (*p_ != static_cast<std::uint8_t>(stack_.back())) return false;
        ++p_;
        if (stack_.size() == 2) in_meta_ = false;
        stack_.pop_back();
      }
    }
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::string stack_;  // the closing character of every open container
  std::string key_;
  std::string title_;
  Role pending_ = Role::none;
  TitleState title_state_ = TitleState::absent;
  bool in_meta_ = false;
};

}  // namespace

TitleScan scan_project_title(std::string_view text) { return Scanner(text).run(); }

}  // namespace nuv
