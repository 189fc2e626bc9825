#pragma once
#include <cstdint>
#include <vector>

namespace nuv {
/** Raw bytes answered to the page unchanged (never as JSON or base64). */
using Bytes = std::vector<std::uint8_t>;
}  // namespace nuv
