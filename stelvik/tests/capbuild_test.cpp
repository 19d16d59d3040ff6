#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "literal_build.h"
#include "stelvik/mthread.h"
#include "test_raster.h"

namespace {

using namespace stelvik;
using testing_support::ClosedDocument;
using testing_support::DrawBuildRaster;

std::atomic<bool> kNeverCancelled{false};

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

}  // namespace
