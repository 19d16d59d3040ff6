#pragma once
// The last stages of the cap build: the edge network joining the outline
// points, the ridge points and the edges' midpoints, and the cap triangles
// formed from it.

#include <cstdint>

#include "stelvik/capbuild.h"
#include "stelvik/distancemap.h"
#include "stelvik/lists.h"

namespace stelvik {

// Stages of the build: 1 when cancelled, 0 when done.
int16_t MakeEdges(OutlineDocument& doc, DistanceGrid& grid, BuildMonitor& monitor);
int16_t MakeTriangles(OutlineDocument& doc, BuildMonitor& monitor);

// -1 when the edge leaves the filled area of the grid: a cell of its walk
// from one end towards the other has nine cells all 0; 1 otherwise. Needs
// PrepareEdgeWalks.
int16_t EdgeInside(const DistanceGrid& grid, const VertexList& vertices, EdgeNode edge);

}  // namespace stelvik
