#include "zahlix/gearoutline.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include <QPoint>

#include "shared/clearimage.h"
#include "shared/rounding.h"

namespace zahlix {
namespace {

// Degrees to radians with the programs' value of pi, 3.14159 / 180.
constexpr double kRadiansPerDegree = 0.017453277777777776;

int32_t ToInt32(int64_t value) {
  assert(value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(value);
}

int32_t Truncate(double value) { return static_cast<int32_t>(value); }

// The preview's pixel of a Fixed16 coordinate, around the centre c.
int32_t PixelOf(int32_t fixed, int c) {
  return Truncate(fixed * (1.0 / kRadiusUnit) * double{kPixelsPerRadiusUnit} + c);
}

}  // namespace

int16_t RootRadiusFor(int16_t tipRadius, int32_t p) {
  // The product in double, passed on in single precision.
  return static_cast<int16_t>(shared::RoundHalfAway(static_cast<float>(tipRadius * p * 0.01)));
}

void ClearAllLists(CogOutline& cog) {
  cog.dots.ClearDots();
  cog.triangles.ClearTriangles();
}

void RebuildOutline(CogOutline& cog, const CogSettings& settings) {
  ClearAllLists(cog);
  MakeTeeth(cog, settings);
  if (settings.hole) {
    MakeHoleRing(cog, settings);
  } else {
    MakeDiskFan(cog, settings);
  }
}

void MakeTeeth(CogOutline& cog, const CogSettings& settings) {
  assert(cog.dots.Empty() && cog.triangles.Empty());
  assert(settings.n >= 1 && settings.t >= 0 && settings.t <= 100);
  const int32_t n = settings.n;
  // The rim's figures reach 100 x the root radius in Fixed16, close to the
  // int32 limit: they are formed in 64 bits, with the same divisions toward
  // zero, and must fit int32 as points.
  const int64_t a = int64_t{cog.RootRadius} * kRadiusUnit;
  const int64_t A = int64_t{cog.TipRadius} * kRadiusUnit;
  const int64_t w = a / n;
  const int32_t rootX = ToInt32(a);
  const int32_t tipX = ToInt32(A);
  const int32_t rootY = ToInt32(2 * w);
  const int32_t tipY = ToInt32(2 * w * (100 - settings.t) / 100);

  cog.dots.Reserve(settings.hole ? 6 * n : 4 * n + 1);
  cog.triangles.Reserve(settings.hole ? 6 * n : 4 * n);
  for (int32_t i = 0; i < n; ++i) {
    // In the tooth's own frame: x outwards along the tooth, y across it.
    cog.dots.AddDot(rootX, -rootY);
    cog.dots.AddDot(tipX, -tipY);
    cog.dots.AddDot(tipX, tipY);
    cog.dots.AddDot(rootX, rootY);
    cog.triangles.AddTriangle(4 * i + 2, 4 * i + 1, 4 * i);
    cog.triangles.AddTriangle(4 * i, 4 * i + 3, 4 * i + 2);
  }

  // Turn each tooth into place; tooth 0 keeps its coordinates exactly.
  for (int32_t i = 0; i < n; ++i) {
    const double theta = 360.0 / n * i * kRadiansPerDegree;
    const double cosTheta = std::cos(theta);
    const double sinTheta = std::sin(theta);
    for (int32_t k = 4 * i; k < 4 * i + 4; ++k) {
      const outline::Point p = cog.dots.GetDot(k);
      cog.dots.SetDot(k, Truncate(p.x * cosTheta - p.y * sinTheta),
                      Truncate(p.x * sinTheta + p.y * cosTheta));
    }
  }
}

void MakeDiskFan(CogOutline& cog, const CogSettings& settings) {
  const int32_t n = settings.n;
  assert(cog.dots.Count() == 4 * n && cog.triangles.Count() == 2 * n);
  const int32_t centre = 4 * n;
  cog.dots.AddDot(0, 0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    cog.triangles.AddTriangle(4 * i + 3, 4 * i, centre);
    cog.triangles.AddTriangle(4 * j, 4 * i + 3, centre);
  }
}

void MakeHoleRing(CogOutline& cog, const CogSettings& settings) {
  const int32_t n = settings.n;
  assert(cog.dots.Count() == 4 * n && cog.triangles.Count() == 2 * n);
  const double k = settings.h * 0.01;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    const outline::Point p0 = cog.dots.GetDot(4 * i);
    const outline::Point p3 = cog.dots.GetDot(4 * i + 3);
    cog.dots.AddDot(Truncate(p0.x * k), Truncate(p0.y * k));
    cog.dots.AddDot(Truncate(p3.x * k), Truncate(p3.y * k));
    // The last two name the next tooth's hole point, appended later (for the
    // last tooth: the first hole point).
    const int32_t h0 = 4 * n + 2 * i;
    const int32_t h3 = h0 + 1;
    const int32_t nextH0 = 4 * n + 2 * j;
    cog.triangles.AddTriangle(4 * i + 3, 4 * i, h0);
    cog.triangles.AddTriangle(h0, h3, 4 * i + 3);
    cog.triangles.AddTriangle(4 * j, 4 * i + 3, h3);
    cog.triangles.AddTriangle(h3, nextH0, 4 * j);
  }
}

MeshCounts CountVerticesFaces(const CogOutline& cog, const CogSettings& settings) {
  const int32_t g = cog.dots.Count();
  const int32_t g2 = cog.triangles.Count();
  const int32_t z = settings.z;
  if (settings.d == 0) return {g, g2};
  if (settings.hole) return {g + z * g, g2 + z * 2 * g + g2};
  // Without a hole the rings leave the centre out, and the back cap has a
  // centre of its own.
  assert(g >= 1);
  return {g + z * (g - 1) + 1, g2 + z * (2 * g - 2) + g2};
}

std::string CountsText(MeshCounts counts) {
  return "F:" + std::to_string(counts.faces) + " V:" + std::to_string(counts.vertices);
}

void DrawPreview(const CogOutline& cog, const CogSettings& settings, platform::Canvas& canvas) {
  const int32_t g = cog.dots.Count();
  const int32_t rim = 4 * settings.n;
  assert(g >= rim);
  const int cx = canvas.Width() / 2;
  const int cy = canvas.Height() / 2;

  shared::ClearImage(canvas, kBackgroundColor);

  // Screen y grows downwards like the outline's: y is not turned round.
  std::vector<QPoint> screen(static_cast<size_t>(g));
  for (int32_t i = 0; i < g; ++i) {
    const outline::Point p = cog.dots.GetDot(i);
    screen[static_cast<size_t>(i)] = QPoint(PixelOf(p.x, cx), PixelOf(p.y, cy));
  }

  const std::span<const QPoint> points(screen);
  canvas.SetPenColor(0x000000);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(kWheelColor);
  canvas.Polygon(points.first(static_cast<size_t>(rim)));
  if (settings.hole) {
    canvas.SetBrushColor(kBackgroundColor);
    canvas.Polygon(points.subspan(static_cast<size_t>(rim)));
  }
}

}  // namespace zahlix
