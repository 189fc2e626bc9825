#pragma once
#include <string>

namespace nuv {
/** 256 bits from the kernel's random source, as hex: the bridge's per-launch secret. */
std::string random_token();
}  // namespace nuv
