/*
 * Builds a cap from an outline's dots and a raster, step by step over plain linked lists. The
 * raster is copied into a grid over the outline's box and turned into city-block distances, and
 * the grid's local maxima become ridges in descending order. Edges join dots to ridge vertices and
 * ridge vertices to each other; each edge is kept only if it crosses no earlier one and, where
 * asked, its path stays near non-zero cells. Every edge is then split at its midpoint, more edges
 * are tried, and triangles are read off edge triples. BuildCap fixes the order of these steps.
 */
#include "literal_build.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "literal_list.h"
#include "stelvik/geometry.h"

namespace literal {
namespace {

using stelvik::EdgeNode;
using stelvik::Point;
using stelvik::RidgeNode;
using stelvik::TriangleNode;

// The grid: int32 cells over the box, every cell outside it 0.
class Grid {
 public:
  // The box starts from the extremes, taking y bounds from entries 0 and 1 and x bounds from
  // entries 2 and 3. It is widened to hold every dot, and all cells start at 0.
  Grid(const stelvik::ExtremePoints& extremes, const std::vector<Point>& dots)
      : minX(extremes[2].x), maxX(extremes[3].x), minY(extremes[0].y), maxY(extremes[1].y) {
    for (Point p : dots) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    width = maxX - minX + 1;
    cells.assign(static_cast<size_t>(width) * static_cast<size_t>(maxY - minY + 1), 0);
  }
  int32_t Get(int32_t x, int32_t y) const {
    // Reads outside the box give 0, so the border acts as a ring of zero cells. Set has no such
    // check and is only called inside the box.
    if (x < minX || x > maxX || y < minY || y > maxY) return 0;
    return cells[static_cast<size_t>(y - minY) * width + static_cast<size_t>(x - minX)];
  }
  void Set(int32_t x, int32_t y, int32_t v) {
    cells[static_cast<size_t>(y - minY) * width + static_cast<size_t>(x - minX)] = v;
  }
  bool NineCellsZero(int32_t x, int32_t y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Get(x + dx, y + dy) != 0) return false;
    return true;
  }

  int32_t minX, maxX, minY, maxY, width;
  std::vector<int32_t> cells;
};

// Walks a Bresenham line from the left end towards the right one, with x never decreasing and sy
// choosing the y direction. It returns -1 as soon as a step's 3 by 3 block is all zero, else 1.
// The start is not checked, and the walk stops within one pixel of the far end: from (0,0) to
// (4,0) it checks (1,0), (2,0) and (3,0).
template <class Walk>
int16_t WalkEdge(Point p, Point q, Walk nineCellsZero) {
  if (q.x < p.x) std::swap(p, q);
  const int32_t dx = std::abs(q.x - p.x), dy = std::abs(q.y - p.y);
  const int32_t sy = p.y > q.y ? -1 : 1;
  int32_t err = -std::max(dx, dy);
  int32_t x = p.x, y = p.y;
  do {
    if (dy <= dx) {
      err += 2 * dy;
      x += 1;
      if (err >= 0) y += sy, err -= 2 * dx;
    } else {
      err += 2 * dx;
      y += sy;
      if (err >= 0) x += 1, err -= 2 * dy;
    }
    if (nineCellsZero(x, y)) return -1;
  } while (x < q.x - 1 || std::abs(y - q.y) > 1);
  return 1;
}

class Builder {
 public:
  Builder(const std::vector<Point>& points, const stelvik::ExtremePoints& extremes)
      : grid(extremes, points) {
    for (Point p : points) dots.Add(p);
  }

  // Each cell takes its pixel's colour without the top byte, so black is 0 and every other colour
  // is non-zero.
  void CopyRaster(const stelvik::PixelSnapshot& raster) {
    for (int32_t y = grid.minY; y <= grid.maxY; ++y)
      for (int32_t x = grid.minX; x <= grid.maxX; ++x)
        grid.Set(x, y, static_cast<int32_t>(raster.Pixel(x, y) & 0xFFFFFF));
  }

  // A forward pass from the top left and a backward pass from the bottom right lower each cell to
  // one more than a neighbour. Ignoring the rows around it, a white row 0, W, W, 0 becomes 1, 2
  // after the first pass and 1, 1 after the second.
  void DistanceTransform() {
    for (int32_t y = grid.minY; y <= grid.maxY; ++y)
      for (int32_t x = grid.minX; x <= grid.maxX; ++x)
        grid.Set(x, y, std::min({grid.Get(x, y), grid.Get(x - 1, y) + 1, grid.Get(x, y - 1) + 1}));
    for (int32_t y = grid.maxY; y >= grid.minY; --y)
      for (int32_t x = grid.maxX; x >= grid.minX; --x)
        grid.Set(x, y, std::min({grid.Get(x, y), grid.Get(x + 1, y) + 1, grid.Get(x, y + 1) + 1}));
  }

