#pragma once
// The outline extruder's geometry tests: whether outline segments or cap
// edges meet, closing the outline, its extreme points and its winding, and
// the two integer distances the cap build measures with.

#include <cstdint>
#include <cstdlib>
#include <algorithm>

#include "stelvik/lists.h"

namespace stelvik {

// Geometry tests: -1 when the segments meet (or the edge leaves the area, or
// the outline runs counterclockwise), 1 otherwise.

int16_t SegmentsCross(Point p1, Point p2, Point p3, Point p4);
int16_t DotLinesCross(const DotList& dots, int32_t i, int32_t j);
int16_t EdgesCross(const EdgeList& edges, const VertexList& vertices, int32_t e, int32_t f);
// The same test on two edges given by value.
int16_t EdgesCross(EdgeNode e, EdgeNode f, const VertexList& vertices);
// Appends the closing copy of point 0 and tests the closing segment against
// the outline.
int16_t CloseOutline(DotList& dots);
void UpdateExtremes(ExtremePoints& extremes, const DotList& dots, int32_t x, int32_t y);
// The winding of the closed outline (points plus the closing copy): 1
// clockwise on the screen, -1 counterclockwise.
int16_t Orientation(const DotList& dots);
// Each coordinate sum halved toward zero.
Point Midpoint(Point p, Point q);

// Distances between points in whole pixels: city-block (|dx| + |dy|) and
// chessboard (the larger of |dx| and |dy|).
inline int64_t CityBlock(Point p, Point q) {
  return std::abs(int64_t{p.x} - q.x) + std::abs(int64_t{p.y} - q.y);
}
inline int64_t Chebyshev(Point p, Point q) {
  return std::max(std::abs(int64_t{p.x} - q.x), std::abs(int64_t{p.y} - q.y));
}

}  // namespace stelvik
