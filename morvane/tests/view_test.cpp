/*
 * Checks the view arithmetic on small hand-made models: per-axis extents and their centre, fitting
 * and rescaling the view scale, projecting vertices to screen points, turning a point about the
 * centre, the fixed views, camera reset and the stepping of the drag pads. Test models come from
 * ModelOf and their extents from Measured. Each projection test fits or sets the camera before
 * calling ProjectVertices, which writes model.screenPoints. The expected points place the view
 * centre at (192, 144).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "morvane/view.h"
#include "vertexloop.h"

namespace morvane {
namespace {

using shared::MeshVertex;
using shared::ModelState;
using shared::ScreenPoint;

// One model unit in the integer vertex coordinates; every position below is written as a multiple
// of it.
constexpr int32_t kUnit = 65536;

// Each test model is built here, with shared::MakeBaseVertices run after the vertices are set.
ModelState ModelOf(std::vector<MeshVertex> vertices) {
  ModelState model;
  model.vertices.assign(vertices.begin(), vertices.end());
  shared::MakeBaseVertices(model);
  return model;
}

// The square from -1 to 1 model unit in x and y.
ModelState UnitSquare() {
  return ModelOf({{-kUnit, -kUnit, 0, {}}, {kUnit, -kUnit, 0, {}}, {kUnit, kUnit, 0, {}},
                  {-kUnit, kUnit, 0, {}}});
}

// ComputeCentre works from the maxima and minima that ComputeExtents leaves in the struct, so the
// two calls must run in this order.
MeshExtents Measured(const ModelState& model) {
  MeshExtents extents;
  ComputeExtents(model, extents);
  ComputeCentre(extents);
  return extents;
}

TEST(ComputeExtents, TakesStrictMaximaAndMinimaPerAxis) {
  // Worked: x takes 3, -5, 8 and 0, so max 8, min -5 and centre (8 - 5) / 2 = 1; y gives (9 - 4) /
  // 2 = 2 and z gives (7 - 1) / 2 = 3.
  const ModelState model = ModelOf({{3, -4, 7, {}}, {-5, 9, 7, {}}, {8, 2, -1, {}}, {0, -4, 2, {}}});
  const MeshExtents e = Measured(model);
  EXPECT_EQ(e.maxX, 8);
  EXPECT_EQ(e.minX, -5);
  EXPECT_EQ(e.maxY, 9);
  EXPECT_EQ(e.minY, -4);
  EXPECT_EQ(e.maxZ, 7);
  EXPECT_EQ(e.minZ, -1);
  EXPECT_EQ(e.centreX, 1);  // 3 / 2, truncated
  EXPECT_EQ(e.centreY, 2);
  EXPECT_EQ(e.centreZ, 3);
}

TEST(ComputeExtents, EmptyMeshGivesZeros) {
  MeshExtents e;
  // Presetting fields to 77 shows that an empty vertex list overwrites stale values instead of
  // leaving them.
  e.maxX = e.minY = e.maxZ = 77;
  ComputeExtents(ModelState{}, e);
  ComputeCentre(e);
  EXPECT_EQ(e, MeshExtents{});
}

TEST(ComputeCentre, TruncatesTowardZeroWithoutOverflow) {
  // The y sum max + (max - 2) does not fit in int32, so a centre of max - 1 shows the sum is not
  // taken in 32 bits; z sums to -1 and x to -3, and their halves 0 and -1 show truncation toward
  // zero rather than flooring.
  MeshExtents e;
  e.maxX = -1;
  e.minX = -2;  // -3 / 2 = -1
  e.maxY = std::numeric_limits<int32_t>::max();
  e.minY = std::numeric_limits<int32_t>::max() - 2;
  e.maxZ = std::numeric_limits<int32_t>::max();
  e.minZ = std::numeric_limits<int32_t>::min();  // -1 / 2 = 0
  ComputeCentre(e);
  EXPECT_EQ(e.centreX, -1);
  EXPECT_EQ(e.centreY, std::numeric_limits<int32_t>::max() - 1);
  EXPECT_EQ(e.centreZ, 0);
}

// Extents to fit, the scale bar position, and the viewScale that FitScale must produce.
struct FitCase {
  const char* name;
  int32_t minX, maxX, minY, maxY;
  int32_t position;
  float scale;
};

// Each axis's half extent is weighed against the image's half size, 192 across and 144 down, and
// the relatively larger one is fitted: the unit square gives 144 * 0.7 / 1 = 100.8, the object 4
// units wide gives 192 * 0.7 / 4 = 33.6. Each bar step adds 8, so position 10 gives 180.8 and -10
// gives 20.8. A zero extent counts as one unit, and the whole int32 range as 32767 units.
TEST(FitScale, FitsTheRelativelyWiderAxisToSeventyPercent) {
  const FitCase cases[] = {
      {"square by height", -kUnit, kUnit, -kUnit, kUnit, 0, 100.8f},
      {"square, bar at 10", -kUnit, kUnit, -kUnit, kUnit, 10, 180.8f},
      {"square, bar at -10", -kUnit, kUnit, -kUnit, kUnit, -10, 20.8f},
      {"wide object by width", -4 * kUnit, 4 * kUnit, -kUnit, kUnit, 0, 33.6f},
      // The half extent counts in whole units: 1.5 units count as 1.
      {"half extent truncated", 0, 3 * kUnit, 0, kUnit, 0, 134.4f},
      // Under one unit the exact extent is used: 0.5 units.
      {"half a unit", -kUnit / 2, kUnit / 2, -kUnit / 2, kUnit / 2, 0, 201.6f},
      {"a single point", 5, 5, 7, 7, 0, 100.8f},
      {"the whole int32 range", std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::max(), 0, static_cast<float>(144 * 0.7 / 32767)},
  };
  for (const FitCase& c : cases) {
    MeshExtents e;
    e.minX = c.minX;
    e.maxX = c.maxX;
    e.minY = c.minY;
    e.maxY = c.maxY;
    ViewCamera camera;
    FitScale(camera, e, c.position);
    EXPECT_EQ(camera.viewScale, c.scale) << c.name;
    // The midpoint is taken in 64 bits so that the whole-range case does not overflow in the test
    // itself.
    EXPECT_EQ(camera.viewCentreX, static_cast<int32_t>((int64_t{c.minX} + c.maxX) / 2)) << c.name;
    EXPECT_EQ(camera.viewCentreY, static_cast<int32_t>((int64_t{c.minY} + c.maxY) / 2)) << c.name;
  }
}

TEST(RescaleView, KeepsTheViewCentre) {
  MeshExtents e = Measured(UnitSquare());
  ViewCamera camera;
  FitScale(camera, e, 0);
  camera.viewCentreY = kUnit;  // as it was fitted earlier
  // Only the scale changes: the centre set after fitting stays, and at bar position 10 the scale
  // is the fitted value plus 80.
  RescaleView(camera, e, 10);
  EXPECT_EQ(camera.viewCentreY, kUnit);
  EXPECT_EQ(camera.viewScale, static_cast<float>(144 * 0.7 + 80));  // e = 0 -> exact 0 -> 1 unit
}

TEST(ProjectVertices, MapsTheUnitSquareFromTheFront) {
  ModelState model = UnitSquare();
  MeshExtents e;
  ViewCamera camera;
  MeasureAndFit(model, e, camera, 0);
  // At scale 100.8 one unit spans 100.8 pixels around (192, 144) and screen y runs down: x = -1
  // lands at 91.2, rounded to 91, and y = 1 lands at 43.2, rounded to 43.
  ProjectVertices(model, e, camera);
  EXPECT_EQ(model.screenPoints,
            (shared::MeshArray<ScreenPoint>{{91, 245}, {293, 245}, {293, 43}, {91, 43}}));

  // Pan shifts points by whole pixels, with panY moving them up, so the corner at (293, 43) moves
  // to (297, 39).
  camera.panX = 4;
  camera.panY = 4;  // up
  ProjectVertices(model, e, camera);
  EXPECT_EQ(model.screenPoints[2], (ScreenPoint{297, 39}));
}

TEST(ProjectVertices, SeenFromTheBackModelYPointsDown) {
  ModelState model = UnitSquare();
  MeshExtents e;
  ViewCamera camera;
  MeasureAndFit(model, e, camera, 0);
  // Back is a half turn of alpha, 2048 of the 4096 units in a turn, so the corner (1, 1) keeps its
  // x and moves to the bottom row.
  SetCanonicalView(camera, CanonicalView::Back);
  ProjectVertices(model, e, camera);
  EXPECT_EQ(model.screenPoints[2], (ScreenPoint{293, 245}));  // the corner (1, 1)
}

TEST(ProjectVertices, FarPointsSaturateInsteadOfOverflowing) {
  ModelState model = ModelOf({{std::numeric_limits<int32_t>::max(), 0, 0, {}},
                              {std::numeric_limits<int32_t>::min(), 0, 0, {}}});
  MeshExtents e = Measured(model);
  ViewCamera camera;
  // At this scale the far points' offsets exceed int32; the expected values pin the clamp at
  // INT32_MAX on the right and at INT32_MIN plus the centre 192 on the left.
  camera.viewScale = 1e9f;
  ProjectVertices(model, e, camera);
  EXPECT_EQ(model.screenPoints[0].x, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(model.screenPoints[1].x, std::numeric_limits<int32_t>::min() + 192);
}

TEST(ProjectVertices, ALargeMeshProjectsAsItsPiecesDo) {
  // The whole mesh is split over the loop threads; each piece, smaller than
  // the split, is projected on this thread alone, against the same extents.
  constexpr int32_t kCount = 3 * kSplitVertexCount + 1001;
  std::vector<MeshVertex> vertices;
  // Multiplying and taking the remainder in 64 bits scatters the points over ±300000, ±450000 and
  // ±250000 without overflowing the products.
  for (int32_t i = 0; i < kCount; ++i)
    vertices.push_back({static_cast<int32_t>(int64_t{i} * 7919 % 600000 - 300000),
                        static_cast<int32_t>(int64_t{i} * 104729 % 900000 - 450000),
                        static_cast<int32_t>(int64_t{i} * 1299709 % 500000 - 250000), {}});
  ModelState whole = ModelOf(vertices);
  const MeshExtents e = Measured(whole);
  ViewCamera camera;
  FitScale(camera, e, 0);
  // Nonzero angles and pan make the comparison cover the turned path, not just scale and centre.
  camera.alpha = 300;
  camera.beta = -700;
  camera.gamma = 1500;
  camera.panX = 12;
  ProjectVertices(whole, e, camera);

  shared::MeshArray<ScreenPoint> pieces;
  for (auto begin = vertices.begin(); begin != vertices.end();) {
    // Pieces of kSplitVertexCount - 1 vertices stay below the split; kCount gives three such
    // pieces and a last one of 1004.
    const auto end = begin + std::min<ptrdiff_t>(kSplitVertexCount - 1, vertices.end() - begin);
    ModelState piece = ModelOf({begin, end});
    // Each piece is projected with the whole mesh's extents rather than its own, so its points
    // must equal the matching run of the whole.
    ProjectVertices(piece, e, camera);
    pieces.insert(pieces.end(), piece.screenPoints.begin(), piece.screenPoints.end());
    begin = end;
  }
  EXPECT_EQ(whole.screenPoints, pieces);
}

TEST(RotatePoint, TurnsOnePlaneAboutTheCentrePerAngle) {
  const ModelState model = ModelOf({{-2 * kUnit, -2 * kUnit, -2 * kUnit, {}},
                                    {4 * kUnit, 4 * kUnit, 4 * kUnit, {}}});
  const MeshExtents e = Measured(model);  // centre (1, 1, 1) units
  const double quarter = TurnUnitsToRadians(1024);
  EXPECT_DOUBLE_EQ(quarter, 1.570795);
  // With the centre at 1 on each axis and 1024 turn units as a quarter turn, a turn about Z sends
  // the offset (1, 2, 0) to (2, -1, 0), which gives (3, 0, 1) units.
  const MeshVertex p{2 * kUnit, 3 * kUnit, 1 * kUnit, {1, 2, 3, 4}};  // (1, 2, 0) from the centre
  struct Case {
    double alpha, beta, gamma;
    MeshVertex expected;
  };
  // cos(1.570795) is 1.3e-6, so the turned coordinates land a few units
  // short of the exact quarter turn.
  const Case cases[] = {
      {0, 0, 0, {2 * kUnit, 3 * kUnit, kUnit, {9, 9, 9, 9}}},
      // about X: y-z turns, dy = 2 goes to -z
      {quarter, 0, 0, {2 * kUnit, kUnit, -kUnit, {9, 9, 9, 9}}},
      // about Y: x-z turns; dx = 1 goes to z
      {0, quarter, 0, {kUnit, 3 * kUnit, 2 * kUnit, {9, 9, 9, 9}}},
      // about Z: x-y turns; dx = 1 goes to -y, dy = 2 to x
      {0, 0, quarter, {3 * kUnit, 0, kUnit, {9, 9, 9, 9}}},
  };
  for (const Case& c : cases) {
    // The raw words start at 9 and p's raw words differ, so the check shows that RotatePoint
    // leaves them as they were.
    MeshVertex target{0, 0, 0, {9, 9, 9, 9}};
    RotatePoint(p, target, c.alpha, c.beta, c.gamma, e);
    EXPECT_NEAR(target.x, c.expected.x, 1) << c.alpha << " " << c.beta << " " << c.gamma;
    EXPECT_NEAR(target.y, c.expected.y, 1) << c.alpha << " " << c.beta << " " << c.gamma;
    EXPECT_NEAR(target.z, c.expected.z, 1) << c.alpha << " " << c.beta << " " << c.gamma;
    EXPECT_EQ(target.raw, c.expected.raw) << "the fourth word is not written";
  }
}

TEST(RotatePoint, CoordinatesBeyond256UnitsGoThroughSinglePrecision) {
  const ModelState model = ModelOf({{0, 0, 0, {}}, {(1 << 25), 0, 0, {}}});
  // The extents put the centre at 2^24, so the offset is only 1, yet 2^24 + 1 has no exact float
  // and comes back as 2^24 even with no turn; y = 5 survives exactly.
  const MeshExtents e = Measured(model);
  MeshVertex target;
  RotatePoint({(1 << 24) + 1, 5, 0, {}}, target, 0, 0, 0, e);
  EXPECT_EQ(target.x, 1 << 24);
  EXPECT_EQ(target.y, 5);
}

TEST(CanonicalView, EachItemSetsOneAngleAndClearsPanAndPads) {
  struct Case {
    CanonicalView view;
    int32_t alpha, beta;
    const char* name;
  };
  const Case cases[] = {
      {CanonicalView::Front, 0, 0, "Front"},   {CanonicalView::Back, 2048, 0, "Back"},
      {CanonicalView::Left, 0, 3072, "Left"},  {CanonicalView::Right, 0, 1024, "Right"},
      {CanonicalView::Top, 3072, 0, "Top"},    {CanonicalView::Bottom, 1024, 0, "Bottom"},
  };
  for (const Case& c : cases) {
    // Every field starts nonzero; the expected camera keeps only 3.5, 22 and 23 plus the one angle
    // the view sets.
    ViewCamera camera{17, 18, 19, 20, 21, 3.5f, 22, 23, 24, 25, 26, 27, 28};
    SetCanonicalView(camera, c.view);
    const ViewCamera expected{c.alpha, c.beta, 0, 0, 0, 3.5f, 22, 23, 0, 0, 0, 0, 0};
    EXPECT_EQ(camera, expected) << c.name;
    EXPECT_STREQ(CanonicalViewName(camera), c.name);
  }
}

TEST(CanonicalView, OnlyTheExactSetsAreNamed) {
  ViewCamera camera;
  // Names match exact angle sets only: -2048 is the same turn as Back's 2048 but gets no name, and
  // neither does Back with a nonzero gamma.
  camera.alpha = -2048;  // looks like Back
  EXPECT_EQ(CanonicalViewName(camera), nullptr);
  camera.alpha = 2048;
  camera.gamma = 55;
  EXPECT_EQ(CanonicalViewName(camera), nullptr);
}

TEST(ResetCamera, KeepsScaleCentreAndPadPositions) {
  ViewCamera camera{17, 18, 19, 20, 21, 3.5f, 22, 23, 24, 25, 26, 27, 28};
  // Unlike SetCanonicalView, reset keeps the pad positions as well as the scale and centre.
  ResetCamera(camera);
  EXPECT_EQ(camera, (ViewCamera{0, 0, 0, 0, 0, 3.5f, 22, 23, 24, 25, 26, 27, 28}));
}

TEST(Pads, PanStepsFourPixelsPerMoveWhateverTheDistance) {
  ViewCamera camera;
  PressPanPad(camera, 10, 10);
  // Each move steps the pan by 4 in the direction of the change since the last position, so 100
  // pixels and 1 pixel count alike; screen up raises panY.
  MovePanPad(camera, 110, 10);  // a fast drag to the right
  EXPECT_EQ(camera.panX, 4);
  EXPECT_EQ(camera.panY, 0);
  MovePanPad(camera, 111, 9);  // right and up
  EXPECT_EQ(camera.panX, 8);
  EXPECT_EQ(camera.panY, 4);
  // Moving left and down undoes one step on each axis, and the last position follows the pointer.
  MovePanPad(camera, 50, 200);  // left and down
  EXPECT_EQ(camera.panX, 4);
  EXPECT_EQ(camera.panY, 0);
  EXPECT_EQ(camera.panPadLastX, 50);
  EXPECT_EQ(camera.panPadLastY, 200);
}

TEST(Pads, RotatePadsStepByFiftyFiveAndWrapByRemainder) {
  ViewCamera camera;
  PressXYPad(camera, 5, 5);
  // Screen x to the left raises beta and screen y downward lowers alpha, 55 each.
  MoveXYPad(camera, 4, 6);  // x left: beta +55; y down: alpha -55
  EXPECT_EQ(camera.beta, 55);
  EXPECT_EQ(camera.alpha, -55);

  // 4090 + 55 = 4145 leaves 49 after % 4096; from -4090 the step gives -4145, whose C++ remainder
  // keeps the sign: -49.
  camera.alpha = 4090;
  MoveXYPad(camera, 4, 5);  // y up: alpha +55 wraps to 49
  EXPECT_EQ(camera.alpha, 49);
  camera.alpha = -4090;
  MoveXYPad(camera, 4, 7);  // y down: -4145 keeps its sign
  EXPECT_EQ(camera.alpha, -49);

  // The XZ pad shares the last x with the XY pad but has its own last y.
  PressXZPad(camera, 100, 0);
  // The XZ press sets the shared last x but leaves the XY pad's last y at 7.
  EXPECT_EQ(camera.rotatePadsLastX, 100);
  EXPECT_EQ(camera.xyPadLastY, 7);
  MoveXZPad(camera, 101, 0);  // x right: gamma +55; y unchanged
  EXPECT_EQ(camera.gamma, 55);
  EXPECT_EQ(camera.alpha, -49);
  camera.gamma = -4090;
  // x to the left lowers gamma, with -4145 wrapping to -49, and y upward raises alpha from -49 to
  // 6.
  MoveXZPad(camera, 100, -1);  // x left: gamma -55; y up: alpha +55
  EXPECT_EQ(camera.gamma, -49);
  EXPECT_EQ(camera.alpha, 6);
  EXPECT_EQ(camera.xzPadLastY, -1);
}

}  // namespace
}  // namespace morvane
