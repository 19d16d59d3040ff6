#include "zahlix/gearoutline.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "cog_fixture.h"

namespace zahlix {
namespace {

using outline::Point;
using outline::TriangleNode;
using test::BuildCog;
using test::WithHole;

int64_t Cross(const CogOutline& cog, const TriangleNode& t) {
  const Point a = cog.dots.GetDot(t.a);
  const Point b = cog.dots.GetDot(t.b);
  const Point c = cog.dots.GetDot(t.c);
  return (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
}

TEST(Radii, TipFromThePreviewRootRoundedFromThePercentage) {
  EXPECT_EQ(TipRadiusOfPreview(), 32);
  struct Case {
    int32_t p;
    int16_t root;
  };
  for (const Case c : {Case{50, 16}, Case{1, 0}, Case{100, 32}, Case{48, 15}, Case{52, 17},
                       Case{99, 32}, Case{2, 1}}) {
    EXPECT_EQ(RootRadiusFor(32, c.p), c.root) << c.p;
  }
}

TEST(Outline, DefaultWheel) {
  const CogOutline cog = BuildCog({});
  ASSERT_EQ(cog.dots.Count(), 129);
  ASSERT_EQ(cog.triangles.Count(), 128);
  EXPECT_EQ(cog.RootRadius, 16);

  // Tooth 0 stands unturned along x; tooth 1 is turned by 11.25 degrees with
  // the programs' pi.
  const Point tooth0[] = {{10485760, -655360}, {20971520, -327680}, {20971520, 327680},
                          {10485760, 655360}};
  const Point tooth1[] = {{10412133, 1402901}, {20632485, 3769953}, {20504631, 4412720},
                          {10156425, 2688436}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cog.dots.GetDot(k), tooth0[k]) << k;
    EXPECT_EQ(cog.dots.GetDot(4 + k), tooth1[k]) << k;
  }
  EXPECT_EQ(cog.dots.GetDot(128), (Point{0, 0}));

  EXPECT_EQ(cog.triangles.GetTriangle(0), (TriangleNode{2, 1, 0}));
  EXPECT_EQ(cog.triangles.GetTriangle(1), (TriangleNode{0, 3, 2}));
  EXPECT_EQ(cog.triangles.GetTriangle(62), (TriangleNode{126, 125, 124}));
  // The fan: the root edge of a tooth, then the gap to the next tooth; the
  // last gap closes on point 0.
  EXPECT_EQ(cog.triangles.GetTriangle(64), (TriangleNode{3, 0, 128}));
  EXPECT_EQ(cog.triangles.GetTriangle(65), (TriangleNode{4, 3, 128}));
  EXPECT_EQ(cog.triangles.GetTriangle(127), (TriangleNode{0, 127, 128}));

  EXPECT_EQ(CountVerticesFaces(cog, {}), (MeshCounts{2178, 4352}));
  EXPECT_EQ(CountsText(CountVerticesFaces(cog, {})), "F:4352 V:2178");
}

TEST(Outline, DefaultWheelWithHole) {
  const CogOutline cog = BuildCog(WithHole());
  ASSERT_EQ(cog.dots.Count(), 192);
  ASSERT_EQ(cog.triangles.Count(), 192);
  // The hole points are the root corners shrunk by h = 50%.
  EXPECT_EQ(cog.dots.GetDot(128), (Point{5242880, -327680}));
  EXPECT_EQ(cog.dots.GetDot(129), (Point{5242880, 327680}));
  const Point p0 = cog.dots.GetDot(4);
  const Point p3 = cog.dots.GetDot(7);
  EXPECT_EQ(cog.dots.GetDot(130), (Point{p0.x / 2, p0.y / 2}));
  EXPECT_EQ(cog.dots.GetDot(131), (Point{p3.x / 2, p3.y / 2}));

  EXPECT_EQ(cog.triangles.GetTriangle(64), (TriangleNode{3, 0, 128}));
  EXPECT_EQ(cog.triangles.GetTriangle(65), (TriangleNode{128, 129, 3}));
  EXPECT_EQ(cog.triangles.GetTriangle(66), (TriangleNode{4, 3, 129}));
  EXPECT_EQ(cog.triangles.GetTriangle(67), (TriangleNode{129, 130, 4}));
  // The last tooth closes on point 0 and the first hole point.
  EXPECT_EQ(cog.triangles.GetTriangle(190), (TriangleNode{0, 127, 191}));
  EXPECT_EQ(cog.triangles.GetTriangle(191), (TriangleNode{191, 128, 0}));

  const CogSettings settings = WithHole();
  EXPECT_EQ(CountVerticesFaces(cog, settings), (MeshCounts{3264, 6528}));
}

TEST(Outline, EveryTriangleWindsClockwiseWithYUp) {
  for (const CogSettings& settings : {CogSettings{}, WithHole(), CogSettings{.n = 2, .t = 0},
                                      WithHole({.n = 3, .t = 20, .h = 90})}) {
    const CogOutline cog = BuildCog(settings);
    for (const TriangleNode& t : cog.triangles.Nodes())
      EXPECT_LT(Cross(cog, t), 0) << settings.n << " " << t.a << "," << t.b << "," << t.c;
  }
}

TEST(Outline, CollapsedShapesKeepTheirCounts) {
  const CogSettings pointed{.t = 100};
  const CogOutline sharp = BuildCog(pointed);
  EXPECT_EQ(sharp.dots.GetDot(1), (Point{20971520, 0}));
  EXPECT_EQ(sharp.dots.GetDot(2), (Point{20971520, 0}));
  EXPECT_EQ(Cross(sharp, sharp.triangles.GetTriangle(0)), 0);
  EXPECT_EQ(CountVerticesFaces(sharp, pointed), (MeshCounts{2178, 4352}));

  // A root radius of 0: every tooth is a spoke and no triangle has an area.
  for (const CogSettings& settings : {CogSettings{}, WithHole()}) {
    const CogOutline spokes = BuildCog(settings, 1);
    EXPECT_EQ(spokes.RootRadius, 0);
    EXPECT_EQ(spokes.dots.GetDot(0), (Point{0, 0}));
    EXPECT_EQ(spokes.dots.GetDot(3), (Point{0, 0}));
    for (const TriangleNode& t : spokes.triangles.Nodes()) EXPECT_EQ(Cross(spokes, t), 0);
    EXPECT_EQ(CountVerticesFaces(spokes, settings), CountVerticesFaces(BuildCog(settings), settings));
  }

  // h = 100: the hole points are the root corners.
  const CogOutline wide = BuildCog(WithHole({.h = 100}));
  for (int32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(wide.dots.GetDot(128 + 2 * i), wide.dots.GetDot(4 * i));
    EXPECT_EQ(wide.dots.GetDot(129 + 2 * i), wide.dots.GetDot(4 * i + 3));
  }
}

TEST(Counts, SliderExtremes) {
  struct Case {
    CogSettings settings;
    int32_t points, triangles;
    MeshCounts counts;
  };
  const Case cases[] = {
      {{.n = 2, .z = 32, .d = 0}, 9, 8, {9, 8}},
      {{.n = 2, .hole = true, .z = 1, .d = 0}, 12, 12, {12, 12}},
      {{.n = 2, .t = 0, .z = 1, .d = 1}, 9, 8, {18, 32}},
      {{.n = 2, .t = 100, .h = 1, .hole = true, .z = 1, .d = 32}, 12, 12, {24, 48}},
      {{.n = 32, .z = 16, .d = 0}, 129, 128, {129, 128}},
      {{.n = 32, .z = 16, .d = 1}, 129, 128, {2178, 4352}},
      {{.n = 64, .t = 0, .z = 32, .d = 32}, 257, 256, {8450, 16896}},
      {{.n = 64, .t = 100, .h = 100, .hole = true, .z = 32, .d = 32}, 384, 384, {12672, 25344}},
      {{.n = 64, .hole = true, .z = 32, .d = 0}, 384, 384, {384, 384}},
  };
  for (const Case& c : cases) {
    for (int32_t p : {1, 50, 100}) {
      const CogOutline cog = BuildCog(c.settings, p);
      SCOPED_TRACE(::testing::Message() << "n " << c.settings.n << " hole " << c.settings.hole
                                        << " z " << c.settings.z << " d " << c.settings.d
                                        << " p " << p);
      EXPECT_EQ(cog.dots.Count(), c.points);
      EXPECT_EQ(cog.triangles.Count(), c.triangles);
      EXPECT_EQ(CountVerticesFaces(cog, c.settings), c.counts);
    }
  }
}

class Preview : public ::testing::Test {
 protected:
  platform::Canvas canvas{kPreviewSize, kPreviewSize};
};

TEST_F(Preview, DefaultWheel) {
  const CogOutline cog = BuildCog({});
  DrawPreview(cog, {}, canvas);
  EXPECT_EQ(canvas.Pixel(0, 0), kBackgroundColor);
  EXPECT_EQ(canvas.Pixel(255, 255), kBackgroundColor);
  EXPECT_EQ(canvas.Pixel(128, 128), kWheelColor);  // the centre point is not drawn
  // Tooth 0 spans (192, 124) .. (256, 130): its tips lie one column beyond
  // the last, so the last column is filled up to the edge.
  EXPECT_EQ(canvas.Pixel(192, 124), 0x000000u);  // outlined in black
  EXPECT_EQ(canvas.Pixel(192, 132), 0x000000u);
  EXPECT_EQ(canvas.Pixel(255, 128), kWheelColor);
  EXPECT_EQ(canvas.Pixel(255, 120), kBackgroundColor);  // between two teeth
  EXPECT_EQ(canvas.Pixel(200, 128), kWheelColor);
  // The root circle lies at 64 pixels: inside it all is wheel.
  EXPECT_EQ(canvas.Pixel(128 - 60, 128), kWheelColor);
  EXPECT_EQ(canvas.Pixel(128, 128 + 60), kWheelColor);
}

TEST_F(Preview, HoleIsPaintedBlackOverTheWheel) {
  const CogSettings settings = WithHole();
  DrawPreview(BuildCog(settings), settings, canvas);
  // The hole reaches half the root radius, 32 pixels: tooth 0's hole points
  // are (160, 126) and (160, 130).
  EXPECT_EQ(canvas.Pixel(128, 128), kBackgroundColor);
  EXPECT_EQ(canvas.Pixel(159, 128), kBackgroundColor);
  EXPECT_EQ(canvas.Pixel(160, 128), 0x000000u);  // the hole's outline
  EXPECT_EQ(canvas.Pixel(161, 128), kWheelColor);
  EXPECT_EQ(canvas.Pixel(255, 128), kWheelColor);
  EXPECT_EQ(canvas.Pixel(128, 128 - 40), kWheelColor);
}

TEST_F(Preview, RedrawReplacesThePreviousWheel) {
  DrawPreview(BuildCog(WithHole()), WithHole(), canvas);
  const CogSettings small{.n = 2};
  DrawPreview(BuildCog(small, 10), small, canvas);
  // Two spiky teeth along x; nothing is left of the wheel before.
  EXPECT_EQ(canvas.Pixel(128, 128 - 40), kBackgroundColor);
  EXPECT_EQ(canvas.Pixel(128 + 60, 128), kWheelColor);
}

}  // namespace
}  // namespace zahlix
