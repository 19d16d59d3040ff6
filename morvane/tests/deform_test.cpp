#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "morvane/deform.h"
#include "morvane/view.h"

namespace morvane {
namespace {

using shared::MeshVertex;
using shared::ModelState;

constexpr int32_t kUnit = 65536;
constexpr std::array<uint8_t, 4> kRaw{0xde, 0xad, 0xbe, 0xef};

// A model whose base and current vertices are the given points, and its
// measured extents.
struct Fixture {
  ModelState model;
  MeshExtents extents;

  explicit Fixture(const std::vector<std::array<int32_t, 3>>& points) {
    for (const auto& p : points) model.vertices.push_back({p[0], p[1], p[2], kRaw});
    shared::MakeBaseVertices(model);
    ComputeExtents(model, extents);
    ComputeCentre(extents);
  }
  const MeshVertex& operator[](size_t i) const { return model.vertices.at(i); }
  // Fills the current vertices with values no deformation produces here.
  void Scribble() {
    for (MeshVertex& v : model.vertices) v = {-7, -7, -7, kRaw};
  }
  bool Scribbled() const {
    for (const MeshVertex& v : model.vertices)
      if (v.x != -7 || v.y != -7 || v.z != -7) return false;
    return true;
  }
};

// ---- Twist ------------------------------------------------------------------

// x from 0 to 10 units, y and z from -1 to 1: the centre is (5, 0, 0).
Fixture TwistBar() {
  return Fixture({{0, kUnit, 0},
                  {5 * kUnit, kUnit, 0},
                  {10 * kUnit, kUnit, 0},
                  {0, -kUnit, 0},
                  {10 * kUnit, 0, -kUnit},
                  {10 * kUnit, 0, kUnit}});
}

TEST(Twist, TurnsLinearlyAlongTheAxisFromTheFixedEnd) {
  Fixture f = TwistBar();
  Twist(f.model, f.extents, kAxisX, 90, 0);
  // At x = 5 the angle is 0.7853975, at x = 10 it is 1.570795: +y turns to -z.
  EXPECT_EQ(f[0], (MeshVertex{0, 65536, 0, kRaw}));
  EXPECT_EQ(f[1], (MeshVertex{5 * kUnit, 46340, -46340, kRaw}));
  EXPECT_EQ(f[2], (MeshVertex{10 * kUnit, 0, -65536, kRaw}));
  EXPECT_EQ(f[3], (MeshVertex{0, -65536, 0, kRaw}));

  Twist(f.model, f.extents, kAxisX, 90, 1);  // reversed: x = 10 stays
  EXPECT_EQ(f[0], (MeshVertex{0, 0, -65536, kRaw}));
  EXPECT_EQ(f[1], (MeshVertex{5 * kUnit, 46340, -46340, kRaw}));
  EXPECT_EQ(f[2], (MeshVertex{10 * kUnit, 65536, 0, kRaw}));
  EXPECT_EQ(f.model.baseVertices[2], (MeshVertex{10 * kUnit, kUnit, 0, kRaw}));
}

TEST(Twist, OnYAPositiveDeltaGivesANegativeAngle) {
  // y from 0 to 10 units; the vertex at the far end is 1 unit along +x.
  Fixture f({{kUnit, 10 * kUnit, 0}, {-kUnit, 0, -kUnit}, {0, 0, kUnit}});
  Twist(f.model, f.extents, kAxisY, 90, 0);
  // beta = -1.570795 turns +x to -z (a positive beta would turn it to +z).
  EXPECT_EQ(f[0], (MeshVertex{0, 10 * kUnit, -65536, kRaw}));
}

TEST(Twist, OnZTurnsTheXYPlane) {
  Fixture f({{kUnit, 0, 10 * kUnit}, {-kUnit, -kUnit, 0}, {0, kUnit, 0}});
  Twist(f.model, f.extents, kAxisZ, 90, 0);
  EXPECT_EQ(f[0], (MeshVertex{0, -65536, 10 * kUnit, kRaw}));  // +x to -y
}

TEST(Twist, ZeroDeltaGivesTheBaseBackThroughSinglePrecision) {
  Fixture f({{0, 3, -5}, {(1 << 24) + 1, 12345, 7}, {1 << 25, -(1 << 24) - 3, 0}});
  Twist(f.model, f.extents, kAxisX, 0, 0);
  EXPECT_EQ(f[0], (MeshVertex{0, 3, -5, kRaw}));
  EXPECT_EQ(f[1], (MeshVertex{1 << 24, 12345, 7, kRaw}));  // the low bit is lost
  EXPECT_EQ(f[2], (MeshVertex{1 << 25, -(1 << 24) - 4, 0, kRaw}));
}

TEST(Twist, ZeroSpanWritesNothing) {
  Fixture f({{kUnit, 0, 0}, {kUnit, kUnit, kUnit}});
  f.Scribble();
  Twist(f.model, f.extents, kAxisX, 90, 0);
  EXPECT_TRUE(f.Scribbled());
}

TEST(Twist, SpansBeyondInt32DoNotOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  Fixture f({{kMin, 0, 0}, {kMax, kUnit, 0}, {0, -kUnit, 0}});
  Twist(f.model, f.extents, kAxisX, 180, 0);
  EXPECT_EQ(f[0], (MeshVertex{kMin, 0, 0, kRaw}));  // the fixed end
  EXPECT_EQ(f[1].x, kMax);  // 2^31 in single precision saturates
  EXPECT_EQ(f[1].y, -65536);
}

// ---- Spread -----------------------------------------------------------------

// x from -1 to 1 unit at each whole y from 0 to `top` units.
Fixture SpreadLadder(int32_t top = 4 * kUnit) {
  std::vector<std::array<int32_t, 3>> points;
  for (int32_t y = 0; y <= top; y += kUnit) {
    points.push_back({kUnit, y, 3});
    points.push_back({-kUnit, y, 3});
  }
  if (top % kUnit != 0) points.push_back({kUnit, top, 3});
  return Fixture(points);
}

TEST(Spread, GrowsExponentiallyAlongTheProfile) {
  Fixture f = SpreadLadder();
  Spread(f.model, f.extents, kAxisX, 1, 0);
  const int32_t expected[] = {65536, 77935, 92681, 110217, 131072};  // 1, ..., sqrt 2, ..., 2
  for (int y = 0; y <= 4; ++y) {
    EXPECT_EQ(f[2 * y], (MeshVertex{expected[y], y * kUnit, 3, kRaw})) << y;
    EXPECT_EQ(f[2 * y + 1], (MeshVertex{-expected[y], y * kUnit, 3, kRaw})) << y;
  }

  Spread(f.model, f.extents, kAxisX, 1, 1);  // reversed: the far end keeps its size
  for (int y = 0; y <= 4; ++y) EXPECT_EQ(f[2 * y].x, expected[4 - y]) << y;
}

TEST(Spread, NegativeDeltaShrinks) {
  struct Case {
    int32_t delta;
    int32_t farX;
  };
  for (const Case c : {Case{-1, 32768}, Case{-7, 8192}, Case{0, 65536}, Case{7, 8 * 65536}}) {
    Fixture f = SpreadLadder();
    Spread(f.model, f.extents, kAxisX, c.delta, 0);
    EXPECT_EQ(f[8].x, c.farX) << c.delta;
    EXPECT_EQ(f[0].x, 65536) << c.delta;
  }
}

TEST(Spread, AProfileOfFourAndAHalfUnitsScalesTheFarEndBeyondK) {
  Fixture f = SpreadLadder(4 * kUnit + kUnit / 2);
  Spread(f.model, f.extents, kAxisX, 1, 0);
  EXPECT_EQ(f.model.vertices.back().x, 142935);  // 2^(4.5/4), not 2
}

TEST(Spread, AProfileUnderOneUnitIsMeasuredExactly) {
  Fixture f({{kUnit, 0, 0}, {-kUnit, 0, 0}, {kUnit, kUnit / 2, 0}});
  Spread(f.model, f.extents, kAxisX, 1, 0);
  EXPECT_EQ(f[2].x, 2 * kUnit);
  Spread(f.model, f.extents, kAxisX, 1, 1);
  EXPECT_EQ(f[0].x, 2 * kUnit);
  EXPECT_EQ(f[2].x, kUnit);
}

// A profile much thinner than a unit: k^(1/u) alone would overflow or
// vanish, but every vertex is scaled by k^(t/u), from 1 to k.
TEST(Spread, AThinProfileScalesFromOneToK) {
  struct Case {
    int32_t delta;
    uint8_t reverse;
    int32_t atMin, atMiddle, atMax;
  };
  for (const Case c : {Case{7, 0, kUnit, 185363, 8 * kUnit}, Case{-7, 0, kUnit, 23170, 8192},
                       Case{7, 1, 8 * kUnit, 185363, kUnit}, Case{-7, 1, 8192, 23170, kUnit},
                       Case{1, 0, kUnit, 92681, 2 * kUnit}}) {
    Fixture f({{kUnit, 0, 0}, {-kUnit, 0, 0}, {kUnit, 50, 0}, {kUnit, 100, 0}});
    Spread(f.model, f.extents, kAxisX, c.delta, c.reverse);
    EXPECT_EQ(f[0].x, c.atMin) << c.delta << " " << int(c.reverse);
    EXPECT_EQ(f[2].x, c.atMiddle) << c.delta << " " << int(c.reverse);
    EXPECT_EQ(f[3].x, c.atMax) << c.delta << " " << int(c.reverse);
    EXPECT_EQ(f[3].y, 100);
  }
}

TEST(Spread, EachAxisScalesItsCoordinateAlongItsProfile) {
  // Y scales y along x; Z scales z along y.
  Fixture fy({{0, kUnit, kUnit}, {4 * kUnit, kUnit, kUnit}, {4 * kUnit, -kUnit, -kUnit}});
  Spread(fy.model, fy.extents, kAxisY, 1, 0);
  EXPECT_EQ(fy[1], (MeshVertex{4 * kUnit, 2 * kUnit, kUnit, kRaw}));
  EXPECT_EQ(fy[0], (MeshVertex{0, kUnit, kUnit, kRaw}));

  Fixture fz({{kUnit, 0, kUnit}, {kUnit, 4 * kUnit, kUnit}, {-kUnit, 4 * kUnit, -kUnit}});
  Spread(fz.model, fz.extents, kAxisZ, 1, 0);
  EXPECT_EQ(fz[1], (MeshVertex{kUnit, 4 * kUnit, 2 * kUnit, kRaw}));
  EXPECT_EQ(fz[0], (MeshVertex{kUnit, 0, kUnit, kRaw}));
}

TEST(Spread, FlatProfileWritesNothing) {
  Fixture f({{kUnit, 0, 0}, {-kUnit, 0, kUnit}});
  f.Scribble();
  Spread(f.model, f.extents, kAxisX, 3, 0);
  EXPECT_TRUE(f.Scribbled());
}

// ---- Wave -------------------------------------------------------------------

// x from 0 to 8 units (a quarter of it is 2), y from 0 to 4 units; vertices
// 1 to 5 sit at x = 0 and y = 0, 1, 2, 3, 4 units.
Fixture WaveBoard() {
  return Fixture({{8 * kUnit, 0, 5},
                  {0, 0, 5},
                  {0, kUnit, 5},
                  {0, 2 * kUnit, 5},
                  {0, 3 * kUnit, 5},
                  {0, 4 * kUnit, 5}});
}

TEST(Wave, AddsASineHalfWaveOverTheProfile) {
  Fixture f = WaveBoard();
  Wave(f.model, f.extents, kAxisX, 1, 1, 0, 0, 1, 0);
  // 131071 at the crest: 3.14159 is less than pi and the sum is truncated.
  const int32_t expected[] = {8 * kUnit, 0, 92681, 131071, 92682, 0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(f[i].x, expected[i]) << i;
    EXPECT_EQ(f[i].y, f.model.baseVertices[i].y);
    EXPECT_EQ(f[i].z, 5);
    EXPECT_EQ(f[i].raw, kRaw);
  }
}

TEST(Wave, TheSameNewAndAppliedSetsCancel) {
  std::vector<std::array<int32_t, 3>> points{{8 * kUnit, 0, 0}, {-8 * kUnit, 4 * kUnit, 0}};
  for (int i = 0; i < 200; ++i) points.push_back({(i - 100) * 4099, i * 1311, 0});
  Fixture f(points);
  Wave(f.model, f.extents, kAxisX, 3, 5, 40, 3, 5, 40);
  for (size_t i = 0; i < points.size(); ++i) {
    const int32_t base = f.model.baseVertices[i].x;
    const int32_t got = f[i].x;
    // Back at the base, or one unit nearer to zero.
    EXPECT_LE(std::abs(got), std::abs(base)) << i;
    EXPECT_LE(std::abs(base - got), 1) << i;
  }
}

TEST(Wave, EachAxisDisplacesItsCoordinateAlongItsProfile) {
  // Y and Z are both measured along x.
  Fixture fy({{0, 8 * kUnit, 0}, {4 * kUnit, 0, 0}, {2 * kUnit, 0, 9}});
  Wave(fy.model, fy.extents, kAxisY, 1, 1, 0, 0, 1, 0);
  EXPECT_EQ(fy[2], (MeshVertex{2 * kUnit, 131071, 9, kRaw}));
  Fixture fz({{0, 0, 8 * kUnit}, {4 * kUnit, 0, 0}, {2 * kUnit, 9, 0}});
  Wave(fz.model, fz.extents, kAxisZ, 1, 1, 0, 0, 1, 0);
  EXPECT_EQ(fz[2], (MeshVertex{2 * kUnit, 9, 131071, kRaw}));
}

TEST(Wave, AnAmplitudeExtentUnderTwoUnitsGivesNoDisplacement) {
  // q = RoundHalfAway(extent / 4): 0 under two units, 1 from two units on.
  for (const int32_t extent : {2 * kUnit - 1, 2 * kUnit}) {
    Fixture f({{extent, 0, 0}, {0, 4 * kUnit, 0}, {0, 2 * kUnit, 0}});
    Wave(f.model, f.extents, kAxisX, 8, 1, 0, 0, 1, 0);
    EXPECT_EQ(f[2].x, extent < 2 * kUnit ? 0 : 8 * kUnit - 1) << extent;
  }
}

TEST(Wave, FlatProfileWritesNothing) {
  Fixture f({{0, kUnit, 0}, {8 * kUnit, kUnit, 3}});
  f.Scribble();
  Wave(f.model, f.extents, kAxisX, 1, 1, 0, 0, 1, 0);
  EXPECT_TRUE(f.Scribbled());
}

TEST(Wave, HugeAmplitudesSaturate) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // The amplitude, 8 quarters of 2^32 units, does not fit in int32.
  Fixture f({{kMin, 0, 0}, {kMax, 4 * kUnit, 0}, {kMax, 2 * kUnit, 0}, {kMin, 2 * kUnit, 0}});
  Wave(f.model, f.extents, kAxisX, 8, 1, 0, 0, 1, 0);
  EXPECT_EQ(f[2].x, kMax);
  Wave(f.model, f.extents, kAxisX, 0, 1, 0, 8, 1, 0);
  EXPECT_EQ(f[3].x, kMin);
}

// ---- Zigzag -----------------------------------------------------------------

TEST(Zigzag, QuarterTableFigures) {
  struct Case {
    int32_t count, lag;
    int32_t expected[5];  // at y = 0, 1, 2, 3, 4 units
  };
  const Case cases[] = {
      {1, 0, {0, 65536, 131072, 65538, 2}},       // Q = 131072, slope 1
      {2, 0, {0, 131072, 4, -131064, 0}},         // Q = 65536, slope 2
      {1, 360, {0, 65536, 131072, 65538, 2}},     // a whole period: the same shape
      {1, 180, {2, -65532, -131068, -65542, 0}},  // half a period: peaks to troughs
  };
  for (const Case& c : cases) {
    Fixture f = WaveBoard();
    uint8_t rebase = 0;
    Zigzag(f.model, f.extents, kAxisX, 1, c.count, c.lag, 0, 1, 0, rebase);
    for (int y = 0; y <= 4; ++y) {
      EXPECT_EQ(f[y + 1].x, c.expected[y]) << c.count << " " << c.lag << " y=" << y;
      EXPECT_EQ(f[y + 1].y, y * kUnit);
      EXPECT_EQ(f[y + 1].z, 5);
      EXPECT_EQ(f[y + 1].raw, kRaw);
    }
  }
}

TEST(Zigzag, JustAfterTheThirdThresholdTheWholeNegativeAmplitudeComes) {
  // Q = 65536: at w = 2Q + 2, m = fmod(131074, 65538) = 65536.
  Fixture f({{8 * kUnit, 0, 0}, {0, 4 * kUnit, 0}, {0, 2 * kUnit + 2, 0}});
  uint8_t rebase = 0;
  Zigzag(f.model, f.extents, kAxisX, 1, 2, 0, 0, 1, 0, rebase);
  EXPECT_EQ(f[2].x, -131072);
}

TEST(Zigzag, BelowTheMeasuredMinimumTheWaveContinuesPeriodically) {
  Fixture f = WaveBoard();
  // After committed deformations a vertex may lie below the measured
  // minimum: one unit below it, it matches the vertex a period (4Q, 8 units)
  // further on.
  f.model.baseVertices[1].y = -kUnit;
  f.model.baseVertices[2].y = 7 * kUnit;
  uint8_t rebase = 0;
  Zigzag(f.model, f.extents, kAxisX, 1, 1, 0, 0, 1, 0, rebase);
  EXPECT_EQ(f[1].x, -65542);
  EXPECT_EQ(f[2].x, -65542);
}

TEST(Zigzag, RebaseRunTakesTheAppliedZigzagOutOfTheBase) {
  Fixture f = WaveBoard();
  uint8_t rebase = 0;
  Zigzag(f.model, f.extents, kAxisX, 1, 1, 0, 0, 1, 0, rebase);
  shared::CommitDeformation(f.model);  // the zigzag of height 1 is now in the base
  rebase = 1;
  Zigzag(f.model, f.extents, kAxisX, 2, 2, 0, 1, 1, 0, rebase);
  EXPECT_EQ(rebase, 0);
  for (int y = 0; y <= 4; ++y) EXPECT_EQ(f.model.baseVertices[y + 1].x, 0) << y;
  // The current vertices hold the new zigzag alone: height 2, count 2.
  const int32_t expected[] = {0, 262144, 8, -262128, 0};
  for (int y = 0; y <= 4; ++y) EXPECT_EQ(f[y + 1].x, expected[y]) << y;

  // A plain run does not touch the base again.
  Zigzag(f.model, f.extents, kAxisX, 0, 1, 0, 1, 1, 0, rebase);
  for (int y = 0; y <= 4; ++y) EXPECT_EQ(f[y + 1], f.model.baseVertices[y + 1]) << y;
}

TEST(Zigzag, RebaseWithAZeroAppliedHeightKeepsTheBase) {
  Fixture f = WaveBoard();
  const shared::MeshArray<MeshVertex> base = f.model.baseVertices;
  uint8_t rebase = 1;
  Zigzag(f.model, f.extents, kAxisX, 0, 3, 90, 0, 1, 0, rebase);
  EXPECT_EQ(rebase, 0);
  EXPECT_EQ(f.model.baseVertices, base);
  EXPECT_EQ(f.model.vertices, base);  // height 0: current = base
}

TEST(Zigzag, FlatProfileWritesNothingAndKeepsTheFlag) {
  Fixture f({{0, kUnit, 0}, {8 * kUnit, kUnit, 3}});
  f.Scribble();
  uint8_t rebase = 1;
  Zigzag(f.model, f.extents, kAxisX, 1, 1, 0, 1, 1, 0, rebase);
  EXPECT_TRUE(f.Scribbled());
  EXPECT_EQ(rebase, 1);
}

// ---- All four: no model, and the split over the cores -------------------------

TEST(Deformations, WithoutAModelTouchNothing) {
  ModelState model;
  MeshExtents extents;
  extents.maxX = extents.maxY = extents.maxZ = 8 * kUnit;
  uint8_t rebase = 1;
  Twist(model, extents, kAxisX, 90, 0);
  Spread(model, extents, kAxisY, 2, 0);
  Wave(model, extents, kAxisZ, 1, 1, 0, 0, 1, 0);
  Zigzag(model, extents, kAxisX, 1, 1, 0, 0, 1, 0, rebase);
  EXPECT_TRUE(model.vertices.empty());
  EXPECT_TRUE(model.baseVertices.empty());
  EXPECT_EQ(rebase, 1);
}

TEST(Deformations, LargeMeshesGiveEveryVertexItsOwnValue) {
  // Large enough to be split over threads; every vertex must come out as it
  // does when it is deformed alone against the same extents.
  constexpr int kCount = 70001;
  std::vector<std::array<int32_t, 3>> points;
  for (int i = 0; i < kCount; ++i)
    points.push_back({static_cast<int32_t>(int64_t{i} * 7919 % 600000 - 300000),
                      static_cast<int32_t>(int64_t{i} * 104729 % 900000 - 450000),
                      static_cast<int32_t>(int64_t{i} * 1299709 % 500000 - 250000)});
  const Fixture original(points);

  using Run = void (*)(ModelState&, const MeshExtents&);
  const Run runs[] = {
      [](ModelState& m, const MeshExtents& e) { Twist(m, e, kAxisY, 250, 1); },
      [](ModelState& m, const MeshExtents& e) { Spread(m, e, kAxisZ, -3, 0); },
      [](ModelState& m, const MeshExtents& e) { Wave(m, e, kAxisX, 5, 3, 30, 2, 7, 300); },
      [](ModelState& m, const MeshExtents& e) {
        uint8_t rebase = 1;
        Zigzag(m, e, kAxisY, 6, 5, 45, 3, 2, 200, rebase);
      },
  };
  for (size_t r = 0; r < std::size(runs); ++r) {
    Fixture whole = original;
    runs[r](whole.model, whole.extents);
    for (int i = 0; i < kCount; i += (i < 100 || kCount - i < 100) ? 1 : 37) {
      ModelState single;
      single.vertices = {original.model.vertices[i]};
      single.baseVertices = {original.model.baseVertices[i]};
      runs[r](single, original.extents);
      ASSERT_EQ(whole.model.vertices[i], single.vertices[0]) << r << " " << i;
      ASSERT_EQ(whole.model.baseVertices[i], single.baseVertices[0]) << r << " " << i;
    }
  }
}

}  // namespace
}  // namespace morvane