  // A ridge is a non-zero cell at least as large as its four neighbours. Each ridge goes before
  // the first one of equal or smaller distance, so the list runs largest first with later equals
  // ahead.
  void FindRidges() {
    for (int32_t y = grid.minY; y <= grid.maxY; ++y) {
      for (int32_t x = grid.minX; x <= grid.maxX; ++x) {
        const int32_t v = grid.Get(x, y);
        if (v != 0 && v >= grid.Get(x, y - 1) && v >= grid.Get(x - 1, y) &&
            v >= grid.Get(x + 1, y) && v >= grid.Get(x, y + 1))
          ridges.AddBeforeFirst({x, y, v}, [v](const RidgeNode& node) { return node.dist <= v; });
      }
    }
  }

  // Returns -1, which counts as a crossing, for two edges on the same pair of vertices in either
  // order. It also returns -1 for edges sharing a vertex when one edge's midpoint is the other's
  // far end. Otherwise SegmentsCross decides.
  int16_t EdgesCross(int32_t e, int32_t f) const {
    const EdgeNode edgeE = edges.Get(e), edgeF = edges.Get(f);
    const int32_t a1 = edgeE.a, b1 = edgeE.b, a2 = edgeF.a, b2 = edgeF.b;
    if ((a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2)) return -1;
    int32_t farE = -1, farF = -1;
    if (a1 == a2) farE = b1, farF = b2;
    else if (a1 == b2) farE = b1, farF = a2;
    else if (b1 == a2) farE = a1, farF = b2;
    else if (b1 == b2) farE = a1, farF = a2;
    if (farE >= 0) {
      if (stelvik::Midpoint(vertices.Get(a1), vertices.Get(b1)) == vertices.Get(farF)) return -1;
      if (stelvik::Midpoint(vertices.Get(a2), vertices.Get(b2)) == vertices.Get(farE)) return -1;
    }
    return stelvik::SegmentsCross(vertices.Get(a1), vertices.Get(b1), vertices.Get(a2),
                                  vertices.Get(b2));
  }

  int16_t EdgeInside(int32_t e) const {
    const EdgeNode edge = edges.Get(e);
    return WalkEdge(vertices.Get(edge.a), vertices.Get(edge.b),
                    [this](int32_t x, int32_t y) { return grid.NineCellsZero(x, y); });
  }

  bool CrossingTest() const {
    const int32_t newEdge = edges.Count() - 1;
    for (int32_t l = 0; l < newEdge; ++l)
      if (EdgesCross(l, newEdge) == -1) return false;
    return true;
  }

  // Add-and-test; `insideFirst` puts EdgeInside before the crossing test.
  bool AddAndTest(int32_t a, int32_t b, bool withInside, bool insideFirst) {
    // The edge is added first because both tests read it as the last edge. A refused edge is
    // removed again, leaving the list as it was.
    edges.Add({a, b});
    bool ok;
    if (!withInside) ok = CrossingTest();
    else if (insideFirst) ok = EdgeInside(edges.Count() - 1) == 1 && CrossingTest();
    else ok = CrossingTest() && EdgeInside(edges.Count() - 1) == 1;
    if (!ok) edges.RemoveLast();
    return ok;
  }

