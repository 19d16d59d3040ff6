#include "stelvik/hitmap.h"

#include <algorithm>
#include <array>

#include "platform/canvas.h"

namespace stelvik {

void HitMap::Reset(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) width = height = 0;
  width_ = width;
  height_ = height;
  entries_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
}

void HitMap::Release() {
  width_ = height_ = 0;
  entries_ = {};
}

int32_t HitMap::operator()(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return entries_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void HitMap::Set(int32_t x, int32_t y, int32_t position) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  entries_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = position;
}

void HitMap::Stamp(Point p, int32_t position) {
  // Points lie inside the image (the editor's valid area), so the square's
  // coordinates stay far from the int32 limits.
  for (int32_t dx = -kDotReach; dx <= kDotReach; ++dx)
    for (int32_t dy = -kDotReach; dy <= kDotReach; ++dy) Set(p.x + dx, p.y + dy, position);
}

void HitMap::ClearEntries() { std::fill(entries_.begin(), entries_.end(), -1); }

void MakeHitMap(HitMap& map, const DotList& dots, int32_t pointCount, int32_t width,
                int32_t height) {
  if (map.Width() == width && map.Height() == height)
    map.ClearEntries();
  else
    map.Reset(width, height);
  pointCount = std::min(pointCount, dots.Count());
  for (int32_t i = 0; i < pointCount; ++i) map.Stamp(dots.GetDot(i), i);
}

namespace {

// Directions N 0, NE 1, E 2, SE 3, S 4, SW 5, W 6, NW 7; y grows downwards.
constexpr std::array<Point, 8> kStep = {{{0, -1}, {1, -1}, {1, 0}, {1, 1},
                                         {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
constexpr std::array<int, 8> kClockwiseFromNorth = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int, 8> kCounterclockwiseFromNorthWest = {7, 6, 5, 4, 3, 2, 1, 0};

bool IsBlack(const platform::Canvas& hidden, Point p) { return hidden.Pixel(p.x, p.y) == 0; }

Point Neighbour(Point p, int direction) {
  return {p.x + kStep[direction].x, p.y + kStep[direction].y};
}

// Follows the black line from q, never stepping straight back, until it
// reaches a point's square: that point's position. -1 at a dead end, where
// no neighbour qualifies, and after `stepLimit` steps, which only a loop no
// square covers takes. Adds the steps taken to `steps`.
int32_t Trace(const platform::Canvas& hidden, const HitMap& map, Point q,
              const std::array<int, 8>& order, int64_t stepLimit, int64_t& steps) {
  Point c = q;
  int barred = -1;
  for (int64_t step = 0; step < stepLimit; ++step) {
    int moved = -1;
    for (int direction : order) {
      if (direction == barred || !IsBlack(hidden, Neighbour(c, direction))) continue;
      moved = direction;
      break;
    }
    if (moved < 0) return -1;
    c = Neighbour(c, moved);
    barred = (moved + 4) % 8;
    ++steps;
    const int32_t h = map(c);
    if (h != -1) return h;
  }
  return -1;
}

}  // namespace

SegmentEnds TraceSegmentEnds(const platform::Canvas& hidden, const HitMap& map, Point q) {
  // A trace that has not found a point after visiting as many pixels as the
  // image holds is going round a loop.
  const int64_t stepLimit = int64_t{hidden.Width()} * hidden.Height();
  SegmentEnds ends;
  ends.a = Trace(hidden, map, q, kClockwiseFromNorth, stepLimit, ends.steps);
  if (ends.a < 0) return ends;  // no insertion whatever the other end is
  ends.b = Trace(hidden, map, q, kCounterclockwiseFromNorthWest, stepLimit, ends.steps);
  return ends;
}

int32_t FindInsertPosition(const platform::Canvas& hidden, const HitMap& map, int32_t pointCount,
                           Point& q, int32_t mode) {
  if (mode == 0) {
    for (int direction : kClockwiseFromNorth) {
      if (IsBlack(hidden, Neighbour(q, direction))) {
        q = Neighbour(q, direction);
        return 1;
      }
    }
    return -1;
  }
  if (mode != 1) return -1;

  const SegmentEnds ends = TraceSegmentEnds(hidden, map, q);
  const int32_t a = ends.a, b = ends.b;
  const int32_t n = pointCount;
  if (a < 0 || b < 0 || a == b || a >= n || b >= n) return -1;
  const bool neighbours = (a + 1) % n == b || (b + 1) % n == a;
  if (!neighbours) return -1;
  if ((a == 0 && b == n - 1) || (a == n - 1 && b == 0)) return n;  // the closing segment
  return std::max(a, b);
}

}  // namespace stelvik
