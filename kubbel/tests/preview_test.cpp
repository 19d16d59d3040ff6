/*
 * Checks the preview geometry against fixed pixel values on a 248 by 248 canvas. MeasurePreview
 * derives the measures from the box parameters, and FlatFaceRects, CornerPolygons, DivisionLines
 * and CornerMeshLines each take both the parameters and the measures. There is one test each for
 * the default box, full rounding, no rounding and a single corner segment. Xs and Ys take one
 * coordinate of each line's first point, so a run of lines can be compared as one vector.
 */
#include "kubbel/preview.h"

#include <gtest/gtest.h>

namespace kubbel {
namespace {

// This is the side of the window's image control, so the grid and ring values here are the same
// pixels that window_test reads off the screen.
constexpr int32_t kSide = 248;

// The x (or y) of the first point of `count` lines from `from`.
std::vector<int32_t> Xs(const std::vector<PreviewPolyline>& lines, size_t from, size_t count,
                        int32_t PreviewPoint::*coordinate = &PreviewPoint::x) {
  std::vector<int32_t> out;
  // `coordinate` is a pointer to member, so one loop serves both x and y. The caller must keep
  // from + count within lines.size(), and every line must have a first point.
  for (size_t i = from; i < from + count; ++i) out.push_back(lines[i][0].*coordinate);
  return out;
}
std::vector<int32_t> Ys(const std::vector<PreviewPolyline>& lines, size_t from, size_t count) {
  return Xs(lines, from, count, &PreviewPoint::y);
}

TEST(Preview, DefaultPicture) {
  const BoxParameters p;
  const PreviewMeasures m = MeasurePreview(p, kSide, kSide);
  EXPECT_EQ(m.s, 111.5999984741211f);
  EXPECT_EQ(m.R, 55);
  EXPECT_EQ(m.Rring, 55);

  EXPECT_EQ(FlatFaceRects(p, m),
            (std::vector<PreviewRect>{{68, 12, 179, 235}, {13, 68, 235, 179}}));

  const auto corners = CornerPolygons(p, m);
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[0][0], (PreviewPoint{179, 68}));
  EXPECT_EQ(corners[1][0], (PreviewPoint{68, 68}));
  EXPECT_EQ(corners[2][0], (PreviewPoint{68, 179}));
  EXPECT_EQ(corners[3][0], (PreviewPoint{179, 179}));
  ASSERT_EQ(corners[0].size(), 11u);
  // The arc stops short of the axis: 1.57 is a little less than a quarter turn.
  EXPECT_EQ(corners[0][1], (PreviewPoint{234, 68}));
  EXPECT_EQ(corners[0][10], (PreviewPoint{179, 14}));

  const auto lines = DivisionLines(p, m);
  // The lines come in this order: 10 vertical grid lines, then 10 horizontal ones, then four
  // groups of ring lines. The groups are above (20..29), below (30..39), left (40..49) and right
  // (50..59). Each group has one line more than the segment count.
  ASSERT_EQ(lines.size(), 10u + 10u + 4u * 10u);
  // 154, not 155: s is single precision, the rest double.
  const std::vector<int32_t> grid{68, 80, 93, 105, 117, 130, 142, 154, 167, 179};
  EXPECT_EQ(Xs(lines, 0, 10), grid);
  EXPECT_EQ(Ys(lines, 10, 10), grid);
  EXPECT_EQ(lines[0], (PreviewPolyline{{68, 12}, {68, 235}}));
  EXPECT_EQ(lines[10], (PreviewPolyline{{13, 68}, {236, 68}}));
  EXPECT_EQ(Ys(lines, 20, 10), (std::vector<int32_t>{58, 49, 40, 32, 26, 20, 16, 14, 13, 12}));
  EXPECT_EQ(lines[20], (PreviewPolyline{{68, 58}, {179, 58}}));
  EXPECT_EQ(Ys(lines, 30, 10), (std::vector<int32_t>{189, 198, 207, 215, 221, 227, 231, 233, 234, 235}));
  EXPECT_EQ(Xs(lines, 40, 10), (std::vector<int32_t>{58, 49, 40, 32, 26, 20, 16, 14, 13, 12}));
  EXPECT_EQ(lines[40], (PreviewPolyline{{58, 68}, {58, 179}}));
  EXPECT_EQ(Xs(lines, 50, 10), (std::vector<int32_t>{189, 198, 207, 215, 221, 227, 231, 233, 234, 235}));

