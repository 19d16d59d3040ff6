/*
 * Builds the inputs that the cap-build tests and benchmarks share: fixed outlines, each a list of
 * integer points, a document filled from such a list in the editor's order, and the raster drawn
 * from a closed document. SmallOutlines gathers hand-placed polygons, regular ones from Circle and
 * seeded random ones. ClosedDocument turns any of them into a document, and DrawBuildRaster then
 * renders that document's closed dot list.
 */
#include "test_raster.h"

#include "platform/canvas.h"
#include "stelvik/geometry.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace testing_support {

using stelvik::Point;

stelvik::OutlineDocument ClosedDocument(const std::vector<Point>& points) {
  stelvik::OutlineDocument doc;
  for (Point p : points) {
    doc.dots.AddDot(p.x, p.y);
    // The extremes are updated after each dot is added, using the dots so far, before the closing
    // copy exists.
    stelvik::UpdateExtremes(doc.Extremes, doc.dots, p.x, p.y);
  }
  stelvik::CloseOutline(doc.dots);
  return doc;
}

stelvik::PixelSnapshot DrawBuildRaster(const stelvik::DotList& closedDots, int32_t width,
                                       int32_t height) {
  // The canvas lives only for this call; the returned snapshot is what the build reads.
  platform::Canvas hidden(width, height);
  stelvik::DrawBuildRaster(hidden, closedDots);
  return stelvik::SnapshotOf(hidden);
}

std::vector<Point> Circle(int32_t count, double radius, double centerX, double centerY) {
  std::vector<Point> points;
  for (int32_t k = 0; k < count; ++k) {
    // Angles grow with k from 0, so point 0 is (centerX + radius, centerY); for example, Circle(8,
    // 60, 200, 150) starts at (260, 150).
    const double angle = 2 * 3.14159265358979323846 * k / count;
    points.push_back({static_cast<int32_t>(std::round(centerX + radius * std::cos(angle))),
                      static_cast<int32_t>(std::round(centerY + radius * std::sin(angle)))});
  }
  return points;
}

std::vector<Outline> SmallOutlines() {
  std::vector<Outline> outlines;
  outlines.push_back({"triangle", {{20, 20}, {100, 30}, {50, 90}}});
  outlines.push_back({"square counterclockwise", {{20, 20}, {20, 80}, {80, 80}, {80, 20}}});
  outlines.push_back({"hexagon", Circle(6, 40, 60, 50)});
  outlines.push_back({"octagon", Circle(8, 45, 60, 50)});
  outlines.push_back({"L shape", {{10, 10}, {50, 10}, {50, 60}, {100, 60}, {100, 90}, {10, 90}}});
  outlines.push_back({"U shape",
                      {{10, 10}, {35, 10}, {35, 70}, {75, 70}, {75, 10}, {100, 10}, {100, 95}, {10, 95}}});
  outlines.push_back({"spiral",
                      {{10, 10}, {110, 10}, {110, 95}, {30, 95}, {30, 45}, {80, 45}, {80, 60},
                       {45, 60}, {45, 80}, {95, 80}, {95, 25}, {10, 25}}});
  std::vector<Point> star;
  for (int k = 0; k < 10; ++k) {
    const double angle = 2 * 3.14159265358979323846 * k / 10;
    const double r = k % 2 == 0 ? 45 : 18;
    star.push_back({static_cast<int32_t>(std::round(60 + r * std::cos(angle))),
                    static_cast<int32_t>(std::round(50 + r * std::sin(angle)))});
  }
  outlines.push_back({"star", star});
  std::vector<Point> comb{{10, 90}, {10, 10}};
  for (int tooth = 0; tooth < 4; ++tooth) {
    const int32_t x = 10 + 25 * tooth;
    comb.insert(comb.end(), {{x + 12, 10}, {x + 12, 60}, {x + 25, 60}});
  }
  comb.back() = {110, 60};
  comb.push_back({110, 90});
  outlines.push_back({"comb", comb});
  // The seed is fixed, so the random outlines are the same on every run.
  std::mt19937 random(11);
  for (int shape = 0; shape < 3; ++shape) {
    std::vector<Point> points;
    const int count = 7 + shape * 2;
    for (int k = 0; k < count; ++k) {
      // The jitter is under 0.3 of a step, so the angles stay in order and the polygon stays
      // star-shaped about (60, 50); the radii run from 15 to 44.
      const double angle = 2 * 3.14159265358979323846 * (k + 0.3 * (random() % 100) / 100.0) / count;
      const double r = 15 + random() % 30;
      points.push_back({static_cast<int32_t>(std::round(60 - r * std::cos(angle))),
                        static_cast<int32_t>(std::round(50 + r * std::sin(angle)))});
    }
    outlines.push_back({"random star-shaped " + std::to_string(shape), points});
  }
  return outlines;
}

}  // namespace testing_support
