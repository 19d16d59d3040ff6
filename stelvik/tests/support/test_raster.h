#pragma once
// Outlines for the tests and benchmarks, and the raster a build starts from.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stelvik/capbuild.h"
#include "stelvik/lists.h"

namespace testing_support {

// An outline as the editor leaves it before Divide: the points appended one
// by one with their extremes, then closed with the copy of point 0.
struct Outline {
  std::string name;
  std::vector<stelvik::Point> points;  // without the closing copy
};

stelvik::OutlineDocument ClosedDocument(const std::vector<stelvik::Point>& points);

// The raster of a closed document on a hidden image of the given size.
stelvik::PixelSnapshot DrawBuildRaster(const stelvik::DotList& closedDots, int32_t width,
                                       int32_t height);

// `count` points on a circle, clockwise on the screen, rounded half away
// from zero.
std::vector<stelvik::Point> Circle(int32_t count, double radius, double centerX, double centerY);

// Small outlines of every kind the build meets: convex, concave, spiral,
// star, comb and random star-shaped ones, all within 120 x 100 pixels.
std::vector<Outline> SmallOutlines();

}  // namespace testing_support

// Readable values in test failures.
namespace outline {
inline void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const TriangleNode& t, std::ostream* out) {
  *out << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}
}  // namespace outline
namespace stelvik {
inline void PrintTo(const RidgeNode& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ": " << r.dist << ")";
}
inline void PrintTo(const EdgeNode& e, std::ostream* out) { *out << "(" << e.a << ", " << e.b << ")"; }
}  // namespace stelvik
