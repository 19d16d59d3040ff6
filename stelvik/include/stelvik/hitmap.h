#pragma once
// The editor's two pixel services: the hit map, which tells in one lookup
// which outline point owns a pixel of the current image (each point owns the
// 7 x 7 square around it), and the insertion search, which follows the
// outline drawn on the hidden image from a clicked pixel to the points at
// both ends of the clicked segment.

#include <cstdint>
#include <vector>

#include "outline/lists.h"

namespace platform {
class Canvas;
}

namespace stelvik {

using outline::DotList;
using outline::Point;

// A point owns the pixels within this distance in x and in y.
inline constexpr int32_t kDotReach = 3;

class HitMap {
 public:
  // A map of width x height entries, every one -1 (no point). A size without
  // pixels gives an empty map.
  void Reset(int32_t width, int32_t height);
  void Release();

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The DotList position owning pixel (x, y), -1 for none and outside the map.
  int32_t operator()(int32_t x, int32_t y) const;
  int32_t operator()(Point p) const { return (*this)(p.x, p.y); }
  // Writes outside the map are skipped.
  void Set(int32_t x, int32_t y, int32_t position);
  // Every pixel of the point's square := position, over what was there.
  void Stamp(Point p, int32_t position);
  // Every entry := -1, the size kept.
  void ClearEntries();

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<int32_t> entries_;
};

// Rebuilds the map for an image of width x height from the first
// `pointCount` points of `dots` (the outline without a closing copy), each
// stamped in turn, so the higher position wins where squares overlap.
void MakeHitMap(HitMap& map, const DotList& dots, int32_t pointCount, int32_t width,
                int32_t height);

// mode 0: moves q onto the first black pixel among its eight neighbours
// (N, NE, E, SE, S, SW, W, NW) of the hidden image; 1, or -1 with q unchanged
// when none is black.
// mode 1: from a snapped q, the position before which a point at q goes into
// an outline of `pointCount` points: two traces follow the black line in
// opposite directions to the points at its ends. Only when they reach two
// different points that are neighbours on the outline is there an answer:
// the larger of the two, or `pointCount` on the closing segment. -1 when not,
// and when a trace finds no point (TraceSegmentEnds).
// Any other mode: -1.
int32_t FindInsertPosition(const platform::Canvas& hidden, const HitMap& map, int32_t pointCount,
                           Point& q, int32_t mode);

// The two traces of mode 1 from a snapped q, each following the black line
// one neighbour at a time, never straight back: `a` in the order N, NE, E,
// ..., NW, `b` in the order NW, W, SW, ..., N; each the position of the
// point whose square it reached, or -1. A trace ends with -1 at a dead end
// (no neighbour qualifies) and after as many steps as the hidden image has
// pixels (a loop no square covers). `b` is not traced when `a` found no
// point. `steps` counts the steps both took.
struct SegmentEnds {
  int32_t a = -1;
  int32_t b = -1;
  int64_t steps = 0;
};
SegmentEnds TraceSegmentEnds(const platform::Canvas& hidden, const HitMap& map, Point q);

}  // namespace stelvik
