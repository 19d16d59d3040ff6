/*
 * Integer-point geometry for outlines and edge networks. SegmentsCross answers -1 when two
 * segments overlap or cross, or when either is a single point, and 1 when they are apart or only
 * share an end point. EdgesCross applies it to vertex-indexed edges after first catching identical
 * edges and an edge that runs along half of another, and CloseOutline applies it to a dot list's
 * new closing segment. Outlines keep a trailing copy of dot 0, which CloseOutline appends and
 * Orientation relies on.
 */
#include "stelvik/geometry.h"

#include <cmath>
#include <cstdlib>

namespace stelvik {

//
// SegmentsCross keeps its slopes, intercepts and crossing point in single
// precision, each formed in double from the values before it, exactly as
// the caps were always built: an exact predicate would change them.

namespace {

// Callers keep p.x != q.x; the quotient is rounded once to float.
float Slope(Point p, Point q) {
  return static_cast<float>(static_cast<double>(int64_t{q.y} - p.y) /
                            static_cast<double>(int64_t{q.x} - p.x));
}

// The line's value at x = 0, y - x * slope, formed in double from the float slope and then rounded
// to float.
float Intercept(Point p, float slope) {
  return static_cast<float>(static_cast<double>(p.y) -
                            static_cast<double>(p.x) * static_cast<double>(slope));
}

// The exact integer bounds against the single-precision coordinate.
bool Between(int32_t a, int32_t b, float value) {
  // Widening the float to double is exact, so it compares exactly against the integer bounds.
  const double v = value;
  return std::min(a, b) <= v && v <= std::max(a, b);
}

int16_t RangeTest(Point p1, Point p2, Point p3, Point p4, float x, float y) {
  const bool meet = Between(p1.x, p2.x, x) && Between(p1.y, p2.y, y) &&
                    Between(p3.x, p4.x, x) && Between(p3.y, p4.y, y);
  return meet ? -1 : 1;
}

// Two segments on one line, compared along one coordinate: c1, c2 of the
// first segment, c3, c4 of the second.
int16_t CollinearTest(int32_t c1, int32_t c2, int32_t c3, int32_t c4) {
  // With the first segment at 0 .. 10, a second at 10 .. 20 gives 1, 5 .. 20 gives -1, -5 .. 0
  // gives 1, and 20 .. 30 gives 1 because neither of its ends is inside.
  const int32_t lo = std::min(c1, c2);
  const int32_t hi = std::max(c1, c2);
  const bool c3In = lo <= c3 && c3 <= hi;
  const bool c4In = lo <= c4 && c4 <= hi;
  if (!c3In && !c4In) return 1;
  if (lo >= c3 && lo >= c4) return 1;  // they only touch at lo
  if (hi > c3 || hi > c4) return -1;
  return 1;  // they only touch at hi
}

}  // namespace

int16_t SegmentsCross(Point p1, Point p2, Point p3, Point p4) {
  // The order of the early answers matters: a zero-length segment gives -1 even against a segment
  // sharing its point, and only after that do shared end points give 1.
  if (p1 == p2 || p3 == p4) return -1;
  if (p1 == p3 || p1 == p4 || p2 == p3 || p2 == p4) return 1;
  if (std::min(p1.x, p2.x) > std::max(p3.x, p4.x) || std::max(p1.x, p2.x) < std::min(p3.x, p4.x) ||
      std::min(p1.y, p2.y) > std::max(p3.y, p4.y) || std::max(p1.y, p2.y) < std::min(p3.y, p4.y))
    return 1;

  const bool verticalA = p1.x == p2.x;
  const bool verticalB = p3.x == p4.x;
  float kA = 0, bA = 0, kB = 0, bB = 0;
  if (!verticalA) {
    kA = Slope(p1, p2);
    bA = Intercept(p1, kA);
  }
  if (!verticalB) {
    kB = Slope(p3, p4);
    bB = Intercept(p3, kB);
  }

  float x, y;
  if (!verticalA && !verticalB) {
    // Exact float equality; when the intercepts are equal as well, the segments lie on one line
    // and are compared along x.
    if (kA == kB) {
      if (bA != bB) return 1;  // parallel
      return CollinearTest(p1.x, p2.x, p3.x, p4.x);
    }
    // A horizontal first segment has slope 0, so kB differs from 0 here and the division is
    // defined; y is taken exactly.
    if (p1.y == p2.y) {
      y = static_cast<float>(p1.y);
      x = static_cast<float>((static_cast<double>(y) - bB) / kB);
    } else if (p3.y == p4.y) {
      y = static_cast<float>(p3.y);
      x = static_cast<float>((static_cast<double>(y) - bA) / kA);
    } else {
      x = static_cast<float>((static_cast<double>(bA) - bB) / (static_cast<double>(kB) - kA));
      y = static_cast<float>(static_cast<double>(x) * kA + bA);
    }
  } else if (!verticalB) {
    x = static_cast<float>(p1.x);
    y = static_cast<float>(static_cast<double>(x) * kB + bB);
  } else if (!verticalA) {
    x = static_cast<float>(p3.x);
    y = static_cast<float>(static_cast<double>(x) * kA + bA);
  } else {
    if (p1.x != p3.x) return 1;
    return CollinearTest(p1.y, p2.y, p3.y, p4.y);
  }
  return RangeTest(p1, p2, p3, p4, x, y);
}

int16_t DotLinesCross(const DotList& dots, int32_t i, int32_t j) {
  const int32_t n = dots.Count();
  return SegmentsCross(dots[i % n], dots[(i + 1) % n], dots[j], dots[(j + 1) % n]);
}

Point Midpoint(Point p, Point q) {
  // Integer division truncates toward zero.
  return {static_cast<int32_t>((int64_t{p.x} + q.x) / 2),
          static_cast<int32_t>((int64_t{p.y} + q.y) / 2)};
}

int16_t EdgesCross(EdgeNode e, EdgeNode f, const VertexList& vertices) {
  if ((e.a == f.a && e.b == f.b) || (e.a == f.b && e.b == f.a)) return -1;

  // The first shared index decides which ends are the far ones.
  int32_t farE = -1, farF = -1;
  // For example, e = (3, 7) and f = (7, 9) share 7 through e.b == f.a, so the far ends are 3 and
  // 9.
  if (e.a == f.a) {
    farE = e.b, farF = f.b;
  } else if (e.a == f.b) {
    farE = e.b, farF = f.a;
  } else if (e.b == f.a) {
    farE = e.a, farF = f.b;
  } else if (e.b == f.b) {
    farE = e.a, farF = f.a;
  }
  if (farE >= 0) {
    // One edge lying along half of the other overlaps it.
    if (Midpoint(vertices[e.a], vertices[e.b]) == vertices[farF]) return -1;
    if (Midpoint(vertices[f.a], vertices[f.b]) == vertices[farE]) return -1;
  }
  // Any other shared end point reaches SegmentsCross, which answers 1 for it unless a segment has
  // zero length.
  return SegmentsCross(vertices[e.a], vertices[e.b], vertices[f.a], vertices[f.b]);
}

int16_t EdgesCross(const EdgeList& edges, const VertexList& vertices, int32_t e, int32_t f) {
  return EdgesCross(edges[e], edges[f], vertices);
}

int16_t CloseOutline(DotList& dots) {
  if (dots.Empty()) return 1;
  const Point first = dots.GetDot(0);
  dots.AddDot(first.x, first.y);
  const int32_t n = dots.Count();
  if (n <= 2) return 1;
  // With the copy appended, segment n - 2 is the closing one; it is tested against segments 0 .. n
  // - 3, whose first and last share an end with it. On -1 the copy stays in the list.
  for (int32_t i = 0; i <= n - 3; ++i)
    if (DotLinesCross(dots, i, n - 2) == -1) return -1;
  return 1;
}

void UpdateExtremes(ExtremePoints& extremes, const DotList& dots, int32_t x, int32_t y) {
  const Point p{x, y};
  // The first dot, already in the list, seeds all four extremes: 0 topmost, 1 bottommost, 2
  // leftmost, 3 rightmost. The strict comparisons keep the earliest dot on ties.
  if (dots.Count() == 1) {
    extremes.fill(p);
    return;
  }
  if (y < extremes[0].y) extremes[0] = p;
  if (y > extremes[1].y) extremes[1] = p;
  if (x < extremes[2].x) extremes[2] = p;
  if (x > extremes[3].x) extremes[3] = p;
}

int16_t Orientation(const DotList& dots) {
  const int32_t n = dots.Count();
  const int32_t m = n - 1;
  if (m < 3) return 1;

  int32_t t = 0;
  for (int32_t i = 1; i < m; ++i)
    if (dots[i].y < dots[t].y) t = i;
  const Point top = dots[t];
  // Neighbours taken modulo m: with m = 5 and t = 0, previous is 4 and next is 1.
  const int32_t previous = (t + n - 2) % (n - 1);
  const int32_t next = (t + n) % (n - 1);
  const Point p = dots[previous];
  const Point q = dots[next];

  int32_t r;
  if (p.x == top.x) {
    r = next;
  } else if (q.x == top.x) {
    r = previous;
  } else {
    const float slopeP = Slope(top, p);
    const float slopeN = Slope(top, q);
    r = std::fabs(slopeN) > std::fabs(slopeP) ? previous : next;  // the flatter neighbour
  }
  const int32_t referenceX = dots[r].x;
  // Across the wrap the indices are renumbered so that the comparison below sees the previous dot
  // before t: a t of 0 becomes m, or an r of 0 becomes m.
  if (t == 0 && r == m - 1) {
    t = m;
  } else if (r == 0 && t == m - 1) {
    r = m;
  }
  // The answer is -1 when the flatter neighbour lies left of the top and follows it in the list,
  // or lies right of it and precedes it.
  if (referenceX < top.x) return r > t ? -1 : 1;
  if (referenceX > top.x) return r < t ? -1 : 1;
  return 1;
}

}  // namespace stelvik
