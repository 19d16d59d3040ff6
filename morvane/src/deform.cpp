#include "morvane/deform.h"

#include <cassert>
#include <cmath>

#include "meshmath.h"
#include "vertexloop.h"
#include "shared/rounding.h"

namespace morvane {

using namespace meshmath;
using shared::ModelState;

namespace {

// The base and current vertices a deformation may work on, or false when
// there is no model (or the base copy is missing).
bool HasDeformableMesh(const ModelState& model) {
  return !model.vertices.empty() && model.baseVertices.size() == model.vertices.size();
}

// A quarter of an extent in whole model units, rounded half away from zero.
// (The zigzag converts the extent to single precision first; scaling by a
// power of two commutes with that rounding, so both give this value.)
int32_t QuarterExtentUnits(int64_t extent) {
  return shared::RoundHalfAway(static_cast<float>(static_cast<double>(extent) * kFixedToUnits * 0.25));
}

// height quarters of the extent in Fixed16, as a single-precision value.
float Amplitude(int32_t height, int32_t quarterUnits) {
  return static_cast<float>(static_cast<int64_t>(height) * 65536 * quarterUnits);
}

// Displaced axis and profile axis of the wave and the zigzag.
struct WaveAxes {
  int displaced;
  int profile;
};
WaveAxes WaveAxesOf(Axis axis) { return {axis, axis == kAxisX ? kAxisY : kAxisX}; }

// One parameter set of the zigzag: a triangle wave of period 4Q.
struct TriangleWave {
  double quarter;    // Q
  double period;     // 4Q
  double shift;      // the lag as a distance along the profile
  double slope;      // amplitude / Q
  double amplitude;

  TriangleWave(int32_t height, int32_t count, int32_t lag, float profileExtent,
               int32_t quarterUnits) {
    const float q = static_cast<float>(static_cast<double>(profileExtent) * 0.5 / count);
    const float amp = Amplitude(height, quarterUnits);
    quarter = q;
    period = 4.0 * q;
    shift = static_cast<float>(lag * (1.0 / 360.0) * q * 4.0);
    slope = static_cast<float>(static_cast<double>(amp) / q);
    amplitude = amp;
  }

  // The displacement at distance d from the start of the profile. The
  // quarter thresholds lie one unit above the quarter boundaries and the
  // position within a quarter is taken modulo Q + 2, so the values differ
  // from an exact triangle wave by a few units within a quarter and by up to
  // the whole amplitude just after a threshold.
  double ValueAt(int64_t d) const {
    float w = static_cast<float>(std::fmod(static_cast<double>(d) + shift, period));
    // A vertex below the measured minimum (after committed deformations)
    // continues the wave periodically.
    if (w < 0) w = static_cast<float>(w + period);
    const double m = std::fmod(static_cast<double>(w), quarter + 2);
    if (w <= quarter + 1) return m * slope;
    if (w <= 2 * quarter + 1) return amplitude - m * slope;
    if (w <= 3 * quarter + 1) return -(m * slope);
    return m * slope - amplitude;
  }
};


}  // namespace

void Twist(ModelState& model, const MeshExtents& extents, Axis axis, int32_t delta,
           uint8_t reverse) {
  if (!HasDeformableMesh(model)) return;
  const int64_t span = SpanOf(extents, axis);
  if (span == 0) return;
  const auto theta = static_cast<double>(DegreesToRadians(delta));
  const Fixed16 max = MaxOf(extents, axis);
  const Fixed16 min = MinOf(extents, axis);
  const Pivot pivot(extents);
  const MeshVertex* base = model.baseVertices.data();
  MeshVertex* current = model.vertices.data();

  ForEachVertexRange(model.vertexCount(), [=](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) {
      const Fixed16 p = Coordinate(base[i], axis);
      const int64_t along = reverse ? static_cast<int64_t>(max) - p : static_cast<int64_t>(p) - min;
      double angle = static_cast<double>(along) * theta / static_cast<double>(span);
      if (axis == kAxisY) angle = -angle;
      // The other two angles are 0: sine 0 and cosine 1, exactly.
      const auto [s, c] = SinCos(angle);
      const Rotation rotation = axis == kAxisX   ? MakeRotation(s, c, 0.0, 1.0, 0.0, 1.0)
                                : axis == kAxisY ? MakeRotation(0.0, 1.0, s, c, 0.0, 1.0)
                                                 : MakeRotation(0.0, 1.0, 0.0, 1.0, s, c);
      Rotate(rotation, pivot, base[i], current[i]);
    }
  });
}

namespace {
// (p - c) × factor + c for each axis, rounded to single precision and
// truncated toward zero.
void Scale(const Pivot& c, const MeshVertex& source, MeshVertex& target,
           const std::array<double, 3>& scale) {
  const auto scaled = [](Fixed16 p, float centre, double factor) {
    const double from = static_cast<double>(static_cast<float>(p)) - centre;
    return TruncateToInt32(static_cast<float>(from * factor + centre));
  };
  target.x = scaled(source.x, c.x, scale[0]);
  target.y = scaled(source.y, c.y, scale[1]);
  target.z = scaled(source.z, c.z, scale[2]);
}
}  // namespace

void ScalePoint(const MeshVertex& source, MeshVertex& target, const std::array<double, 3>& scale,
                const MeshExtents& extents) {
  Scale(Pivot(extents), source, target, scale);
}