  // Only the first m = n - 1 dots become vertices, and the first m edges close them into the
  // outline. Ridges are taken largest first until every dot has a link. A ridge within 5 pixels on
  // both axes of any vertex is skipped; otherwise it becomes a vertex joined to each unlinked dot
  // whose edge crosses nothing, and it is dropped if it joins none.
  void MakeEdges() {
    const int32_t n = dots.Count();
    const int32_t m = n - 1;
    struct Link {
      int32_t vertex = -1;
      int32_t dist = INT_MAX;
    };
    std::vector<Link> links(n);
    for (int32_t k = 0; k < m; ++k) vertices.Add(dots.Get(k));
    for (int32_t k = 0; k < m - 1; ++k) edges.Add({k, k + 1});
    edges.Add({m - 1, 0});

    for (int32_t r = 0; r < ridges.Count(); ++r) {
      bool allLinked = true;
      for (int32_t k = 0; k < m; ++k) allLinked = allLinked && links[k].vertex != -1;
      if (allLinked) break;
      const RidgeNode ridge = ridges.Get(r);
      bool near = false;
      for (int32_t i = 0; i < vertices.Count(); ++i) {
        const Point v = vertices.Get(i);
        if (std::abs(v.x - ridge.x) <= 5 && std::abs(v.y - ridge.y) <= 5) near = true;
      }
      if (near) continue;
      vertices.Add({ridge.x, ridge.y});
      const int32_t v = vertices.Count() - 1;
      bool linked = false;
      for (int32_t k = 0; k < m; ++k) {
        if (links[k].vertex != -1) continue;
        if (AddAndTest(v, k, false, false)) {
          const Point p = dots.Get(k);
          links[k] = {v, std::abs(p.x - ridge.x) + std::abs(p.y - ridge.y)};
          linked = true;
        }
      }
      if (!linked) vertices.RemoveLast();
    }
    while (edges.Count() > m) edges.RemoveLast();

    int32_t vertexCount = vertices.Count();
    // Each dot then tries every ridge vertex that is nearer by city-block distance than its link,
    // now with the inside walk. The trial edges are removed, and only each dot's final link is
    // added.
    for (int32_t e = 0; e < m; ++e) {
      for (int32_t j = m; j < vertexCount; ++j) {
        const Point p = dots.Get(e), q = vertices.Get(j);
        const int32_t d = std::abs(p.x - q.x) + std::abs(p.y - q.y);
        if (d >= links[e].dist) continue;
        if (AddAndTest(e, j, true, false)) links[e] = {j, d};
        else links[e].vertex = -1;
      }
    }
    while (edges.Count() > m) edges.RemoveLast();
    for (int32_t e = 0; e < m; ++e)
      if (links[e].vertex != -1) edges.Add({e, links[e].vertex});

    // Every ordered pair of ridge vertices is tried; the reverse of a kept edge is refused because
    // EdgesCross treats it as the same edge.
    for (int32_t a = vertexCount - 1; a >= m; --a)
      for (int32_t b = vertexCount - 1; b >= m; --b)
        if (b != a) AddAndTest(a, b, true, true);

    // Midpoints are appended in edge order, so edge k's midpoint is firstMidpoint + k and the
    // outline's m midpoints come first. Edge k becomes edges 2k and 2k + 1, so the outline halves
    // are edges 0 to 2m - 1.
    firstMidpoint = vertexCount;
    const int32_t edgeCount = edges.Count();
    std::vector<int32_t> split;
    for (int32_t k = 0; k < edgeCount; ++k) {
      const EdgeNode edge = edges.Get(k);
      vertices.Add(stelvik::Midpoint(vertices.Get(edge.a), vertices.Get(edge.b)));
      const int32_t mid = vertices.Count() - 1;
      split.insert(split.end(), {edge.a, mid, mid, edge.b});
    }
    edges.Clear();
    for (int32_t k = 0; k < edgeCount; ++k) {
      edges.Add({split[4 * k], split[4 * k + 1]});
      edges.Add({split[4 * k + 2], split[4 * k + 3]});
    }

    vertexCount = vertices.Count();
    for (int32_t a = firstMidpoint; a < vertexCount; ++a)
      for (int32_t b = firstMidpoint + m; b < vertexCount; ++b)
        if (b != a) AddAndTest(a, b, true, true);
    // The last round pairs any vertex with an original vertex or an outline midpoint, that is, any
    // index below firstMidpoint + m.
    for (int32_t a = 0; a < vertexCount; ++a)
      for (int32_t b = 0; b < firstMidpoint + m; ++b)
        if (b != a) AddAndTest(a, b, true, true);
  }

  int16_t Orientation() const {
    stelvik::DotList list;
    for (int32_t i = 0; i < dots.Count(); ++i) list.AddDot(dots.Get(i).x, dots.Get(i).y);
    return stelvik::Orientation(list);
  }

