#pragma once
// A wheel built as the main window builds it: the tip radius of the
// preview, the root radius of the inside-diameter percentage p.

#include "zahlix/gearoutline.h"

namespace zahlix::test {

inline CogOutline BuildCog(const CogSettings& settings, int32_t p = 50) {
  CogOutline cog;
  cog.TipRadius = TipRadiusOfPreview();
  cog.RootRadius = RootRadiusFor(cog.TipRadius, p);
  RebuildOutline(cog, settings);
  return cog;
}

inline CogSettings WithHole(CogSettings settings = {}) {
  settings.hole = true;
  return settings;
}

}  // namespace zahlix::test