void Spread(ModelState& model, const MeshExtents& extents, Axis axis, int32_t delta,
            uint8_t reverse) {
  if (!HasDeformableMesh(model)) return;
  const auto k = static_cast<float>(delta >= 0 ? delta + 1.0 : 1.0 / (1.0 - delta));
  const int profile = axis == kAxisY ? kAxisX : kAxisY;
  const int64_t span = SpanOf(extents, profile);
  if (span == 0) return;
  // The profile extent in whole model units, negative when reversed; an
  // extent under one unit is taken exactly, so that 1/u stays finite.
  const int64_t signedSpan = reverse ? -span : span;
  double u = static_cast<double>(signedSpan / 65536);
  const bool thin = u == 0;
  if (thin) u = static_cast<double>(signedSpan) * kFixedToUnits;
  // s = (k^(1/u))^t. Over a thin profile k^(1/u) alone overflows (or
  // vanishes) while s stays between 1 and k: there the exponent t/u is
  // formed first.
  const double r = std::pow(static_cast<double>(k), 1.0 / u);
  const Fixed16 fixedEnd = reverse ? MaxOf(extents, profile) : MinOf(extents, profile);
  const Pivot pivot(extents);
  const MeshVertex* base = model.baseVertices.data();
  MeshVertex* current = model.vertices.data();

  ForEachVertexRange(model.vertexCount(), [=](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) {
      const double t =
          static_cast<double>(static_cast<int64_t>(Coordinate(base[i], profile)) - fixedEnd) *
          kFixedToUnits;
      std::array<double, 3> scale{1.0, 1.0, 1.0};
      scale[axis] = thin ? std::pow(static_cast<double>(k), t / u) : std::pow(r, t);
      Scale(pivot, base[i], current[i], scale);
    }
  });
}

void Wave(ModelState& model, const MeshExtents& extents, Axis axis, int32_t newHeight,
          int32_t newCount, int32_t newLag, int32_t appliedHeight, int32_t appliedCount,
          int32_t appliedLag) {
  if (!HasDeformableMesh(model)) return;
  const WaveAxes axes = WaveAxesOf(axis);
  const int64_t profileExtent = SpanOf(extents, axes.profile);
  if (profileExtent == 0) return;
  const int32_t quarterUnits = QuarterExtentUnits(SpanOf(extents, axes.displaced));

  struct SineWave {
    double amplitude, count, phase;
    // amplitude × sin(count × (u + phase)); a zero amplitude adds nothing.
    double At(double u) const { return amplitude == 0 ? 0.0 : amplitude * std::sin(count * (u + phase)); }
  };
  const SineWave added{Amplitude(newHeight, quarterUnits), static_cast<double>(newCount),
                       static_cast<float>(DegreesToRadians(newLag))};
  const SineWave removed{Amplitude(appliedHeight, quarterUnits), static_cast<double>(appliedCount),
                         static_cast<float>(DegreesToRadians(appliedLag))};
  const Fixed16 start = MinOf(extents, axes.profile);
  const double profile = static_cast<double>(profileExtent);
  const MeshVertex* base = model.baseVertices.data();
  MeshVertex* current = model.vertices.data();

  ForEachVertexRange(model.vertexCount(), [=](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) {
      const int64_t d = static_cast<int64_t>(Coordinate(base[i], axes.profile)) - start;
      // u runs from 0 to 3.14159 over the profile extent.
      const double u = static_cast<double>(d) * kPi / profile;
      double v = Coordinate(base[i], axes.displaced) + added.At(u);
      v = v - removed.At(u);
      Coordinate(current[i], axes.displaced) = TruncateToInt32(v);
    }
  });
}

void Zigzag(ModelState& model, const MeshExtents& extents, Axis axis, int32_t newHeight,
            int32_t newCount, int32_t newLag, int32_t appliedHeight, int32_t appliedCount,
            int32_t appliedLag, uint8_t& rebaseFlag) {
  assert(newCount >= 1 && appliedCount >= 1);
  if (!HasDeformableMesh(model)) return;
  const WaveAxes axes = WaveAxesOf(axis);
  const int64_t profileExtent = SpanOf(extents, axes.profile);
  if (profileExtent == 0) return;
  const int32_t quarterUnits = QuarterExtentUnits(SpanOf(extents, axes.displaced));
  const auto profile = static_cast<float>(profileExtent);
  const TriangleWave added(newHeight, newCount, newLag, profile, quarterUnits);
  const TriangleWave removed(appliedHeight, appliedCount, appliedLag, profile, quarterUnits);
  const Fixed16 start = MinOf(extents, axes.profile);
  const bool rebase = rebaseFlag != 0;
  MeshVertex* base = model.baseVertices.data();
  MeshVertex* current = model.vertices.data();

  ForEachVertexRange(model.vertexCount(), [=](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) {
      const int64_t d = static_cast<int64_t>(Coordinate(base[i], axes.profile)) - start;
      Fixed16& baseValue = Coordinate(base[i], axes.displaced);
      // A rebase run takes the applied zigzag out of the base vertices.
      if (rebase) baseValue = TruncateToInt32(baseValue - removed.ValueAt(d));
      Coordinate(current[i], axes.displaced) = TruncateToInt32(baseValue + added.ValueAt(d));
    }
  });
  rebaseFlag = 0;
}

}  // namespace morvane