  // For each edge (a, b), the edges at b whose far end c is also joined to a each mark a triangle,
  // and a corner set already stored is skipped. count[v] tallies the edges joining v to a corner,
  // so a vertex with 3 is joined to all three corners. If such a vertex lies nearer a and b by
  // Chebyshev distance than c does, the triangle is refused.
  void MakeTriangles() {
    const int32_t edgeCount = edges.Count(), vertexCount = vertices.Count();
    const int32_t n = dots.Count(), m = n - 1;
    const int16_t o = Orientation();
    std::vector<int16_t> flag(edgeCount), count(vertexCount);
    auto cheb = [](Point p, Point q) { return std::max(std::abs(p.x - q.x), std::abs(p.y - q.y)); };
    auto boundary = [&](int32_t v) {
      return v < m || (firstMidpoint <= v && v < firstMidpoint + m);
    };
    for (int32_t i = 0; i < edgeCount; ++i) {
      const EdgeNode edgeI = edges.Get(i);
      const int32_t a = edgeI.a, b = edgeI.b;
      std::fill(flag.begin(), flag.end(), 0);
      bool any = false;
      for (int32_t j = 0; j < edgeCount; ++j) {
        if (j == i) continue;
        const EdgeNode edgeJ = edges.Get(j);
        if (edgeJ.a != b && edgeJ.b != b) continue;
        const int32_t c = edgeJ.a == b ? edgeJ.b : edgeJ.a;
        for (int32_t k = 0; k < edgeCount; ++k) {
          const EdgeNode edgeK = edges.Get(k);
          if ((edgeK.a == c && edgeK.b == a) || (edgeK.a == a && edgeK.b == c)) {
            flag[j] = 1;
            any = true;
            break;
          }
        }
      }
      if (!any) continue;
      for (int32_t j = 0; j < edgeCount; ++j) {
        if (!flag[j]) continue;
        const EdgeNode edgeJ = edges.Get(j);
        const int32_t c = edgeJ.a != a && edgeJ.a != b ? edgeJ.a : edgeJ.b;
        bool held = false;
        for (int32_t t = 0; t < triangles.Count(); ++t) {
          const TriangleNode tri = triangles.Get(t);
          std::array<int32_t, 3> p{tri.a, tri.b, tri.c}, q{a, b, c};
          std::sort(p.begin(), p.end());
          std::sort(q.begin(), q.end());
          if (p == q) held = true;
        }
        if (held) continue;
        std::fill(count.begin(), count.end(), 0);
        for (int32_t k = 0; k < edgeCount; ++k) {
          const EdgeNode edge = edges.Get(k);
          auto corner = [&](int32_t v) { return v == a || v == b || v == c; };
          if (corner(edge.a)) ++count[edge.b];
          else if (corner(edge.b)) ++count[edge.a];
        }
        const Point pa = vertices.Get(a), pb = vertices.Get(b), pc = vertices.Get(c);
        const int32_t dc = cheb(pa, pc) + cheb(pb, pc);
        bool nearer = false;
        for (int32_t v = 0; v < vertexCount && !nearer; ++v)
          if (count[v] == 3 && cheb(pa, vertices.Get(v)) + cheb(pb, vertices.Get(v)) < dc)
            nearer = true;
        if (nearer) continue;
        const int32_t cross = (pb.x - pa.x) * (pc.y - pb.y) - (pb.y - pa.y) * (pc.x - pb.x);
        // For the outline halves, the edges below 2n - 2, the sign of the cross product against
        // the outline's orientation decides. For other edges, a triangle whose three corners are
        // all outline vertices or outline midpoints ends the search. The break leaves the loop
        // over j, so later candidates for the same edge are not tried.
        if (i < 2 * n - 2) {
          if (o < 0 && cross > 0) break;
          if (o >= 0 && cross < 0) break;
        } else if (boundary(a) && boundary(b) && boundary(c)) {
          break;
        }
        // Triangles are stored with one winding. For example, a(0,0), b(1,0), c(1,1) give cross =
        // 1, so they are stored as (c, b, a).
        if (cross < 0) triangles.Add({a, b, c});
        else triangles.Add({c, b, a});
      }
    }
  }

  Grid grid;
  LinkedList<Point> dots;
  LinkedList<RidgeNode> ridges;
  LinkedList<Point> vertices;
  LinkedList<EdgeNode> edges;
  LinkedList<TriangleNode> triangles;
  int32_t firstMidpoint = 0;
};

}  // namespace

// The order is required: distances need the copied raster, ridges need the distances, edges need
// the ridges, and triangles need the edges and firstMidpoint.
Cap BuildCap(const std::vector<Point>& dots, const stelvik::ExtremePoints& extremes,
             const stelvik::PixelSnapshot& raster) {
  Builder builder(dots, extremes);
  builder.CopyRaster(raster);
  builder.DistanceTransform();
  builder.FindRidges();
  Cap cap;
  cap.ridges = builder.ridges.Values();
  builder.MakeEdges();
  builder.MakeTriangles();
  cap.vertices = builder.vertices.Values();
  cap.edges = builder.edges.Values();
  cap.triangles = builder.triangles.Values();
  cap.firstMidpoint = builder.firstMidpoint;
  return cap;
}

// Runs the same walk as Builder::EdgeInside, but reads the 3 by 3 test from a DistanceGrid instead
// of the builder's grid.
int16_t EdgeInside(const stelvik::DistanceGrid& grid, Point p, Point q) {
  return WalkEdge(p, q, [&grid](int32_t x, int32_t y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (grid.At(x + dx, y + dy) != 0) return false;
    return true;
  });
}

}  // namespace literal
