#pragma once
#include <cstdint>

namespace shared {

// Rounds a single-precision value to the nearest integer, halves away from
// zero (2.5 gives 3, -2.5 gives -3). Computed in single precision:
// t = x truncated toward zero, f = x - t (exact), result = trunc(t + 2f).
// Values beyond the int32 range give the nearest int32; NaN gives 0.
int32_t RoundHalfAway(float x);

}  // namespace shared
