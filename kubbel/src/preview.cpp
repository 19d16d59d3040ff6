/*
 * Lays out a face-on preview of the rounded box in pixels. MeasurePreview turns the rounding
 * percentage and the width into the flat face's side s and two radii. The other four functions
 * take those measures and the same parameters, and each returns point lists for drawing: the flat
 * face as a tall and a wide rectangle, a quarter-disc polygon per corner, the grid and ring lines,
 * and the corner meshes. Every coordinate is truncated toward zero.
 */
#include "kubbel/preview.h"

#include <cmath>

namespace kubbel {
namespace {

constexpr double kQuarterTurn = 1.57;  // not pi/2: the arcs end a little short

int32_t Trunc(double value) { return static_cast<int32_t>(value); }

}  // namespace

// s, R and Rring all scale with the width only. Example: width 200 at rounding 50 gives s = 0.5 ·
// 180 = 90, R = trunc(180 · 0.5 · 0.5) = 45 and Rring = trunc((180 − 90) · 0.5) = 45.
PreviewMeasures MeasurePreview(const BoxParameters& params, int32_t width, int32_t height) {
  PreviewMeasures m;
  m.W = width;
  m.H = height;
  const double r = params.round;
  m.s = static_cast<float>((1.0 - 0.01 * r) * (0.9 * m.W));
  m.R = Trunc(0.9 * m.W * r * 0.01 * 0.5);
  m.Rring = Trunc((0.9 * m.W - m.s) * 0.5);
  return m;
}

// The two rectangles overlap in the flat face. Example, 200 × 200 at rounding 50: q = 0.5, so the
// tall one spans x 55..145 and y 10..190, and the wide one spans x 10..190 and y 55..145.
std::vector<PreviewRect> FlatFaceRects(const BoxParameters& params, const PreviewMeasures& m) {
  const double q = 1.0 - 0.01 * params.round;
  const double W = m.W, H = m.H;
  return {
      {Trunc(0.5 * W - q * (0.45 * W)), Trunc(0.05 * H), Trunc(0.5 * W + q * (0.45 * W)),
       Trunc(0.95 * H)},
      // The left edge is rounded up while the vertical bar's top is truncated.
      {Trunc(std::ceil(0.05 * W)), Trunc(0.5 * H - q * (0.45 * H)), Trunc(0.95 * W),
       Trunc(0.5 * H + q * (0.45 * H))},
  };
}

// Each polygon is the corner's centre followed by n + 1 arc points of radius R, which makes a
// filled quarter disc; y is subtracted because screen y grows downwards.
std::vector<std::vector<PreviewPoint>> CornerPolygons(const BoxParameters& params,
                                                      const PreviewMeasures& m) {
  const double halfS = 0.5 * double{m.s};
  const int32_t right = Trunc(0.5 * m.W + halfS), left = Trunc(0.5 * m.W - halfS);
  const int32_t top = Trunc(0.5 * m.H - halfS), bottom = Trunc(0.5 * m.H + halfS);
  struct Corner {
    int32_t cx, cy;
    double startAngle;
  };
  const Corner corners[4] = {
      {right, top, 0.0}, {left, top, 1.57}, {left, bottom, 3.14}, {right, bottom, 4.71}};

  std::vector<std::vector<PreviewPoint>> polygons;
  for (const Corner& c : corners) {
    std::vector<PreviewPoint>& points = polygons.emplace_back();
    points.reserve(static_cast<size_t>(params.n) + 2);
    points.push_back({c.cx, c.cy});
    for (int32_t k = 0; k <= params.n; ++k) {
      const double a = kQuarterTurn / params.n * k + c.startAngle;
      // Example, corner 0 with R = 45 and n = 1: the second point lies floor(cos 1.57 · 45) = 0 to
      // the right of the centre and floor(sin 1.57 · 45) = 44 above it, one pixel short of the
      // radius.
      points.push_back({Trunc(std::floor(std::cos(a) * m.R) + c.cx),
                        Trunc(c.cy - std::floor(std::sin(a) * m.R))});
    }
  }
  return polygons;
}

// Emits the v + 1 vertical and h + 1 horizontal grid lines across the whole preview first. Then,
// for each side in turn, it emits n ring lines spanning only the face, stepped out from the face
// edge by sin(1.57k/n) · Rring, followed by the border line at 5% or 95%.
std::vector<PreviewPolyline> DivisionLines(const BoxParameters& params, const PreviewMeasures& m) {
  const double W = m.W, H = m.H, s = m.s;
  const double faceLeft = 0.5 * W - 0.5 * s, faceRight = 0.5 * W + 0.5 * s;
  const double faceTop = 0.5 * H - 0.5 * s, faceBottom = 0.5 * H + 0.5 * s;
  std::vector<PreviewPolyline> lines;

  for (int32_t i = 0; i <= params.v; ++i) {
    const int32_t x = Trunc(faceLeft + (s / params.v) * i);
    lines.push_back({{x, Trunc(0.05 * H)}, {x, Trunc(0.95 * H)}});
  }
  for (int32_t i = 0; i <= params.h; ++i) {
    const int32_t y = Trunc(faceTop + (s / params.h) * i);
    lines.push_back({{Trunc(std::ceil(0.05 * W)), y}, {Trunc(std::ceil(0.95 * W)), y}});
  }

  auto ringOffset = [&](int32_t k) { return std::sin(kQuarterTurn / params.n * k) * m.Rring; };
  auto horizontal = [&](int32_t y) {
    lines.push_back({{Trunc(faceLeft), y}, {Trunc(faceRight), y}});
  };
  auto vertical = [&](int32_t x) {
    lines.push_back({{x, Trunc(faceTop)}, {x, Trunc(faceBottom)}});
  };
  for (int32_t k = 1; k <= params.n; ++k) horizontal(Trunc(faceTop - ringOffset(k)));
  horizontal(Trunc(0.05 * H));
  for (int32_t k = 1; k <= params.n; ++k) horizontal(Trunc(ringOffset(k) + faceBottom));
  horizontal(Trunc(0.95 * H));
  for (int32_t k = 1; k <= params.n; ++k) vertical(Trunc(faceLeft - ringOffset(k)));
  vertical(Trunc(0.05 * W));
  for (int32_t k = 1; k <= params.n; ++k) vertical(Trunc(ringOffset(k) + faceRight));
  vertical(Trunc(0.95 * W));
  return lines;
}

std::vector<PreviewPolyline> CornerMeshLines(const BoxParameters& params, const PreviewMeasures& m) {
  const int32_t n = params.n;
  const double Rring = m.Rring;
  std::vector<int32_t> rho(static_cast<size_t>(n) + 1, 0);
  for (int32_t k = 1; k <= n; ++k)
    rho[static_cast<size_t>(k)] = Trunc(std::floor(std::sin(kQuarterTurn / n * k) * Rring));

  const int signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  std::vector<PreviewPolyline> lines;
  for (const auto& sign : signs) {
    const double sx = sign[0], sy = sign[1];
    const double cx = 0.5 * m.W + sx * 0.5 * double{m.s};
    const double cy = 0.5 * m.H + sy * 0.5 * double{m.s};
    // Point m of ring k: m = 0 straight above or below the centre, m = k toward the side.
    auto ringPoint = [&](int32_t k, int32_t step) {
      const double b = kQuarterTurn / k * step;
      const double radius = rho[static_cast<size_t>(k)];
      return PreviewPoint{Trunc(cx + sx * std::sin(b) * radius),
                          Trunc(cy + sy * std::cos(b) * radius)};
    };
    // Each cell between rings k and k + 1 is drawn as a closed triangle: points step − 1 and step
    // of ring k, then point step of ring k + 1. With n = 1 the loop is empty and only the arc is
    // drawn.
    for (int32_t k = 1; k < n; ++k) {
      for (int32_t step = 1; step <= k; ++step) {
        const PreviewPoint first = ringPoint(k, step - 1);
        lines.push_back({first, ringPoint(k, step), ringPoint(k + 1, step), first});
      }
    }
    PreviewPolyline& arc = lines.emplace_back();
    for (int32_t step = 0; step <= n; ++step) {
      const double a = kQuarterTurn / n * step;
      arc.push_back({Trunc(cx + sx * std::sin(a) * Rring), Trunc(cy + sy * std::cos(a) * Rring)});
    }
  }
  return lines;
}

}  // namespace kubbel
