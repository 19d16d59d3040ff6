#pragma once
// The outline extruder's document lists, its geometry tests and the cap
// build that the worker thread runs: distance map, ridge points, the edge
// network and the cap triangles.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "outline/lists.h"

namespace platform {
class Canvas;
}

namespace stelvik {

using outline::DotList;
using outline::Point;
using outline::TriangleList;
using outline::TriangleNode;

// ---------------------------------------------------------------------------
// Lists

struct RidgeNode {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dist = 0;
  friend bool operator==(const RidgeNode&, const RidgeNode&) = default;
};

// Kept sorted by dist, largest first; among equal values the one added last
// comes first.
class RidgeList : public outline::IndexedList<RidgeNode> {
 public:
  void AddRidge(int32_t x, int32_t y, int32_t dist);
  // The same list as AddRidge of each node in turn, in one sort.
  void AddRidges(std::span<const RidgeNode> inAdditionOrder);
  void RemoveLastRidge() { RemoveLast(); }
  void ClearRidges() { Clear(); }
  Point GetRidge(int32_t position) const { return {(*this)[position].x, (*this)[position].y}; }
};

class VertexList : public outline::IndexedList<Point> {
 public:
  void AddVertex(int32_t x, int32_t y) { Append({x, y}); }
  void AddVertex(Point p) { Append(p); }
  void RemoveLastVertex() { RemoveLast(); }
  void ClearVertices() { Clear(); }
  Point GetVertex(int32_t position) const { return (*this)[position]; }
};

struct EdgeNode {
  int32_t a = 0;  // VertexList positions
  int32_t b = 0;
  friend bool operator==(const EdgeNode&, const EdgeNode&) = default;
};

class EdgeList : public outline::IndexedList<EdgeNode> {
 public:
  void AddEdge(int32_t a, int32_t b) { Append({a, b}); }
  void RemoveLastEdge() { RemoveLast(); }
  void ClearEdges() { Clear(); }
  EdgeNode GetEdge(int32_t position) const { return (*this)[position]; }
};

// [0] smallest y, [1] largest y, [2] smallest x, [3] largest x.
using ExtremePoints = std::array<Point, 4>;

// The outline extruder's document: one instance per program.
struct OutlineDocument {
  DotList dots;            // the outline points (plus the closing copy while closed)
  RidgeList ridges;        // lives only during a build
  VertexList vertices;     // cap vertices
  EdgeList edges;          // cap network
  TriangleList triangles;  // cap triangles, counterclockwise on the screen
  ExtremePoints Extremes{};
  int32_t FirstMidpoint = 0;
  int32_t ExtrudedVertexCount = 0;
  int32_t ExtrudedTriangleCount = 0;
};

void ClearAllLists(OutlineDocument& doc);

// Removes the point at `position` unless only three points are left; then it
// sounds the asterisk beep and shows the cannot-delete message (Japanese when
// `languageId` is 1041) and changes nothing. True when the point went.
bool DeleteDotAt(DotList& dots, int32_t position, int16_t languageId);

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// The cap build

// Colour values of the raster the window draws for a build: black outside,
// the filled outline white, the outline itself in a fixed colour that is
// never 0 (the user's line colour may be black).
inline constexpr uint32_t kRasterOutside = 0x000000;
inline constexpr uint32_t kRasterInside = 0xFFFFFF;
inline constexpr uint32_t kRasterOutline = 0x00FFFF;

// The pixels of the hidden image taken before the worker starts: TColor
// values, row after row. Pixels outside it read as 0.
struct PixelSnapshot {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  uint32_t Pixel(int32_t x, int32_t y) const;
};

// Progress and cancellation of one build, as the worker sees them. The
// report function is called on the worker's thread; the flag is set by the
// GUI thread.
class BuildMonitor {
 public:
  BuildMonitor(const std::atomic<bool>& cancelRequested,
               std::function<void(int32_t)> progressReport = {})
      : cancelRequested_(cancelRequested), progressReport_(std::move(progressReport)) {}

  bool CancelRequested() const { return cancelRequested_.load(std::memory_order_relaxed); }

  // Passes the value on, kept within 0..100, when it differs from the last.
  void Report(int32_t value);
  // trunc(scale * numerator / divisor + bandStart), formed in floating point;
  // a divisor of 0 or less reports the start of the band.
  void ReportInBand(int32_t bandStart, double scale, double numerator, double divisor);

 private:
  const std::atomic<bool>& cancelRequested_;
  std::function<void(int32_t)> progressReport_;
  int32_t last_ = -1;
};

// Draws the raster a build starts from on the hidden image, which has the
// size of the current image: all black, the polygon through every point of
// `dots` (the closing copy included) filled white with its border in the
// canvas's pen, and the outline over it in kRasterOutline. The brush is left
// white, the pen as it was.
void DrawBuildRaster(platform::Canvas& hidden, const DotList& dots);

// The canvas's pixels for the worker.
PixelSnapshot SnapshotOf(const platform::Canvas& canvas);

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
int16_t MakeEdges(OutlineDocument& doc, DistanceGrid& grid, BuildMonitor& monitor);
int16_t MakeTriangles(OutlineDocument& doc, BuildMonitor& monitor);

// -1 when the edge leaves the filled area of the grid: a cell of its walk
// from one end towards the other has nine cells all 0; 1 otherwise. Needs
// PrepareEdgeWalks.
int16_t EdgeInside(const DistanceGrid& grid, const VertexList& vertices, EdgeNode edge);

enum class BuildResult { Completed, Cancelled, OutOfMemory };

// The worker's part of Divide: builds the cap of the closed outline
// (doc.dots holds the points and the closing copy, the cap lists are empty)
// from the raster the window drew, through every stage. Cancelled when the
// flag is set by the end. On OutOfMemory the lists are left part-built, to
// be emptied as after a cancel. An outline of fewer than three points builds
// nothing.
BuildResult RunCapBuild(OutlineDocument& doc, const PixelSnapshot& raster, BuildMonitor& monitor);

}  // namespace stelvik
