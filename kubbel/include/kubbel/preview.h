#pragma once
// The geometry of the box's 2-D front view: the yellow silhouette (two
// rectangles forming a cross and four quarter discs) and the black lines that
// show how the front is divided (the flat face's grid, the ring lines of the
// four rounded edges, the corners' triangles and outer arcs).
//
// Only the side s of the flat face is single precision; every other quantity
// is double, and pixel positions are truncated toward zero.

#include <cstdint>
#include <vector>

#include "kubbel/boxmesh.h"

namespace kubbel {

struct PreviewPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PreviewPoint&, const PreviewPoint&) = default;
};

// Covers left <= x < right, top <= y < bottom.
struct PreviewRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const PreviewRect&, const PreviewRect&) = default;
};

// A polyline: segments from each point to the next, the last point excluded.
using PreviewPolyline = std::vector<PreviewPoint>;

// The measures every drawing step starts from, for an image of width W and
// height H.
struct PreviewMeasures {
  double W = 0;
  double H = 0;
  float s = 0;        // side of the flat face in pixels
  int32_t R = 0;      // corner radius of the silhouette
  int32_t Rring = 0;  // corner radius of the ring lines and corner meshes
};

PreviewMeasures MeasurePreview(const BoxParameters& params, int32_t width, int32_t height);

// The vertical bar (flat face with the top and bottom strips), then the
// horizontal bar (flat face with the left and right strips).
std::vector<PreviewRect> FlatFaceRects(const BoxParameters& params, const PreviewMeasures& m);

// One filled polygon per corner, top right, top left, bottom left, bottom
// right: the corner's centre, then the n + 1 points of its arc.
std::vector<std::vector<PreviewPoint>> CornerPolygons(const BoxParameters& params,
                                                      const PreviewMeasures& m);

// Two-point lines: the columns, the rows, then for the strips top, bottom,
// left and right the ring lines 1..n and the strip's outer edge.
std::vector<PreviewPolyline> DivisionLines(const BoxParameters& params, const PreviewMeasures& m);

// For the corners top left, top right, bottom left, bottom right: the closed
// four-point outlines of the corner's triangles, then its outer arc.
std::vector<PreviewPolyline> CornerMeshLines(const BoxParameters& params, const PreviewMeasures& m);

}  // namespace kubbel
