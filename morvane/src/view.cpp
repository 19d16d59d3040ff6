#include "morvane/view.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "shared/clearimage.h"
#include "shared/rounding.h"

namespace morvane {

using shared::Fixed16;
using shared::MeshVertex;
using shared::ModelState;

namespace {

constexpr double kFixedToUnits = 0.0000152587890625;  // 2^-16
constexpr double kPi = 3.14159;
constexpr double kTwoPi = 6.28318;
constexpr int32_t kRotateStep = 55;  // 1/4096 turn per rotate-pad step
constexpr int32_t kPanStep = 4;      // pixels per pan-pad step
constexpr int32_t kTurn = 4096;
constexpr platform::TColor kBlack = 0x000000;
constexpr platform::TColor kWhite = 0xFFFFFF;
constexpr platform::TColor kYellow = 0x00FFFF;

// Truncates toward zero to int32, saturating at the int32 range (a NaN,
// which no valid input produces, gives 0).
int32_t TruncateToInt32(double value) {
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// degrees × 3.14159 × (1/180), with 1/180 and the product in extended
// precision; the caller rounds it to double or to single precision.
long double DegreesToRadians(int32_t degrees) {
  return static_cast<long double>(degrees) * kPi * (1.0L / 180.0L);
}

// Runs body(begin, end) over [0, count) in blocks, on all cores when the
// mesh is large enough to be worth it. The threads take the next block as
// they finish one, so a core busy with something else holds up only its
// block. Every vertex is computed by the same code whatever the split, so
// the result does not depend on it.
template <typename Body>
void ForEachVertexRange(int32_t count, const Body& body) {
  constexpr int32_t kBlock = 8192;
  constexpr int32_t kMinVerticesPerThread = 32768;
  const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
  const int64_t threads = std::min<int64_t>(cores, count / kMinVerticesPerThread);
  if (threads <= 1) {
    body(0, count);
    return;
  }
  const int32_t blocks = count / kBlock + (count % kBlock != 0);
  std::atomic<int32_t> nextBlock{0};
  const auto work = [&] {
    for (int32_t b = nextBlock.fetch_add(1, std::memory_order_relaxed); b < blocks;
         b = nextBlock.fetch_add(1, std::memory_order_relaxed)) {
      body(b * kBlock, std::min(count, (b + 1) * kBlock));
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads - 1));
  for (int64_t t = 1; t < threads; ++t) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: the others share the blocks
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
}

// Coordinate access by axis.
Fixed16& Coordinate(MeshVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Fixed16 Coordinate(const MeshVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Fixed16 MaxOf(const MeshExtents& e, int axis) {
  return axis == 0 ? e.maxX : axis == 1 ? e.maxY : e.maxZ;
}
Fixed16 MinOf(const MeshExtents& e, int axis) {
  return axis == 0 ? e.minX : axis == 1 ? e.minY : e.minZ;
}
// max - min, which can exceed int32.
int64_t SpanOf(const MeshExtents& e, int axis) {
  return static_cast<int64_t>(MaxOf(e, axis)) - MinOf(e, axis);
}

// (a + b) / 2 truncated toward zero, without int32 overflow.
Fixed16 Midpoint(Fixed16 a, Fixed16 b) {
  return static_cast<Fixed16>((static_cast<int64_t>(a) + b) / 2);
}

// The rotation of the view and the twist: the coefficients of x', y', z' in
// dx, dy, dz, each formed from the sines and cosines exactly as written.
struct Rotation {
  double m[3][3];
};

Rotation MakeRotation(double sa, double ca, double sb, double cb, double sg, double cg) {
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
SineCosine SinCos(double angle) {
  SineCosine r;
  ::sincos(angle, &r.s, &r.c);
  return r;
}

Rotation RotationOf(double alpha, double beta, double gamma) {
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
void Rotate(const Rotation& r, const Pivot& c, const MeshVertex& source, MeshVertex& target) {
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

// ---- Measuring and fitting -------------------------------------------------

void ComputeExtents(const ModelState& model, MeshExtents& extents) {
  if (model.vertices.empty()) {
    extents.maxX = extents.minX = extents.maxY = extents.minY = extents.maxZ = extents.minZ = 0;
    return;
  }
  const MeshVertex& first = model.vertices.front();
  extents.maxX = extents.minX = first.x;
  extents.maxY = extents.minY = first.y;
  extents.maxZ = extents.minZ = first.z;
  for (const MeshVertex& v : model.vertices) {
    if (v.x > extents.maxX) extents.maxX = v.x;
    else if (v.x < extents.minX) extents.minX = v.x;
    if (v.y > extents.maxY) extents.maxY = v.y;
    else if (v.y < extents.minY) extents.minY = v.y;
    if (v.z > extents.maxZ) extents.maxZ = v.z;
    else if (v.z < extents.minZ) extents.minZ = v.z;
  }
}

void ComputeCentre(MeshExtents& extents) {
  extents.centreX = Midpoint(extents.maxX, extents.minX);
  extents.centreY = Midpoint(extents.maxY, extents.minY);
  extents.centreZ = Midpoint(extents.maxZ, extents.minZ);
}

void FitScale(ViewCamera& camera, const MeshExtents& extents, int32_t scalePosition,
              int imageWidth, int imageHeight) {
  camera.viewCentreX = Midpoint(extents.maxX, extents.minX);
  camera.viewCentreY = Midpoint(extents.maxY, extents.minY);
  RescaleView(camera, extents, scalePosition, imageWidth, imageHeight);
}

void RescaleView(ViewCamera& camera, const MeshExtents& extents, int32_t scalePosition,
                 int imageWidth, int imageHeight) {
  // Fit the axis along which the object is relatively wider than the 4 : 3
  // image, by its half extent in whole model units.
  const bool byWidth = SpanOf(extents, kAxisY) / 3 < SpanOf(extents, kAxisX) / 4;
  const int64_t half = byWidth ? static_cast<int64_t>(extents.maxX) - camera.viewCentreX
                               : static_cast<int64_t>(extents.maxY) - camera.viewCentreY;
  const int halfImage = byWidth ? imageWidth / 2 : imageHeight / 2;
  double e = static_cast<double>(half / 65536);
  if (e == 0) e = static_cast<double>(half) * kFixedToUnits;  // under one unit: exact
  if (e == 0) e = 1;                                          // a point: one unit
  camera.viewScale = static_cast<float>((halfImage * 0.7 + scalePosition * 8.0) / e);
}

void MeasureAndFit(const ModelState& model, MeshExtents& extents, ViewCamera& camera,
                   int32_t scalePosition) {
  ComputeExtents(model, extents);
  ComputeCentre(extents);
  FitScale(camera, extents, scalePosition);
}

// ---- Camera ------------------------------------------------------------------

void ResetCamera(ViewCamera& camera) {
  camera.alpha = camera.beta = camera.gamma = 0;
  camera.panX = camera.panY = 0;
}

void SetCanonicalView(ViewCamera& camera, CanonicalView view) {
  ResetCamera(camera);
  camera.panPadLastX = camera.panPadLastY = 0;
  camera.rotatePadsLastX = camera.xyPadLastY = camera.xzPadLastY = 0;
  switch (view) {
    case CanonicalView::Front: break;
    case CanonicalView::Back: camera.alpha = 2048; break;
    case CanonicalView::Left: camera.beta = 3072; break;
    case CanonicalView::Right: camera.beta = 1024; break;
    case CanonicalView::Top: camera.alpha = 3072; break;
    case CanonicalView::Bottom: camera.alpha = 1024; break;
  }
}

const char* CanonicalViewName(const ViewCamera& camera) {
  struct Named {
    int32_t alpha, beta, gamma;
    const char* name;
  };
  static constexpr Named kViews[] = {
      {0, 0, 0, "Front"},    {2048, 0, 0, "Back"}, {0, 3072, 0, "Left"},
      {0, 1024, 0, "Right"}, {3072, 0, 0, "Top"},  {1024, 0, 0, "Bottom"},
  };
  for (const Named& view : kViews) {
    if (camera.alpha == view.alpha && camera.beta == view.beta && camera.gamma == view.gamma)
      return view.name;
  }
  return nullptr;
}

namespace {
// -1, 0 or +1: the direction of a pad movement along one coordinate.
int32_t Direction(int32_t now, int32_t last) { return (now > last) - (now < last); }
}  // namespace

void PressPanPad(ViewCamera& camera, int32_t x, int32_t y) {
  camera.panPadLastX = x;
  camera.panPadLastY = y;
}

void MovePanPad(ViewCamera& camera, int32_t x, int32_t y) {
  // Screen y grows downward, pan y upward.
  camera.panX = ClampToInt32(int64_t{camera.panX} + kPanStep * Direction(x, camera.panPadLastX));
  camera.panY = ClampToInt32(int64_t{camera.panY} - kPanStep * Direction(y, camera.panPadLastY));
  camera.panPadLastX = x;
  camera.panPadLastY = y;
}

namespace {
// One step of a rotate pad: the x movement turns xAngle by xSign steps per
// direction, the y movement turns alpha against it; both wrap by the
// remainder, which keeps the sign of the angle: (-4096, 4096).
void StepRotatePad(ViewCamera& camera, int32_t& xAngle, int32_t xSign, int32_t& lastY, int32_t x,
                   int32_t y) {
  xAngle += xSign * kRotateStep * Direction(x, camera.rotatePadsLastX);
  camera.alpha -= kRotateStep * Direction(y, lastY);
  camera.alpha %= kTurn;
  xAngle %= kTurn;
  camera.rotatePadsLastX = x;
  lastY = y;
}
}  // namespace

void PressXYPad(ViewCamera& camera, int32_t x, int32_t y) {
  camera.rotatePadsLastX = x;
  camera.xyPadLastY = y;
}

// Left turns beta up, right down.
void MoveXYPad(ViewCamera& camera, int32_t x, int32_t y) {
  StepRotatePad(camera, camera.beta, -1, camera.xyPadLastY, x, y);
}

void PressXZPad(ViewCamera& camera, int32_t x, int32_t y) {
  camera.rotatePadsLastX = x;
  camera.xzPadLastY = y;
}

// Left turns gamma down, right up.
void MoveXZPad(ViewCamera& camera, int32_t x, int32_t y) {
  StepRotatePad(camera, camera.gamma, +1, camera.xzPadLastY, x, y);
}

// ---- Projection --------------------------------------------------------------

double TurnUnitsToRadians(int32_t angle) { return angle * kTwoPi * 0.000244140625; }

void RotatePoint(const MeshVertex& source, MeshVertex& target, double alpha, double beta,
                 double gamma, const MeshExtents& extents) {
  Rotate(RotationOf(alpha, beta, gamma), Pivot(extents), source, target);
}

namespace {
Rotation ViewRotation(const ViewCamera& camera) {
  return RotationOf(TurnUnitsToRadians(camera.alpha), TurnUnitsToRadians(camera.beta),
                    TurnUnitsToRadians(camera.gamma));
}
}  // namespace

void ProjectVertices(ModelState& model, const MeshExtents& extents, const ViewCamera& camera,
                     int imageWidth, int imageHeight) {
  const Rotation rotation = ViewRotation(camera);
  const Pivot pivot(extents);
  const int halfW = imageWidth / 2;
  const int halfH = imageHeight / 2;
  const double scale = camera.viewScale;
  model.screenPoints.resize(model.vertices.size());
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    MeshVertex r;
    Rotate(rotation, pivot, model.vertices[i], r);
    const auto px = static_cast<float>(
        static_cast<double>(static_cast<int64_t>(r.x) - camera.viewCentreX) * kFixedToUnits * scale);
    const auto py = static_cast<float>(
        static_cast<double>(static_cast<int64_t>(r.y) - camera.viewCentreY) * kFixedToUnits * scale);
    const int64_t sx = static_cast<int64_t>(shared::RoundHalfAway(px)) + camera.panX;
    const int64_t sy = static_cast<int64_t>(shared::RoundHalfAway(py)) + camera.panY;
    // Image y grows downward, model y upward.
    model.screenPoints[i] = {ClampToInt32(sx + halfW), ClampToInt32(halfH - sy)};
  }
}

// ---- Drawing ---------------------------------------------------------------------

void DrawWireframe(platform::Canvas& canvas, const ModelState& model, const MeshExtents& extents,
                   const ViewCamera& camera) {
  const size_t vertexCount = model.vertices.size();
  if (model.screenPoints.size() != vertexCount) return;  // not projected
  canvas.SetPenColor(kYellow);

  // The view-rotated x and y of every vertex in whole model units, for the
  // back-face test (each triangle would rotate its corners the same way).
  struct UnitPoint {
    int32_t x, y;
  };
  std::vector<UnitPoint> units(vertexCount);
  const Rotation rotation = ViewRotation(camera);
  const Pivot pivot(extents);
  constexpr float kToUnits = 0.0000152587890625f;
  for (size_t i = 0; i < vertexCount; ++i) {
    MeshVertex r;
    Rotate(rotation, pivot, model.vertices[i], r);
    units[i] = {shared::RoundHalfAway(static_cast<float>(r.x) * kToUnits),
                shared::RoundHalfAway(static_cast<float>(r.y) * kToUnits)};
  }

  const auto edge = [&](int32_t from, int32_t to) {
    const shared::ScreenPoint a = model.screenPoints[static_cast<size_t>(from)];
    const shared::ScreenPoint b = model.screenPoints[static_cast<size_t>(to)];
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
  };
  for (const shared::MeshPolygon& polygon : model.polygons) {
    if (static_cast<uint32_t>(polygon.a) >= vertexCount ||
        static_cast<uint32_t>(polygon.b) >= vertexCount ||
        static_cast<uint32_t>(polygon.c) >= vertexCount)
      continue;  // not a triangle of this object
    const UnitPoint a = units[static_cast<size_t>(polygon.a)];
    const UnitPoint b = units[static_cast<size_t>(polygon.b)];
    const UnitPoint c = units[static_cast<size_t>(polygon.c)];
    // Products of two unit differences reach 2^32: 64 bits.
    const int64_t cross = int64_t{b.x - a.x} * (c.y - b.y) - int64_t{b.y - a.y} * (c.x - b.x);
    if (cross < 0) continue;
    const auto flags = static_cast<uint32_t>(polygon.edges);
    if (flags & 0x80000000u) edge(polygon.a, polygon.b);
    if (flags & 0x40000000u) edge(polygon.b, polygon.c);
    if (flags & 0x20000000u) edge(polygon.c, polygon.a);
  }
}

void DrawViewName(platform::Canvas& canvas, const ViewCamera& camera) {
  canvas.SetFontColor(kWhite);
  if (const char* name = CanonicalViewName(camera)) canvas.TextOut(0, 0, QString::fromLatin1(name));
}

void DrawPreview(platform::Canvas& canvas, ModelState& model, const MeshExtents& extents,
                 const ViewCamera& camera) {
  shared::ClearImage(canvas, kBlack);
  if (model.vertices.empty()) return;
  ProjectVertices(model, extents, camera, canvas.Width(), canvas.Height());
  DrawWireframe(canvas, model, extents, camera);
  DrawViewName(canvas, camera);
}

// ---- Deformations --------------------------------------------------------------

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

  ForEachVertexRange(model.vertexCount(), [&](int32_t begin, int32_t end) {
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
  if (u == 0) u = static_cast<double>(signedSpan) * kFixedToUnits;
  const double r = std::pow(static_cast<double>(k), 1.0 / u);
  const Fixed16 fixedEnd = reverse ? MaxOf(extents, profile) : MinOf(extents, profile);
  const Pivot pivot(extents);
  const MeshVertex* base = model.baseVertices.data();
  MeshVertex* current = model.vertices.data();

  ForEachVertexRange(model.vertexCount(), [&](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) {
      const double t =
          static_cast<double>(static_cast<int64_t>(Coordinate(base[i], profile)) - fixedEnd) *
          kFixedToUnits;
      std::array<double, 3> scale{1.0, 1.0, 1.0};
      scale[axis] = std::pow(r, t);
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

  ForEachVertexRange(model.vertexCount(), [&](int32_t begin, int32_t end) {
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

  ForEachVertexRange(model.vertexCount(), [&](int32_t begin, int32_t end) {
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
