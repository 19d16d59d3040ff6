#pragma once
// The first stages of the cap build: the raster copied into a grid over the
// outline's box, the distance transform, and the ridge points where the
// distance to the outline peaks.

#include <cstdint>
#include <vector>

#include "stelvik/capbuild.h"
#include "stelvik/lists.h"

namespace stelvik {

// The build's raster of int32 cells over the outline's box (rows minY..maxY,
// columns minX..maxX), the union of Extremes and the box of every point.
// Every cell outside the box reads as 0 (outside).
class DistanceGrid {
 public:
  // Throws std::bad_alloc when the box is too large to hold.
  DistanceGrid(const ExtremePoints& extremes, const DotList& dots);

  int32_t minX() const { return minX_; }
  int32_t maxX() const { return maxX_; }
  int32_t minY() const { return minY_; }
  int32_t maxY() const { return maxY_; }

  int32_t At(int32_t x, int32_t y) const;
  // Inside the box and the ring of cells around it only.
  int32_t& Cell(int32_t x, int32_t y) { return cells_[Index(x, y)]; }
  int32_t Cell(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }

  // After the distance transform: measures, for every cell, how far (in king
  // moves) the nearest cell lies whose nine cells are all 0, so EdgeInside
  // can stride over cells that cannot be outside. False when cancelled.
  bool PrepareEdgeWalks(BuildMonitor& monitor);
  bool EdgeWalksPrepared() const { return !reach_.empty(); }
  // 0 for a cell whose nine cells are all 0; outside the ring 0.
  int32_t Reach(int32_t x, int32_t y) const;

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - minY_ + 1) * static_cast<size_t>(stride_) +
           static_cast<size_t>(x - minX_ + 1);
  }
  bool InRing(int32_t x, int32_t y) const {
    return x >= minX_ - 1 && x <= maxX_ + 1 && y >= minY_ - 1 && y <= maxY_ + 1;
  }

  int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  int32_t stride_ = 0;  // cells per stored row, the ring included
  std::vector<int32_t> cells_;
  std::vector<uint16_t> reach_;
};

// Stages of the build: 1 when cancelled, 0 when done.
int16_t CopyRaster(DistanceGrid& grid, const PixelSnapshot& raster, BuildMonitor& monitor);
int16_t DistanceTransform(DistanceGrid& grid, BuildMonitor& monitor);
int16_t FindRidges(const DistanceGrid& grid, RidgeList& ridges, BuildMonitor& monitor);

}  // namespace stelvik
