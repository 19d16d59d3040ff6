/*
 * Checks the cap build against a literal transcription and tests its stages one at a time. Small
 * outlines, in both windings, must give exactly the ridges, vertices, edges, triangles and first
 * midpoint that literal::BuildCap gives. Separate tests drive DrawBuildRaster, CopyRaster,
 * DistanceTransform, FindRidges and EdgeInside on hand-made rasters and grids. The rest cover the
 * network's layout and triangle winding, extremes gone stale after an insertion, progress reports,
 * cancellation from the callback and from another thread, and a box too large to allocate. Each
 * build gets a BuildMonitor made from a cancel flag and an optional progress callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "literal_build.h"
#include "platform/canvas.h"
#include "stelvik/capbuild.h"
#include "stelvik/distancemap.h"
#include "stelvik/edgenetwork.h"
#include "stelvik/geometry.h"
#include "stelvik/lists.h"
#include "test_raster.h"

namespace {

using namespace stelvik;
using testing_support::ClosedDocument;
using testing_support::DrawBuildRaster;

// Never set, so monitors built on it never see a cancel request.
std::atomic<bool> kNeverCancelled{false};

// Copies a list's nodes into a vector so gtest can compare them with expected vectors and print
// them. The element type comes from what Nodes() returns, with const removed.
template <class List>
auto Values(const List& list) {
  using Node = typename std::decay_t<decltype(list.Nodes())>::element_type;
  return std::vector<std::remove_const_t<Node>>(list.Nodes().begin(), list.Nodes().end());
}

// Every segment pair of the outline is free of crossings, as the editor
// keeps it.
bool IsSimple(const std::vector<Point>& points) {
  DotList dots;
  for (Point p : points) dots.AddDot(p.x, p.y);
  // Every pair i < j is tried, and a DotLinesCross result of -1 counts as a crossing.
  const int32_t n = dots.Count();
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (DotLinesCross(dots, i, j) == -1) return false;
  return true;
}

TEST(CapBuild, MatchesThePlainTranscription) {
  for (const auto& outline : testing_support::SmallOutlines()) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(outline.name + (reversed ? " reversed" : ""));
      std::vector<Point> points = outline.points;
      if (reversed) std::reverse(points.begin(), points.end());
      ASSERT_TRUE(IsSimple(points));
      OutlineDocument doc = ClosedDocument(points);
      const PixelSnapshot raster = DrawBuildRaster(doc.dots, 130, 110);
      // The closed point list, closing copy included, is what the transcription takes, together
      // with the same extremes and raster the build sees.
      const std::vector<Point> closed(doc.dots.Nodes().begin(), doc.dots.Nodes().end());
      const literal::Cap expected = literal::BuildCap(closed, doc.Extremes, raster);

      BuildMonitor monitor(kNeverCancelled);
      ASSERT_EQ(RunCapBuild(doc, raster, monitor), BuildResult::Completed);
      EXPECT_EQ(Values(doc.ridges), expected.ridges);
      EXPECT_EQ(Values(doc.vertices), expected.vertices);
      EXPECT_EQ(Values(doc.edges), expected.edges);
      EXPECT_EQ(Values(doc.triangles), expected.triangles);
      EXPECT_EQ(doc.FirstMidpoint, expected.firstMidpoint);
      EXPECT_FALSE(doc.triangles.Empty());
    }
  }
}

// A raster from rows of characters: '.' outside (0), '#' inside, digits
// their own colour value.
PixelSnapshot RasterOf(const std::vector<std::string>& rows) {
  // Width comes from the first row, and every row is taken to be that long. Pixels are stored row
  // by row, and a digit such as '2' yields colour value 2.
  PixelSnapshot raster{static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), {}};
  for (const std::string& row : rows)
    for (char c : row)
      raster.pixels.push_back(c == '.' ? kRasterOutside
                              : c == '#' ? kRasterInside
                                         : static_cast<uint32_t>(c - '0'));
  return raster;
}

ExtremePoints BoxExtremes(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  // The grid built from these spans minX..maxX and minY..maxY inclusive, as Cells reads it:
  // BoxExtremes(0, 0, 7, 5) gives 8 columns by 6 rows.
  return {Point{minX, minY}, Point{minX, maxY}, Point{minX, minY}, Point{maxX, minY}};
}

// Reads the grid through At, one vector per row, for comparison with literal tables.
std::vector<std::vector<int32_t>> Cells(const DistanceGrid& grid) {
  std::vector<std::vector<int32_t>> rows;
  for (int32_t y = grid.minY(); y <= grid.maxY(); ++y) {
    rows.emplace_back();
    for (int32_t x = grid.minX(); x <= grid.maxX(); ++x) rows.back().push_back(grid.At(x, y));
  }
  return rows;
}

TEST(BuildRaster, OutlineInAFixedColourOverTheWhiteFill) {
  platform::Canvas hidden(40, 40);
  hidden.SetPenColor(0x000000);  // the hidden image's pen is black
  const OutlineDocument doc = ClosedDocument({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  stelvik::DrawBuildRaster(hidden, doc.dots);
  const PixelSnapshot raster = SnapshotOf(hidden);
  ASSERT_EQ(raster.width, 40);
  ASSERT_EQ(raster.height, 40);
  EXPECT_EQ(raster.Pixel(5, 5), kRasterOutside);
  EXPECT_EQ(raster.Pixel(20, 20), kRasterInside);
  for (int32_t i = 10; i <= 30; ++i) {
    EXPECT_EQ(raster.Pixel(i, 10), kRasterOutline);
    EXPECT_EQ(raster.Pixel(30, i), kRasterOutline);
    EXPECT_EQ(raster.Pixel(i, 30), kRasterOutline);
    EXPECT_EQ(raster.Pixel(10, i), kRasterOutline);
  }
  // A read outside the raster gives 0, and drawing leaves the canvas pen black.
  EXPECT_EQ(raster.Pixel(-1, 0), 0u);
  EXPECT_EQ(hidden.PenColor(), 0x000000u);
}

// A hidden image smaller than the outline grows to take in every point: the
// build sees the whole outline, not the part that fits.
TEST(BuildRaster, GrowsToTakeInEveryPoint) {
  platform::Canvas hidden(20, 15);
  const OutlineDocument doc = ClosedDocument({{10, 10}, {30, 10}, {30, 40}, {10, 40}});
  // The canvas grows to the largest x and y plus one. Here x reaches 30 and y reaches 40, so 20 by
  // 15 becomes 31 by 41.
  stelvik::DrawBuildRaster(hidden, doc.dots);
  const PixelSnapshot raster = SnapshotOf(hidden);
  EXPECT_EQ(raster.width, 31);
  EXPECT_EQ(raster.height, 41);
  EXPECT_EQ(raster.Pixel(25, 35), kRasterInside);
  EXPECT_EQ(raster.Pixel(30, 40), kRasterOutline);
  EXPECT_EQ(raster.Pixel(5, 5), kRasterOutside);

  platform::Canvas large(100, 100);  // large enough already: kept
  stelvik::DrawBuildRaster(large, doc.dots);
  EXPECT_EQ(large.Width(), 100);
  EXPECT_EQ(large.Height(), 100);
}

TEST(DistanceTransform, CityBlockDistanceToTheNearestOutsideCell) {
  const PixelSnapshot raster = RasterOf({
      "........",
      ".######.",
      ".######.",
      ".###2##.",
      ".######.",
      "........",
  });
  // The box reaches the raster's edge: beyond it every cell counts as 0.
  DistanceGrid grid(BoxExtremes(0, 0, 7, 5), DotList());
  BuildMonitor monitor(kNeverCancelled);
  ASSERT_EQ(CopyRaster(grid, raster, monitor), 0);
  ASSERT_EQ(DistanceTransform(grid, monitor), 0);
  // Each inside cell holds its city-block distance to the nearest outside cell. For example, (2,2)
  // is two steps from both row 0 and column 0.
  EXPECT_EQ(Cells(grid), (std::vector<std::vector<int32_t>>{
                             {0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 1, 1, 1, 1, 1, 1, 0},
                             {0, 1, 2, 2, 2, 2, 1, 0},
                             {0, 1, 2, 2, 2, 2, 1, 0},  // never more than the colour value
                             {0, 1, 1, 1, 1, 1, 1, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0},
                         }));

  // A box inside a filled raster: the cells around it count as outside.
  DistanceGrid inner(BoxExtremes(2, 1, 4, 3), DotList());
  // Only the 3 by 3 box is copied. Every cell beyond it counts as outside, so the box's border
  // cells get 1 and its centre gets 2.
  CopyRaster(inner, RasterOf({"#######", "#######", "#######", "#######", "#######"}), monitor);
  DistanceTransform(inner, monitor);
  EXPECT_EQ(Cells(inner), (std::vector<std::vector<int32_t>>{{1, 1, 1}, {1, 2, 1}, {1, 1, 1}}));
}

TEST(FindRidges, EveryCellOfAFlatTopLatestFirst) {
  DistanceGrid grid(BoxExtremes(0, 0, 6, 4), DotList());
  BuildMonitor monitor(kNeverCancelled);
  CopyRaster(grid, RasterOf({".......", ".#####.", ".#####.", ".#####.", "......."}), monitor);
  DistanceTransform(grid, monitor);
  RidgeList ridges;
  ASSERT_EQ(FindRidges(grid, ridges, monitor), 0);
  // Inside, the distance is 1 at the border and 2 along row 2 from x 2 to 4. Those three cells and
  // the four corners become ridges, larger distance first. RidgeList puts a new node before its
  // equals, so each group lists its cells in reverse row-by-row order.
  EXPECT_EQ(Values(ridges), (std::vector<RidgeNode>{
                               {4, 2, 2}, {3, 2, 2}, {2, 2, 2},             // the flat top
                               {5, 3, 1}, {1, 3, 1}, {5, 1, 1}, {1, 1, 1},  // the corners
                           }));
}

TEST(EdgeInside, StridingWalkAgreesWithTheCellByCellWalk) {
  // A fixed seed keeps all 20 rounds the same on every run.
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    // Blobs of filled cells on an empty raster.
    PixelSnapshot raster{90, 70, std::vector<uint32_t>(90 * 70, kRasterOutside)};
    for (int blob = 0; blob < 6; ++blob) {
      // Blob centres fall anywhere on the raster and radii run from 3 to 22, so blobs can touch
      // the raster's edge and each other.
      const int cx = random() % 90, cy = random() % 70, r = 3 + random() % 20;
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) raster.pixels[y * 90 + x] = kRasterInside;
    }
    DistanceGrid grid(BoxExtremes(2, 2, 87, 67), DotList());
    BuildMonitor monitor(kNeverCancelled);
    CopyRaster(grid, raster, monitor);
    DistanceTransform(grid, monitor);
    ASSERT_TRUE(grid.PrepareEdgeWalks(monitor));
    VertexList vertices;
    for (int i = 0; i < 60; ++i)
      vertices.AddVertex(2 + random() % 86, 2 + random() % 66);
    vertices.AddVertex(40, 30);
    vertices.AddVertex(40, 30);  // a zero-length edge
    vertices.AddVertex(40, 50);  // vertical
    vertices.AddVertex(70, 30);  // horizontal
    // Every ordered pair is tried, including a with itself and both directions of each edge. The
    // first disagreement is reported with its coordinates.
    for (int32_t a = 0; a < vertices.Count(); ++a) {
      for (int32_t b = 0; b < vertices.Count(); ++b) {
        ASSERT_EQ(EdgeInside(grid, vertices, {a, b}),
                  literal::EdgeInside(grid, vertices[a], vertices[b]))
            << vertices[a].x << "," << vertices[a].y << " " << vertices[b].x << "," << vertices[b].y;
      }
    }
  }
}

TEST(CapBuild, NetworkAndTrianglesOfSmallOutlines) {
  for (const auto& outline : testing_support::SmallOutlines()) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(outline.name + (reversed ? " reversed" : ""));
      std::vector<Point> points = outline.points;
      if (reversed) std::reverse(points.begin(), points.end());
      OutlineDocument doc = ClosedDocument(points);
      BuildMonitor monitor(kNeverCancelled);
      ASSERT_EQ(RunCapBuild(doc, DrawBuildRaster(doc.dots, 130, 110), monitor), BuildResult::Completed);

      // The first 2m edges are the outline halves in outline order.
      const auto m = static_cast<int32_t>(points.size());
      const int32_t fm = doc.FirstMidpoint;
      for (int32_t k = 0; k < m; ++k) {
        const int32_t next = (k + 1) % m;
        EXPECT_EQ(doc.vertices[k], points[k]);
        EXPECT_EQ(doc.vertices[fm + k], Midpoint(points[k], points[next]));
        // Edge 2k runs from point k to its midpoint, and edge 2k+1 runs from that midpoint to the
        // next point, wrapping at the last. The midpoints are indexed from FirstMidpoint.
        EXPECT_EQ(doc.edges[2 * k], (EdgeNode{k, fm + k}));
        EXPECT_EQ(doc.edges[2 * k + 1], (EdgeNode{fm + k, next}));
      }
      // Every triangle runs counterclockwise on the screen; a convex
      // outline has no collinear ones.
      const bool convex = outline.name == "hexagon" || outline.name == "octagon" ||
                          outline.name == "triangle" || outline.name.starts_with("square");
      for (const TriangleNode& t : doc.triangles.Nodes()) {
        const Point a = doc.vertices[t.a], b = doc.vertices[t.b], c = doc.vertices[t.c];
        // This is the same cross product MakeTriangles tests. It stores a, b, c when the value is
        // negative and c, b, a otherwise, so no stored triangle should come out positive. Zero
        // remains possible only for collinear corners of a non-convex outline.
        const int64_t cross = int64_t{b.x - a.x} * (c.y - b.y) - int64_t{b.y - a.y} * (c.x - b.x);
        if (convex) EXPECT_LT(cross, 0);
        else EXPECT_LE(cross, 0);
      }
    }
  }
}

TEST(CapBuild, PointsOutsideTheExtremesWidenTheGrid) {
  // A point inserted after the extremes were taken lies outside them; the
  // build still covers it and gives the lists of correct extremes.
  const std::vector<Point> points{{20, 20}, {100, 25}, {110, 95}, {15, 90}};
  // The stale document's extremes come from three points, reaching x 100 and y 90. The inserted
  // point (110, 95) lies beyond both.
  OutlineDocument stale = ClosedDocument({points[0], points[1], points[3]});
  stale.dots.InsertDot(2, points[2].x, points[2].y);
  OutlineDocument fresh = ClosedDocument(points);
  ASSERT_EQ(Values(stale.dots), Values(fresh.dots));
  // Both builds use one raster drawn from the full outline, so only their extremes differ.
  const PixelSnapshot raster = DrawBuildRaster(fresh.dots, 130, 110);
  BuildMonitor monitor(kNeverCancelled);
  ASSERT_EQ(RunCapBuild(stale, raster, monitor), BuildResult::Completed);
  ASSERT_EQ(RunCapBuild(fresh, raster, monitor), BuildResult::Completed);
  EXPECT_EQ(Values(stale.vertices), Values(fresh.vertices));
  EXPECT_EQ(Values(stale.triangles), Values(fresh.triangles));
}

TEST(CapBuild, ProgressStaysInItsBandsAndEndsAtTheTop) {
  struct Case {
    const char* name;
    std::vector<Point> points;
  };
  // The two thin cases are a 50 by 1 strip and three points on one row. They must still complete
  // with ordered reports within 0..100, but only the octagon must reach 100.
  const Case cases[] = {
      {"octagon", testing_support::Circle(8, 40, 60, 50)},
      {"two rows", {{10, 10}, {60, 10}, {60, 11}, {10, 11}}},
      {"one row", {{10, 10}, {60, 10}, {30, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineDocument doc = ClosedDocument(c.points);
    std::vector<int32_t> reports;
    BuildMonitor monitor(kNeverCancelled, [&](int32_t value) { reports.push_back(value); });
    EXPECT_EQ(RunCapBuild(doc, DrawBuildRaster(doc.dots, 130, 110), monitor), BuildResult::Completed);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GE(reports.front(), 0);
    EXPECT_LE(reports.back(), 100);
    if (std::string(c.name) == "octagon") {
      EXPECT_EQ(reports.back(), 100);
    }
  }
}

TEST(CapBuild, CancelEndsTheRunningStage) {
  const OutlineDocument closed = ClosedDocument(testing_support::Circle(12, 40, 60, 50));
  const PixelSnapshot raster = DrawBuildRaster(closed.dots, 130, 110);
  // The flag is raised when the progress first reaches the value.
  for (int32_t at : {-1, 0, 12, 30, 50, 70, 95, 100}) {
    SCOPED_TRACE(at);
    // Each round works on a fresh copy, so an earlier cancelled build leaves nothing behind.
    OutlineDocument doc = closed;
    std::atomic<bool> cancel{at < 0};
    int32_t last = 0;
    BuildMonitor monitor(cancel, [&](int32_t value) {
      last = value;
      if (value >= at) cancel = true;
    });
    EXPECT_EQ(RunCapBuild(doc, raster, monitor), BuildResult::Cancelled);
    // last equal to at shows that a report of exactly that value arrives and that none follows
    // once the flag is up. At -1, last stays 0.
    EXPECT_EQ(last, std::max(at, 0));
    if (at < 10) {
      EXPECT_TRUE(doc.ridges.Empty());
    }
    // The triangle stage reports in the band starting at 90 (ReportInBand(90, 10, ...) in
    // MakeTriangles). A cancel raised below 90 therefore ends the build before any triangle is
    // stored.
    if (at < 90) {
      EXPECT_TRUE(doc.triangles.Empty());
    }
  }
}

TEST(CapBuild, CancelFromTheGuiThreadReachesTheWorker) {
  OutlineDocument doc = ClosedDocument(testing_support::Circle(64, 140, 208, 164));
  const PixelSnapshot raster = DrawBuildRaster(doc.dots, 417, 329);
  std::atomic<bool> cancel{false};
  std::atomic<bool> halfway{false};
  int32_t last = 0;
  // At 15 the worker waits until the other thread has raised the flag, so
  // the flag always comes in the middle of the build.
  BuildMonitor monitor(cancel, [&](int32_t value) {
    last = value;
    // exchange lets only the first report at or above 15 wait; any later report passes straight
    // through.
    if (value >= 15 && !halfway.exchange(true))
      while (!cancel) std::this_thread::yield();
  });
  BuildResult result = BuildResult::Completed;
  std::thread worker([&] { result = RunCapBuild(doc, raster, monitor); });
  while (!halfway) std::this_thread::yield();
  cancel = true;
  worker.join();
  EXPECT_EQ(result, BuildResult::Cancelled);
  EXPECT_EQ(last, 15);
}

TEST(CapBuild, ABoxTooLargeToHoldIsAFailureNotACrash) {
  // The second point makes the box 2,000,000,000 wide. The build must return OutOfMemory rather
  // than crash, and a default PixelSnapshot is enough as the raster.
  OutlineDocument doc = ClosedDocument({{0, 0}, {2000000000, 0}, {0, 10}});
  BuildMonitor monitor(kNeverCancelled);
  EXPECT_EQ(RunCapBuild(doc, PixelSnapshot{}, monitor), BuildResult::OutOfMemory);
}

}  // namespace
