#include "stelvik/distancemap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

namespace stelvik {

namespace {

// Coordinates and box sizes the build accepts; beyond them the grid cannot
// be held anyway, and every sum and product below stays far from overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;
constexpr int64_t kSideLimit = int64_t{1} << 24;

}  // namespace

DistanceGrid::DistanceGrid(const ExtremePoints& extremes, const DotList& dots) {
  int64_t minX = extremes[2].x, maxX = extremes[3].x;
  int64_t minY = extremes[0].y, maxY = extremes[1].y;
  for (const Point& p : dots.Nodes()) {
    minX = std::min<int64_t>(minX, p.x);
    maxX = std::max<int64_t>(maxX, p.x);
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
  }
  const int64_t width = maxX - minX + 3;  // the box and a ring of cells around it
  const int64_t height = maxY - minY + 3;
  if (minX < -kCoordinateLimit || maxX > kCoordinateLimit || minY < -kCoordinateLimit ||
      maxY > kCoordinateLimit || width > kSideLimit || height > kSideLimit)
    throw std::bad_alloc();
  minX_ = static_cast<int32_t>(minX);
  maxX_ = static_cast<int32_t>(maxX);
  minY_ = static_cast<int32_t>(minY);
  maxY_ = static_cast<int32_t>(maxY);
  stride_ = static_cast<int32_t>(width);
  cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

int32_t DistanceGrid::At(int32_t x, int32_t y) const { return InRing(x, y) ? Cell(x, y) : 0; }

int32_t DistanceGrid::Reach(int32_t x, int32_t y) const {
  if (!InRing(x, y)) return 0;
  return reach_[static_cast<size_t>(y - minY_ + 2) * static_cast<size_t>(stride_ + 2) +
                static_cast<size_t>(x - minX_ + 2)];
}

bool DistanceGrid::PrepareEdgeWalks(BuildMonitor& monitor) {
  const size_t width = static_cast<size_t>(stride_);
  const size_t height = cells_.size() / width;
  // A cell is open when it or one of its eight neighbours is not 0. The
  // non-zero cells dilated by one along the rows, then along the columns.
  std::vector<uint8_t> rowOpen(cells_.size());
  for (size_t y = 0; y < height; ++y) {
    const int32_t* row = &cells_[y * width];
    uint8_t* out = &rowOpen[y * width];
    for (size_t x = 0; x < width; ++x)
      out[x] = row[x] != 0 || (x > 0 && row[x - 1] != 0) || (x + 1 < width && row[x + 1] != 0);
  }
  // The reach map has one more ring than the cells, all closed: every cell
  // beyond the grid's ring is 0 and so are its neighbours.
  const size_t paddedWidth = width + 2;
  constexpr uint16_t kFar = UINT16_MAX;
  reach_.assign(paddedWidth * (height + 2), 0);
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const size_t i = y * width + x;
      const bool open = rowOpen[i] || (y > 0 && rowOpen[i - width]) ||
                        (y + 1 < height && rowOpen[i + width]);
      reach_[(y + 1) * paddedWidth + x + 1] = open ? kFar : 0;
    }
  }
  // Chessboard distance to the nearest closed cell, in two passes.
  auto relax = [](uint16_t& r, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    if (r == 0) return;
    const int32_t nearest = std::min(std::min(a, b), std::min(c, d)) + 1;
    r = static_cast<uint16_t>(std::min<int32_t>(r, nearest));
  };
  uint16_t* reach = reach_.data();
  for (size_t y = 1; y <= height; ++y) {
    for (size_t i = y * paddedWidth + 1; i <= y * paddedWidth + width; ++i)
      relax(reach[i], reach[i - 1], reach[i - paddedWidth - 1], reach[i - paddedWidth],
            reach[i - paddedWidth + 1]);
    if (monitor.CancelRequested()) return false;
  }
  for (size_t y = height; y >= 1; --y) {
    for (size_t i = y * paddedWidth + width; i >= y * paddedWidth + 1; --i)
      relax(reach[i], reach[i + 1], reach[i + paddedWidth + 1], reach[i + paddedWidth],
            reach[i + paddedWidth - 1]);
    if (monitor.CancelRequested()) return false;
  }
  return true;
}

int16_t CopyRaster(DistanceGrid& grid, const PixelSnapshot& raster, BuildMonitor& monitor) {
  for (int32_t y = grid.minY(); y <= grid.maxY(); ++y) {
    for (int32_t x = grid.minX(); x <= grid.maxX(); ++x)
      grid.Cell(x, y) = static_cast<int32_t>(raster.Pixel(x, y) & 0xFFFFFF);  // TColor 0x00BBGGRR
    if (monitor.CancelRequested()) return 1;
  }
  return 0;
}

int16_t DistanceTransform(DistanceGrid& grid, BuildMonitor& monitor) {
  const int32_t minX = grid.minX(), maxX = grid.maxX(), minY = grid.minY(), maxY = grid.maxY();
  for (int32_t y = minY; y <= maxY; ++y) {
    int32_t* row = &grid.Cell(minX, y);
    const int32_t* above = &grid.Cell(minX, y - 1);
    for (int32_t i = 0; i <= maxX - minX; ++i)
      row[i] = std::min({row[i], row[i - 1] + 1, above[i] + 1});
    monitor.ReportInBand(0, 5, y - minY, maxY - minY - 1);
    if (monitor.CancelRequested()) return 1;
  }
  for (int32_t y = maxY; y >= minY; --y) {
    int32_t* row = &grid.Cell(minX, y);
    const int32_t* below = &grid.Cell(minX, y + 1);
    for (int32_t i = maxX - minX; i >= 0; --i)
      row[i] = std::min({row[i], row[i + 1] + 1, below[i] + 1});
    // 5 * (y - maxY) / (minY - maxY - 1) + 5, with both signs turned: the
    // same quotient, and a divisor that is never 0.
    monitor.ReportInBand(5, 5, maxY - y, maxY - minY + 1);
    if (monitor.CancelRequested()) return 1;
  }
  return 0;
}

int16_t FindRidges(const DistanceGrid& grid, RidgeList& ridges, BuildMonitor& monitor) {
  const int32_t minY = grid.minY(), maxY = grid.maxY();
  std::vector<RidgeNode> found;
  int16_t result = 0;
  for (int32_t y = minY; y <= maxY; ++y) {
    for (int32_t x = grid.minX(); x <= grid.maxX(); ++x) {
      const int32_t v = grid.Cell(x, y);
      if (v != 0 && v >= grid.Cell(x, y - 1) && v >= grid.Cell(x - 1, y) &&
          v >= grid.Cell(x + 1, y) && v >= grid.Cell(x, y + 1))
        found.push_back({x, y, v});
    }
    monitor.ReportInBand(10, 5, y - minY, maxY - minY - 1);
    if (monitor.CancelRequested()) {
      result = 1;
      break;
    }
  }
  ridges.AddRidges(found);
  return result;
}

}  // namespace stelvik