  const auto mesh = CornerMeshLines(p, m);
  // Ring k holds k triangles, so rings 1..8 hold 36, and the arc polyline makes 37 per corner.
  const size_t perCorner = 8 * 9 / 2 + 1;  // triangles of rings 1..8, then the arc
  ASSERT_EQ(mesh.size(), 4 * perCorner);
  // Top left: the triangles with m = 1 start at p(k, 0), straight above the centre.
  const int32_t rho[] = {9, 18, 27, 35, 42, 47, 51, 54};
  size_t at = 0;
  // `at` grows by k, so mesh[at] is the first triangle of each ring, at 0, 1, 3, 6 and so on. Each
  // triangle is closed: four points, with the first repeated last.
  for (int32_t k = 1; k <= 8; ++k) {
    const PreviewPolyline& triangle = mesh[at];
    ASSERT_EQ(triangle.size(), 4u);
    EXPECT_EQ(triangle.front(), triangle.back());
    EXPECT_EQ(triangle[0], (PreviewPoint{68, 68 - rho[k - 1]})) << "ring " << k;
    at += static_cast<size_t>(k);
  }
  // The arc is the last polyline of the first corner, which is the top left one.
  const PreviewPolyline& arc = mesh[perCorner - 1];
  ASSERT_EQ(arc.size(), 10u);
  EXPECT_EQ(arc.front(), (PreviewPoint{68, 13}));
  EXPECT_EQ(arc.back(), (PreviewPoint{13, 68}));
  // Bottom right's arc runs from below its centre to the right side.
  EXPECT_EQ(mesh.back().front(), (PreviewPoint{179, 234}));
  EXPECT_EQ(mesh.back().back(), (PreviewPoint{234, 179}));
}

TEST(Preview, FullRounding) {
  const BoxParameters p{100, 9, 9, 9, 9};
  const PreviewMeasures m = MeasurePreview(p, kSide, kSide);
  // At 100% rounding the flat extent s is zero. Both flat rects shrink to a line, and every grid
  // line and corner centre falls on 124.
  EXPECT_EQ(m.s, 0.0f);
  EXPECT_EQ(m.R, 111);
  EXPECT_EQ(m.Rring, 111);
  const auto rects = FlatFaceRects(p, m);
  EXPECT_EQ(rects[0].left, rects[0].right);
  EXPECT_EQ(rects[1].top, rects[1].bottom);
  const auto lines = DivisionLines(p, m);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(lines[i][0].x, 124);
  for (size_t i = 10; i < 20; ++i) EXPECT_EQ(lines[i][0].y, 124);
  for (const auto& corner : CornerPolygons(p, m)) EXPECT_EQ(corner[0], (PreviewPoint{124, 124}));
}

TEST(Preview, NoRounding) {
  const BoxParameters p{0, 9, 9, 9, 9};
  const PreviewMeasures m = MeasurePreview(p, kSide, kSide);
  // At 0% rounding the radii are zero and the flat face fills the square from 12 to 235.
  EXPECT_EQ(m.s, 223.1999969482422f);
  EXPECT_EQ(m.R, 0);
  EXPECT_EQ(m.Rring, 0);
  EXPECT_EQ(FlatFaceRects(p, m),
            (std::vector<PreviewRect>{{12, 12, 235, 235}, {13, 12, 235, 235}}));
  // With radius 0, every corner polygon collapses onto its centre point.
  for (const auto& corner : CornerPolygons(p, m))
    for (const PreviewPoint& point : corner) EXPECT_EQ(point, corner[0]);
  // Every ring line lies on the flat face's edge.
  const auto lines = DivisionLines(p, m);
  for (size_t i = 20; i < 29; ++i) EXPECT_EQ(lines[i][0].y, 12);
}

TEST(Preview, OneSegment) {
  const BoxParameters p{50, 1, 9, 9, 9};
  const PreviewMeasures m = MeasurePreview(p, kSide, kSide);
  // With one corner segment, each strip has 2 ring lines instead of 10.
  EXPECT_EQ(DivisionLines(p, m).size(), 10u + 10u + 4u * 2u);
  const auto mesh = CornerMeshLines(p, m);
  // With 9 segments there are 8 triangle rings; with 1 there are none, so each corner keeps only
  // its two point arc.
  ASSERT_EQ(mesh.size(), 4u);  // no triangles: one arc per corner
  for (const auto& arc : mesh) EXPECT_EQ(arc.size(), 2u);
}

}  // namespace
}  // namespace kubbel
