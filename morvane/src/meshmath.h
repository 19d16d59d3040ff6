#pragma once
// The arithmetic the view, the wireframe and the deformations share: the
// saturating conversions back to Fixed16, coordinate access by axis, the
// spans and midpoints of the extents, and the rotation about the object's
// centre, each step rounded as the figures need it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "morvane/view.h"
#include "shared/modelstate.h"

namespace morvane::meshmath {

using shared::Fixed16;
using shared::MeshVertex;

inline constexpr double kFixedToUnits = 0.0000152587890625;  // 2^-16
inline constexpr double kPi = 3.14159;
inline constexpr double kTwoPi = 6.28318;

// Truncates toward zero to int32, saturating at the int32 range (a NaN,
// which no valid input produces, gives 0).
inline int32_t TruncateToInt32(double value) {
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(value);
}

inline int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// degrees × 3.14159 × (1/180), with 1/180 and the product in extended
// precision; the caller rounds it to double or to single precision.
inline long double DegreesToRadians(int32_t degrees) {
  return static_cast<long double>(degrees) * kPi * (1.0L / 180.0L);
}

// Coordinate access by axis.
inline Fixed16& Coordinate(MeshVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline Fixed16 Coordinate(const MeshVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline Fixed16 MaxOf(const MeshExtents& e, int axis) {
  return axis == 0 ? e.maxX : axis == 1 ? e.maxY : e.maxZ;
}
inline Fixed16 MinOf(const MeshExtents& e, int axis) {
  return axis == 0 ? e.minX : axis == 1 ? e.minY : e.minZ;
}
// max - min, which can exceed int32.
inline int64_t SpanOf(const MeshExtents& e, int axis) {
  return static_cast<int64_t>(MaxOf(e, axis)) - MinOf(e, axis);
}

// (a + b) / 2 truncated toward zero, without int32 overflow.
inline Fixed16 Midpoint(Fixed16 a, Fixed16 b) {
  return static_cast<Fixed16>((static_cast<int64_t>(a) + b) / 2);
}

// The rotation of the view and the twist: the coefficients of x', y', z' in
// dx, dy, dz, each formed from the sines and cosines exactly as written.
struct Rotation {
  double m[3][3];
};

inline Rotation MakeRotation(double sa, double ca, double sb, double cb, double sg, double cg) {
  Rotation r;
  r.m[0][0] = cb * cg + sa * sb * sg;
  r.m[0][1] = ca * sg;
  r.m[0][2] = sa * cb * sg - sb * cg;
  r.m[1][0] = sa * sb * cg - cb * sg;
  r.m[1][1] = ca * cg;
  r.m[1][2] = sb * sg + sa * cb * cg;
  r.m[2][0] = ca * sb;
  r.m[2][1] = sa;  // z' subtracts sα·dy
  r.m[2][2] = ca * cb;
  return r;
}

struct SineCosine {
  double s, c;
};
// The sine and cosine of an angle in one call: the same values as std::sin
// and std::cos give, in about half the time.
inline SineCosine SinCos(double angle) {
  SineCosine r;
  ::sincos(angle, &r.s, &r.c);
  return r;
}

inline Rotation RotationOf(double alpha, double beta, double gamma) {
  const SineCosine a = SinCos(alpha), b = SinCos(beta), g = SinCos(gamma);
  return MakeRotation(a.s, a.c, b.s, b.c, g.s, g.c);
}

// The centre of the extents as single-precision values.
struct Pivot {
  float x, y, z;
  explicit Pivot(const MeshExtents& e)
      : x(static_cast<float>(e.centreX)),
        y(static_cast<float>(e.centreY)),
        z(static_cast<float>(e.centreZ)) {}
};

// x', y', z' of source about the pivot, each rounded to single precision and
// truncated toward zero. The differences of the single-precision copies are
// exact in double.
inline void Rotate(const Rotation& r, const Pivot& c, const MeshVertex& source, MeshVertex& target) {
  const double dx = static_cast<double>(static_cast<float>(source.x)) - c.x;
  const double dy = static_cast<double>(static_cast<float>(source.y)) - c.y;
  const double dz = static_cast<double>(static_cast<float>(source.z)) - c.z;
  const double x = static_cast<double>(c.x) + r.m[0][0] * dx + r.m[0][1] * dy + r.m[0][2] * dz;
  const double y = static_cast<double>(c.y) + r.m[1][0] * dx + r.m[1][1] * dy + r.m[1][2] * dz;
  const double z = static_cast<double>(c.z) + r.m[2][0] * dx - r.m[2][1] * dy + r.m[2][2] * dz;
  target.x = TruncateToInt32(static_cast<float>(x));
  target.y = TruncateToInt32(static_cast<float>(y));
  target.z = TruncateToInt32(static_cast<float>(z));
}

inline Rotation ViewRotation(const ViewCamera& camera) {
  return RotationOf(TurnUnitsToRadians(camera.alpha), TurnUnitsToRadians(camera.beta),
                    TurnUnitsToRadians(camera.gamma));
}

}  // namespace morvane::meshmath
