#include "test_raster.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace testing_support {

using stelvik::Point;

stelvik::OutlineDocument ClosedDocument(const std::vector<Point>& points) {
  stelvik::OutlineDocument doc;
  for (Point p : points) {
    doc.dots.AddDot(p.x, p.y);
    stelvik::UpdateExtremes(doc.Extremes, doc.dots, p.x, p.y);
  }
  stelvik::CloseOutline(doc.dots);
  return doc;
}

namespace {

// A line without its last point.
void DrawLine(stelvik::PixelSnapshot& raster, Point from, Point to, uint32_t colour) {
  const int32_t dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int32_t sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int32_t err = dx + dy;
  Point p = from;
  while (p != to) {
    if (p.x >= 0 && p.y >= 0 && p.x < raster.width && p.y < raster.height)
      raster.pixels[static_cast<size_t>(p.y) * raster.width + p.x] = colour;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) err += dy, p.x += sx;
    if (e2 <= dx) err += dx, p.y += sy;
  }
}

// Even-odd fill of the pixels whose centres lie inside the polygon.
void FillPolygon(stelvik::PixelSnapshot& raster, const std::vector<Point>& polygon, uint32_t colour) {
  for (int32_t y = 0; y < raster.height; ++y) {
    const double cy = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Point p = polygon[i], q = polygon[(i + 1) % polygon.size()];
      if ((p.y <= cy) == (q.y <= cy)) continue;
      crossings.push_back(p.x + (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int32_t from = std::max(0, static_cast<int32_t>(std::ceil(crossings[i] - 0.5)));
      const int32_t to = std::min(raster.width - 1, static_cast<int32_t>(std::floor(crossings[i + 1] - 0.5)));
      for (int32_t x = from; x <= to; ++x) raster.pixels[static_cast<size_t>(y) * raster.width + x] = colour;
    }
  }
}

}  // namespace

stelvik::PixelSnapshot DrawBuildRaster(const stelvik::DotList& closedDots, int32_t width,
                                       int32_t height) {
  stelvik::PixelSnapshot raster{width, height,
                                std::vector<uint32_t>(static_cast<size_t>(width) * height,
                                                      stelvik::kRasterOutside)};
  const std::vector<Point> points(closedDots.Nodes().begin(), closedDots.Nodes().end());
  FillPolygon(raster, points, stelvik::kRasterInside);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    DrawLine(raster, points[i], points[i + 1], stelvik::kRasterOutline);
  return raster;
}

std::vector<Point> Circle(int32_t count, double radius, double centerX, double centerY) {
  std::vector<Point> points;
  for (int32_t k = 0; k < count; ++k) {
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
  std::mt19937 random(11);
  for (int shape = 0; shape < 3; ++shape) {
    std::vector<Point> points;
    const int count = 7 + shape * 2;
    for (int k = 0; k < count; ++k) {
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
