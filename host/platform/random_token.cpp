/*
 * Fills 32 bytes from getrandom and writes them as 64 lowercase hex digits, high half of each byte
 * first.
 */
#include "random_token.hpp"

#include <sys/random.h>

namespace nuv {

std::string random_token() {
  unsigned char raw[32];
  std::size_t filled = 0;
  while (filled < sizeof raw) {
    // A call may deliver fewer bytes than asked, so each round requests only the remainder.
    const ssize_t n = getrandom(raw + filled, sizeof raw - filled, 0);
    if (n > 0) filled += static_cast<std::size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : raw) {
    token += digits[byte >> 4];
    token += digits[byte & 15];
  }
  return token;
}

}  // namespace nuv
