#pragma once
#include <cstdint>

namespace shared {

// The programs' status result: every file, registry and hand-off operation
// returns 1 for success and -1 for failure.
using Status = int16_t;
constexpr Status kSuccess = 1;
constexpr Status kFailure = -1;

}  // namespace shared
