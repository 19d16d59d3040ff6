#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace shared {

// Rounds a single-precision value to the nearest integer, halves away from
// zero (2.5 gives 3, -2.5 gives -3). Computed in single precision:
// t = x truncated toward zero, f = x - t (exact), result = trunc(t + 2f).
// Values beyond the int32 range give the nearest int32; NaN gives 0.
// Inline: the view rounds two values per vertex.
inline int32_t RoundHalfAway(float x) {
  if (x == 0.0f) return 0;
  // Outside (-2^31, 2^31) the truncation has no int32 to go to.
  if (!(std::fabs(x) < 2147483648.0f)) {
    if (std::isnan(x)) return 0;
    return x > 0.0f ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }
  const float t = static_cast<float>(static_cast<int32_t>(x));
  const float f = x - t;  // exact: t = 0, or t <= x <= 2t in magnitude
  // |2f| < 1 exactly when |f| < 0.5: the sum then truncates back to t.
  return static_cast<int32_t>(t + 2.0f * f);
}

}  // namespace shared
