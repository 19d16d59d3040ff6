#pragma once
// The cap build transcribed plainly: every list a linked list read by
// walking from its head, every test in its written order, every cell of an
// edge walk looked at. Slow on purpose; the fast build must give the same
// lists.

#include <cstdint>
#include <vector>

#include "stelvik/capbuild.h"
#include "stelvik/distancemap.h"
#include "stelvik/edgenetwork.h"
#include "stelvik/lists.h"

namespace literal {

struct Cap {
  std::vector<stelvik::RidgeNode> ridges;
  std::vector<stelvik::Point> vertices;
  std::vector<stelvik::EdgeNode> edges;
  std::vector<stelvik::TriangleNode> triangles;
  int32_t firstMidpoint = 0;
};

// `dots` holds the outline points followed by the closing copy.
Cap BuildCap(const std::vector<stelvik::Point>& dots, const stelvik::ExtremePoints& extremes,
             const stelvik::PixelSnapshot& raster);

// The edge walk, one cell at a time, on the grid after the distance
// transform.
int16_t EdgeInside(const stelvik::DistanceGrid& grid, stelvik::Point p, stelvik::Point q);

}  // namespace literal
