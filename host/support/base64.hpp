#pragma once
// Standard base64 (RFC 4648 alphabet, "=" padding), decoded strictly: the page
// always sends canonical text, so anything else is a corrupted transfer and is
// refused rather than guessed at.
#include <string_view>

#include "../result.hpp"
#include "bytes.hpp"

namespace nuv {

/** Decodes canonical base64. The error text is the decoder's own reason. */
Result<Bytes> decode_base64(std::string_view text);

}  // namespace nuv
