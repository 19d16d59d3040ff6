/*
 * Declares the deformer's settings table, HOLD counters, extents, camera and deformation calls
 * with bodies that leave the model and canvas untouched. Only ResetCamera changes its argument.
 * The getters return fixed values: zero for angles, reverse flags, heights and lags, one for
 * spread amounts and wave and zigzag counts.
 */
#pragma once
// Stand-ins for the deformer core (settings table, HOLD ring, view and
// deformations) until it is linked: the same names, doing nothing visible.

#include <cstdint>

#include "platform/canvas.h"
#include "shared/modelstate.h"

namespace morvane {

enum Axis : int8_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
constexpr int8_t kCurrentSettings = 4;
constexpr int8_t kAppliedSettings = 5;

class SettingsTable {
 public:
  int32_t GetTwistAngle(int8_t, int8_t, uint8_t) const { return 0; }
  uint8_t GetTwistReverse(int8_t, int8_t) const { return 0; }
  // One, not zero: it is the lowest value of the 1 to 8 range that spread amounts keep.
  int32_t GetSpreadAmount(int8_t, int8_t, uint8_t) const { return 1; }
  uint8_t GetSpreadReverse(int8_t, int8_t) const { return 0; }
  int32_t GetWaveHeight(int8_t, int8_t) const { return 0; }
  // Wave and zigzag counts also return 1, the bottom of their 1 to 8 range.
  int32_t GetWaveCount(int8_t, int8_t) const { return 1; }
  int32_t GetWaveLag(int8_t, int8_t) const { return 0; }
  int32_t GetZigzagHeight(int8_t, int8_t) const { return 0; }
  int32_t GetZigzagCount(int8_t, int8_t) const { return 1; }
  int32_t GetZigzagLag(int8_t, int8_t) const { return 0; }
  void ResetAxisValues(int8_t) {}
};

struct HoldRing {
  int8_t holdCount = 0;
  int8_t holdIndex = 0;
};

struct MeshExtents {};

struct ViewCamera {
  int32_t alpha = 0, beta = 0, gamma = 0;
  int32_t panX = 0, panY = 0;
};

inline void MeasureAndFit(const shared::ModelState&, MeshExtents&, ViewCamera&, int32_t) {}
// Zeroes all three angles and both pans in one chained assignment.
inline void ResetCamera(ViewCamera& camera) { camera.alpha = camera.beta = camera.gamma = camera.panX = camera.panY = 0; }
inline void DrawPreview(platform::Canvas&, shared::ModelState&, const MeshExtents&, const ViewCamera&) {}
inline void Twist(shared::ModelState&, const MeshExtents&, Axis, int32_t, uint8_t) {}
inline void Spread(shared::ModelState&, const MeshExtents&, Axis, int32_t, uint8_t) {}
inline void Wave(shared::ModelState&, const MeshExtents&, Axis, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
// The rebase flag comes back exactly as it was passed; nothing here clears it.
inline void Zigzag(shared::ModelState&, const MeshExtents&, Axis, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t&) {}

}  // namespace morvane
