/*
 * Checks the plane geometry used by the editor and the build. It covers segment and edge crossing
 * tests that return -1 when segments meet and 1 when apart, and closing an outline with a copy of
 * its first point. It also covers the wrap-around segment numbering of an open outline, the
 * running extreme points, and the orientation of a closed outline. Each test builds small lists
 * with AddDot, AddVertex or AddEdge and compares the integer results case by case. Orientation is
 * also checked against the sign of the shoelace sum over the helper's sample outlines.
 */
#include <gtest/gtest.h>

#include "stelvik/geometry.h"
#include "stelvik/lists.h"
#include "test_raster.h"

namespace {

using namespace stelvik;

// Keeps the given order and appends no closing copy.
DotList Dots(std::initializer_list<Point> points) {
  DotList dots;
  for (Point p : points) dots.AddDot(p.x, p.y);
  return dots;
}

TEST(SegmentsCross, DecidesByTheFirstStepThatApplies) {
  struct Case {
    const char* name;
    Point p1, p2, p3, p4;
    int16_t expected;
  };
  // The cases follow the order of the checks. A zero-length segment comes first and counts as
  // meeting even far away. A shared end point counts as apart, even when the second segment
  // doubles back along the first. Disjoint boxes count as apart. Collinear segments meet when the
  // second starts inside the first, but a second that contains the first gives 1.
  const Case cases[] = {
      {"zero length meets everything", {5, 5}, {5, 5}, {100, 100}, {200, 300}, -1},
      {"zero length second segment", {0, 0}, {10, 0}, {50, 50}, {50, 50}, -1},
      {"shared end point", {0, 0}, {10, 0}, {10, 0}, {20, 5}, 1},
      {"shared end, doubling back along the first", {0, 0}, {10, 0}, {10, 0}, {5, 0}, 1},
      {"separate boxes", {0, 0}, {10, 10}, {11, 0}, {20, 10}, 1},
      {"T-junction on touching boxes", {0, 0}, {10, 0}, {10, -5}, {10, 5}, -1},
      {"proper crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, -1},
      {"lines cross beyond the second segment", {0, 0}, {10, 10}, {0, 10}, {4, 6}, 1},
      {"parallel", {0, 0}, {10, 5}, {0, 2}, {10, 7}, 1},
      {"collinear, overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, -1},
      {"collinear, second inside first", {0, 0}, {15, 0}, {5, 0}, {10, 0}, -1},
      {"collinear, second around first", {5, 0}, {10, 0}, {0, 0}, {15, 0}, 1},
      {"collinear diagonal, overlapping", {0, 0}, {10, 10}, {5, 5}, {20, 20}, -1},
      {"first horizontal", {0, 5}, {10, 5}, {5, 0}, {6, 10}, -1},
      {"second horizontal, missed", {5, 0}, {6, 10}, {7, 5}, {20, 5}, 1},
      {"first vertical", {5, 0}, {5, 10}, {0, 0}, {10, 10}, -1},
      {"second vertical", {0, 10}, {10, 0}, {5, 0}, {5, 4}, 1},
      {"both vertical, overlapping", {0, 0}, {0, 10}, {0, 5}, {0, 15}, -1},
      {"both vertical, second around first", {0, 5}, {0, 10}, {0, 0}, {0, 15}, 1},
      // The end point (186, 213) lies exactly on the other segment, but the
      // crossing point formed in single precision falls just outside.
      {"single-precision crossing point", {234, 113}, {186, 213}, {216, 246}, {156, 180}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
}

TEST(EdgesCross, SameEdgesAndHalvesOverlap) {
  VertexList vertices;
  for (Point p : {Point{0, 0}, Point{10, 0}, Point{5, 0}, Point{5, 8}, Point{20, 20}, Point{3, -4}})
    vertices.AddVertex(p);
  // Edges hold vertex indices; vertex 2 is the midpoint of edge 0.
  EdgeList edges;
  edges.AddEdge(0, 1);  // 0: the full edge
  edges.AddEdge(1, 0);  // 1: its reverse
  edges.AddEdge(0, 2);  // 2: its first half
  edges.AddEdge(2, 1);  // 3: its second half
  edges.AddEdge(0, 3);  // 4: shares vertex 0 only
  edges.AddEdge(3, 5);  // 5: crosses edge 0? no: (5,8)-(3,-4) crosses y = 0 at x = 4.33
  edges.AddEdge(3, 4);  // 6: far away from edge 0
  // An edge meets itself, its reverse and its own half, while edges sharing only one vertex, as
  // the halves do at vertex 2, are apart.
  EXPECT_EQ(EdgesCross(edges, vertices, 0, 0), -1);
  EXPECT_EQ(EdgesCross(edges, vertices, 0, 1), -1);
  EXPECT_EQ(EdgesCross(edges, vertices, 0, 2), -1);
  EXPECT_EQ(EdgesCross(edges, vertices, 2, 0), -1);
  EXPECT_EQ(EdgesCross(edges, vertices, 3, 1), -1);
  EXPECT_EQ(EdgesCross(edges, vertices, 2, 3), 1);  // halves meet only at the midpoint
  EXPECT_EQ(EdgesCross(edges, vertices, 0, 4), 1);
  // Edge 5 runs from (5, 8) to (3, -4) and reaches y = 0 at x = 11/3, within 0 to 10, so it meets
  // edge 0.
  EXPECT_EQ(EdgesCross(edges, vertices, 0, 5), -1);
  EXPECT_EQ(EdgesCross(edges, vertices, 0, 6), 1);
}

TEST(CloseOutline, AppendsTheClosingCopyAndTestsTheClosingSegment) {
  DotList one = Dots({{4, 5}});
  // One or two points cannot cross, so the result is 1; the copy is appended either way.
  EXPECT_EQ(CloseOutline(one), 1);
  EXPECT_EQ(one.Count(), 2);
  EXPECT_EQ(one.GetDot(1), (Point{4, 5}));
  DotList two = Dots({{4, 5}, {9, 9}});
  EXPECT_EQ(CloseOutline(two), 1);
  EXPECT_EQ(two.Count(), 3);

  DotList square = Dots({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(CloseOutline(square), 1);
  DotList crossing = Dots({{0, 0}, {10, 10}, {20, 0}, {20, 10}});
  // The closing segment (20, 10) to (0, 0) meets segment 1 near (13.3, 6.7), so the result is -1.
  // The copy still stays.
  EXPECT_EQ(CloseOutline(crossing), -1);
  EXPECT_EQ(crossing.Count(), 5);
  EXPECT_EQ(crossing.GetDot(4), (Point{0, 0}));
}

TEST(DotLinesCross, SegmentsWrapAroundTheOpenOutline) {
  // Without the closing copy, segment n - 1 runs from the last point to point 0.
  DotList dots = Dots({{0, 0}, {10, 10}, {20, 0}, {20, 10}});
  // Segment 1, from (10, 10) to (20, 0), meets segment 3, which wraps from (20, 10) back to (0,
  // 0).
  EXPECT_EQ(DotLinesCross(dots, 1, 3), -1);
  EXPECT_EQ(DotLinesCross(dots, 4, 2), 1);  // i is taken modulo n: segment 0
}

TEST(UpdateExtremes, FirstPointSetsAllThenOnlyStrictImprovements) {
  // The slots are, in order: smallest y, largest y, smallest x, largest x.
  ExtremePoints extremes{};
  DotList dots;
  auto add = [&](int32_t x, int32_t y) {
    dots.AddDot(x, y);
    UpdateExtremes(extremes, dots, x, y);
  };
  add(50, 50);
  EXPECT_EQ(extremes, (ExtremePoints{Point{50, 50}, {50, 50}, {50, 50}, {50, 50}}));
  add(30, 20);
  add(40, 20);  // the same smallest y: the earlier point stays
  add(90, 80);
  // (10, 80) ties the largest y with the earlier (90, 80), so it takes only the smallest x.
  add(10, 80);
  EXPECT_EQ(extremes, (ExtremePoints{Point{30, 20}, {90, 80}, {10, 80}, {90, 80}}));
}

TEST(Orientation, ClockwiseOnTheScreenIsOne) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    int16_t expected;
  };
  // The cases put the neighbours of the topmost point in edge positions: straight below it, or
  // across the wrap between the last and first point.
  const Case cases[] = {
      {"square clockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1},
      {"square counterclockwise", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, -1},
      {"previous point straight below the top", {{10, 0}, {20, 15}, {10, 20}}, 1},
      {"next point straight below the top", {{10, 0}, {10, 20}, {20, 15}}, -1},
      {"flatter previous neighbour", {{10, 20}, {5, 2}, {0, 0}, {9, 30}}, -1},
      {"top at the end, reference at the start", {{20, 10}, {0, 10}, {10, 0}}, 1},
      {"top at the start, reference at the end", {{10, 0}, {20, 10}, {0, 1}}, 1},
      {"the same, counterclockwise", {{10, 0}, {0, 10}, {20, 1}}, -1},
  };
  for (const Case& c : cases) {
    DotList dots;
    for (Point p : c.points) dots.AddDot(p.x, p.y);
    // Orientation reads a closed list, with the copy of point 0 at the end.
    CloseOutline(dots);
    EXPECT_EQ(Orientation(dots), c.expected) << c.name;
  }
}

TEST(Orientation, AgreesWithTheSignedAreaOfSimpleOutlines) {
  for (const auto& outline : testing_support::SmallOutlines()) {
    // Each outline is also reversed, so both results are checked for every shape.
    for (bool reversed : {false, true}) {
      std::vector<Point> points = outline.points;
      if (reversed) std::reverse(points.begin(), points.end());
      int64_t twiceArea = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i], q = points[(i + 1) % points.size()];
        // 64-bit products keep the sum from overflowing. A positive sum means clockwise on a
        // screen whose y grows downward; the clockwise square above gives 100 + 100 = 200.
        twiceArea += int64_t{p.x} * q.y - int64_t{q.x} * p.y;
      }
      const OutlineDocument doc = testing_support::ClosedDocument(points);
      EXPECT_EQ(Orientation(doc.dots), twiceArea > 0 ? 1 : -1) << outline.name << reversed;
    }
  }
}

}  // namespace
