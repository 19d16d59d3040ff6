#include "stelvik/edgenetwork.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "stelvik/geometry.h"

namespace stelvik {

namespace {

struct Box {
  int32_t minX, minY, maxX, maxY;
};

Box BoxOf(Point p, Point q) {
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

// Boxes that overlap or only touch: the segments may still meet.
bool Touch(const Box& p, const Box& q) {
  return p.minX <= q.maxX && q.minX <= p.maxX && p.minY <= q.maxY && q.minY <= p.maxY;
}

// Twice the signed area of p, q, r; exact for coordinates within the grid.
int64_t Turn(Point p, Point q, Point r) {
  return (int64_t{q.x} - p.x) * (int64_t{r.y} - p.y) - (int64_t{q.y} - p.y) * (int64_t{r.x} - p.x);
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Whether two segments whose boxes touch meet, in exact integer arithmetic.
// It only picks which edges to put through EdgesCross first.
bool LikelyMeet(Point p1, Point p2, Point p3, Point p4) {
  return Sign(Turn(p3, p4, p1)) * Sign(Turn(p3, p4, p2)) <= 0 &&
         Sign(Turn(p1, p2, p3)) * Sign(Turn(p1, p2, p4)) <= 0;
}

bool ShareAnIndex(EdgeNode e, EdgeNode f) {
  return e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b;
}

// EdgeList with what makes the crossing test of the add-and-test step fast:
// the box of every edge, the count of zero-length edges, a uniform grid of
// the cells each edge passes, and the edges that failed the last
// candidates. The test's outcome is the literal one (EdgesCross of every
// edge present against the candidate, failing on the first -1) because
// - a zero-length edge on either side fails every pair: EdgesCross falls
//   through to SegmentsCross, whose first step answers -1;
// - otherwise EdgesCross can answer -1 only for edges whose boxes touch:
//   equal edges and shared ends have touching boxes, a truncated midpoint
//   lies in its edge's box, and SegmentsCross gives 1 for separate boxes;
// - each EdgesCross is a pure function of the two edges and any -1 fails
//   the candidate, so the edges may be tried in any order. The grid and the
//   recent failures only find a failing edge sooner; a candidate they do
//   not fail goes through every edge whose box touches its own.
class EdgeNetwork {
 public:
  EdgeNetwork(const DistanceGrid& grid, const VertexList& vertices, EdgeList& edges)
      : vertices_(vertices),
        edges_(edges),
        originX_(grid.minX() - 1),
        originY_(grid.minY() - 1),
        columns_(((grid.maxX() + 1 - originX_) >> kCellShift) + 1),
        rows_(((grid.maxY() + 1 - originY_) >> kCellShift) + 1),
        cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {
    Reindex();
  }

  // After the edge list was rewritten from scratch.
  void Reindex() {
    boxes_.clear();
    zeroLength_ = 0;
    for (auto& cell : cells_) cell.clear();
    for (int32_t e = 0; e < edges_.Count(); ++e) Index(e);
    recent_.fill(-1);
  }

  void Add(EdgeNode edge) {
    edges_.AddEdge(edge.a, edge.b);
    Index(edges_.Count() - 1);
  }

  void TruncateTo(int32_t count) {
    while (edges_.Count() > count) {
      const int32_t last = edges_.Count() - 1;
      const EdgeNode edge = edges_[last];
      if (IsZeroLength(edge)) --zeroLength_;
      // The last edge is the last entry of each of its cells.
      ForCellsAlong(vertices_[edge.a], vertices_[edge.b], [&](size_t cell) {
        cells_[cell].pop_back();
        return false;
      });
      edges_.RemoveLastEdge();
      boxes_.pop_back();
    }
  }

  Box BoxOf(EdgeNode edge) const { return stelvik::BoxOf(vertices_[edge.a], vertices_[edge.b]); }

  // True when the candidate is found to fail the crossing test cheaply: a
  // zero-length edge is involved, an edge that failed one of the last
  // candidates fails this one too, or an edge met along the candidate's path
  // from its first end does. False says nothing.
  bool FailsQuickly(EdgeNode candidate, const Box& box) {
    if (edges_.Empty()) return false;
    if (zeroLength_ > 0 || IsZeroLength(candidate)) return true;
    const Point p = vertices_[candidate.a], q = vertices_[candidate.b];
    for (size_t i = 0; i < recent_.size(); ++i) {
      const int32_t l = recent_[i];
      if (l < 0 || l >= edges_.Count()) continue;
      if (Fails(l, candidate, box, p, q)) {
        std::rotate(recent_.begin(), recent_.begin() + i, recent_.begin() + i + 1);
        return true;
      }
    }
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    return ForCellsAlong(p, q, [&](size_t cell) {
      for (int32_t l : cells_[cell]) {
        if (seen_[l] == stamp_) continue;
        seen_[l] = stamp_;
        if (Fails(l, candidate, box, p, q)) {
          std::rotate(recent_.begin(), recent_.end() - 1, recent_.end());
          recent_[0] = l;
          return true;
        }
      }
      return false;
    });
  }

  // The rest of the crossing test after FailsQuickly: every edge whose box
  // touches the candidate's.
  bool FailsOnScan(EdgeNode candidate, const Box& box) const {
    const int32_t count = edges_.Count();
    const Box* boxes = boxes_.data();
    for (int32_t l = 0; l < count; ++l)
      if (Touch(boxes[l], box) && EdgesCross(edges_[l], candidate, vertices_) == -1) return true;
    return false;
  }

  // The whole crossing test: true when some edge fails the candidate.
  bool Fails(EdgeNode candidate, const Box& box) {
    return FailsQuickly(candidate, box) || FailsOnScan(candidate, box);
  }

 private:
  static constexpr int kCellShift = 3;  // cells of 8 x 8 pixels

  bool IsZeroLength(EdgeNode edge) const { return vertices_[edge.a] == vertices_[edge.b]; }

  // EdgesCross of edge l against the candidate, asked only where it is
  // likely to fail: edges sharing an index (cheap: a shared end is decided
  // before any division) and edges that meet the candidate.
  bool Fails(int32_t l, EdgeNode candidate, const Box& box, Point p, Point q) const {
    if (!Touch(boxes_[l], box)) return false;
    const EdgeNode edge = edges_[l];
    if (!ShareAnIndex(edge, candidate) &&
        !LikelyMeet(vertices_[edge.a], vertices_[edge.b], p, q))
      return false;
    return EdgesCross(edge, candidate, vertices_) == -1;
  }

  void Index(int32_t e) {
    const EdgeNode edge = edges_[e];
    boxes_.push_back(BoxOf(edge));
    if (IsZeroLength(edge)) ++zeroLength_;
    ForCellsAlong(vertices_[edge.a], vertices_[edge.b], [&](size_t cell) {
      cells_[cell].push_back(e);
      return false;
    });
    if (seen_.size() < boxes_.size()) seen_.resize(boxes_.size() * 2, 0);
  }

  int64_t Column(int64_t x) const { return std::clamp<int64_t>((x - originX_) >> kCellShift, 0, columns_ - 1); }
  int64_t Row(int64_t y) const { return std::clamp<int64_t>((y - originY_) >> kCellShift, 0, rows_ - 1); }

  // Visits each cell holding a point within one pixel of the segment from p
  // to q once, column by column from p's end, until `visit` returns true.
  template <class Visit>
  bool ForCellsAlong(Point p, Point q, Visit visit) const {
    const int64_t lowX = std::min(p.x, q.x), highX = std::max(p.x, q.x);
    const int64_t firstColumn = Column(int64_t{p.x} - (p.x <= q.x ? 1 : -1));
    const int64_t lastColumn = Column(int64_t{q.x} + (p.x <= q.x ? 1 : -1));
    const int64_t columnStep = firstColumn <= lastColumn ? 1 : -1;
    const int64_t rowStep = p.y <= q.y ? 1 : -1;
    for (int64_t column = firstColumn;; column += columnStep) {
      const int64_t left = originX_ + (column << kCellShift);
      const int64_t from = std::max(lowX, left - 1);
      const int64_t to = std::min(highX, left + (int64_t{1} << kCellShift));
      double y0, y1;
      if (p.x == q.x) {
        y0 = p.y, y1 = q.y;
      } else {
        const double slope = static_cast<double>(int64_t{q.y} - p.y) / static_cast<double>(int64_t{q.x} - p.x);
        y0 = p.y + (static_cast<double>(from) - p.x) * slope;
        y1 = p.y + (static_cast<double>(to) - p.x) * slope;
      }
      if (from <= to) {
        const int64_t top = Row(static_cast<int64_t>(std::floor(std::min(y0, y1))) - 1);
        const int64_t bottom = Row(static_cast<int64_t>(std::ceil(std::max(y0, y1))) + 1);
        const int64_t firstRow = rowStep > 0 ? top : bottom, lastRow = rowStep > 0 ? bottom : top;
        for (int64_t row = firstRow;; row += rowStep) {
          if (visit(static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)))
            return true;
          if (row == lastRow) break;
        }
      }
      if (column == lastColumn) break;
    }
    return false;
  }

  const VertexList& vertices_;
  EdgeList& edges_;
  std::vector<Box> boxes_;
  int32_t zeroLength_ = 0;
  std::array<int32_t, 8> recent_{};
  const int64_t originX_, originY_, columns_, rows_;
  std::vector<std::vector<int32_t>> cells_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
};

// Which vertices lie within 5 pixels of a point in both coordinates, from
// buckets of 16 x 16 pixels over the grid's box.
class VertexProximity {
 public:
  explicit VertexProximity(const DistanceGrid& grid)
      : originX_(int64_t{grid.minX()} - 1),
        originY_(int64_t{grid.minY()} - 1),
        columns_(Bucket(grid.maxX() + 1, originX_) + 1),
        rows_(Bucket(grid.maxY() + 1, originY_) + 1),
        buckets_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

  void Add(int32_t index, Point p) { At(BucketX(p.x), BucketY(p.y)).push_back(index); }
  // The vertex added last at p goes.
  void RemoveLast(Point p) { At(BucketX(p.x), BucketY(p.y)).pop_back(); }

  bool AnyNear(Point r, const VertexList& vertices) const {
    for (int64_t by = BucketY(int64_t{r.y} - 5); by <= BucketY(int64_t{r.y} + 5); ++by) {
      for (int64_t bx = BucketX(int64_t{r.x} - 5); bx <= BucketX(int64_t{r.x} + 5); ++bx) {
        for (int32_t v : buckets_[Slot(bx, by)]) {
          const Point p = vertices[v];
          if (std::abs(int64_t{p.x} - r.x) <= 5 && std::abs(int64_t{p.y} - r.y) <= 5) return true;
        }
      }
    }
    return false;
  }

 private:
  static constexpr int kShift = 4;
  static int64_t Bucket(int64_t c, int64_t origin) { return (c - origin) >> kShift; }
  // Clamping keeps the order of coordinates, so a query never misses a point.
  int64_t BucketX(int64_t x) const { return std::clamp<int64_t>(Bucket(x, originX_), 0, columns_ - 1); }
  int64_t BucketY(int64_t y) const { return std::clamp<int64_t>(Bucket(y, originY_), 0, rows_ - 1); }
  size_t Slot(int64_t bx, int64_t by) const {
    return static_cast<size_t>(by) * static_cast<size_t>(columns_) + static_cast<size_t>(bx);
  }
  std::vector<int32_t>& At(int64_t bx, int64_t by) { return buckets_[Slot(bx, by)]; }

  int64_t originX_, originY_;
  int64_t columns_, rows_;
  std::vector<std::vector<int32_t>> buckets_;
};

struct OutlineLink {
  int32_t vertex = -1;
  int64_t dist = INT32_MAX;
};

// How often the inner loops look at the cancel flag besides the polls of the
// stages' own steps.
constexpr int32_t kPollInterval = 256;

}  // namespace

int16_t EdgeInside(const DistanceGrid& grid, const VertexList& vertices, EdgeNode edge) {
  assert(grid.EdgeWalksPrepared());
  Point p = vertices[edge.a];
  Point q = vertices[edge.b];
  if (q.x < p.x) std::swap(p, q);
  const int64_t dx = int64_t{q.x} - p.x;
  const int64_t dy = std::abs(int64_t{q.y} - p.y);
  const int64_t sy = p.y > q.y ? -1 : 1;
  const bool alongX = dy <= dx;

  // The walk takes one king move per step from P; it tests the cells of
  // steps 1 .. last, where it stops within one cell of Q. The cell of step k
  // in closed form: along x, y has moved floor((dx + 2 dy k) / 2 dx) times
  // (the error term's count of crossings), and the same with x and y
  // exchanged. A zero-length edge takes its one step diagonally.
  const int64_t last = std::max<int64_t>(1, (alongX ? dx : dy) - 1);
  auto cellAt = [&](int64_t k) -> Point {
    if (dx == 0 && dy == 0) return {p.x + 1, p.y + 1};
    if (alongX) return {static_cast<int32_t>(p.x + k), static_cast<int32_t>(p.y + sy * ((dx + 2 * dy * k) / (2 * dx)))};
    return {static_cast<int32_t>(p.x + (dy + 2 * dx * k) / (2 * dy)), static_cast<int32_t>(p.y + sy * k)};
  };

  // No cell nearer than Reach king moves to a cell has all nine cells 0, so
  // the steps in between need no test.
  int64_t k = 0;
  Point cell = p;
  for (;;) {
    const int32_t reach = grid.Reach(cell.x, cell.y);
    if (k >= 1 && reach == 0) return -1;
    const int64_t next = k + std::max<int32_t>(1, reach);
    if (next > last) return 1;
    k = next;
    cell = cellAt(k);
  }
}

int16_t MakeEdges(OutlineDocument& doc, DistanceGrid& grid, BuildMonitor& monitor) {
  const DotList& dots = doc.dots;
  VertexList& vertices = doc.vertices;
  const int32_t n = dots.Count();
  const int32_t m = n - 1;
  if (m < 3) return 0;
  if (!grid.PrepareEdgeWalks(monitor)) return 1;

  std::vector<OutlineLink> links(static_cast<size_t>(n));
  for (int32_t k = 0; k < m; ++k) vertices.AddVertex(dots[k]);
  for (int32_t k = 0; k < m - 1; ++k) doc.edges.AddEdge(k, k + 1);
  doc.edges.AddEdge(m - 1, 0);
  EdgeNetwork network(grid, vertices, doc.edges);

  // Both tests of the add-and-test step, the cheap rejections first.
  auto passesBoth = [&](EdgeNode candidate) {
    const Box box = network.BoxOf(candidate);
    return !network.FailsQuickly(candidate, box) && EdgeInside(grid, vertices, candidate) == 1 &&
           !network.FailsOnScan(candidate, box);
  };
  auto passesCrossing = [&](EdgeNode candidate) {
    return !network.Fails(candidate, network.BoxOf(candidate));
  };

  // Interior vertices from the ridge points, largest distance first, each
  // linked to the outline points it sees, until every point has a link.
  VertexProximity proximity(grid);
  for (int32_t k = 0; k < m; ++k) proximity.Add(k, vertices[k]);
  int32_t unlinked = m;
  for (int32_t r = 0; r < doc.ridges.Count() && unlinked > 0; ++r) {
    if (monitor.CancelRequested()) return 1;
    const Point ridge = doc.ridges.GetRidge(r);
    if (proximity.AnyNear(ridge, vertices)) continue;
    const int32_t v = vertices.Count();
    vertices.AddVertex(ridge);
    bool linked = false;
    for (int32_t k = 0; k < m; ++k) {
      if (links[k].vertex != -1) continue;
      if (!passesCrossing({v, k})) continue;
      network.Add({v, k});
      links[k] = {v, CityBlock(dots[k], ridge)};
      linked = true;
      --unlinked;
    }
    if (linked) {
      proximity.Add(v, ridge);
    } else {
      vertices.RemoveLastVertex();
    }
  }
  network.TruncateTo(m);

  // Each outline point tries the interior vertices nearer than its link.
  int32_t vertexCount = vertices.Count();
  for (int32_t e = 0; e < m; ++e) {
    for (int32_t j = m; j < vertexCount; ++j) {
      const int64_t d = CityBlock(vertices[e], vertices[j]);
      if (d >= links[e].dist) continue;
      if (passesBoth({e, j})) {
        network.Add({e, j});
        links[e] = {j, d};
      } else {
        links[e].vertex = -1;
      }
    }
    monitor.ReportInBand(15, 5, e, n - 2);
    if (monitor.CancelRequested()) return 1;
  }
  network.TruncateTo(m);

  for (int32_t e = 0; e < m; ++e) {
    if (links[e].vertex != -1) network.Add({e, links[e].vertex});
    monitor.ReportInBand(20, 5, e, n - 2);
  }

  // The interior network.
  int32_t polled = 0;
  for (int32_t a = vertexCount - 1; a >= m; --a) {
    for (int32_t b = vertexCount - 1; b >= m; --b) {
      if (b != a && passesBoth({a, b})) network.Add({a, b});
      if (++polled % kPollInterval == 0 && monitor.CancelRequested()) return 1;
    }
    monitor.ReportInBand(25, 5, vertexCount - 1 - a, vertexCount + 1 - m);
    if (monitor.CancelRequested()) return 1;
  }

  // Every edge is split at its midpoint.
  doc.FirstMidpoint = vertexCount;
  const int32_t firstMidpoint = doc.FirstMidpoint;
  const int32_t splitCount = doc.edges.Count();
  std::vector<std::array<int32_t, 4>> split(static_cast<size_t>(splitCount));
  for (int32_t k = 0; k < splitCount; ++k) {
    const EdgeNode edge = doc.edges[k];
    const int32_t mid = vertices.Count();
    vertices.AddVertex(Midpoint(vertices[edge.a], vertices[edge.b]));
    split[k] = {edge.a, mid, mid, edge.b};
    monitor.ReportInBand(30, 5, k, splitCount - 1);
    if (monitor.CancelRequested()) return 1;
  }
  doc.edges.ClearEdges();
  for (int32_t k = 0; k < splitCount; ++k) {
    doc.edges.AddEdge(split[k][0], split[k][1]);
    doc.edges.AddEdge(split[k][2], split[k][3]);
    monitor.ReportInBand(35, 5, k, splitCount - 1);
    if (monitor.CancelRequested()) return 1;
  }
  network.Reindex();

  // Midpoints to the midpoints of the edges that are not outline edges.
  vertexCount = vertices.Count();
  for (int32_t a = firstMidpoint; a < vertexCount; ++a) {
    for (int32_t b = firstMidpoint + m; b < vertexCount; ++b) {
      if (b != a && passesBoth({a, b})) network.Add({a, b});
      if (++polled % kPollInterval == 0 && monitor.CancelRequested()) return 1;
    }
    monitor.ReportInBand(40, 25, a - firstMidpoint, vertexCount - 1 - firstMidpoint);
    if (monitor.CancelRequested()) return 1;
  }

  // Every vertex to the outline points, the interior vertices and the
  // outline-edge midpoints.
  for (int32_t a = 0; a < vertexCount; ++a) {
    for (int32_t b = 0; b < firstMidpoint + m; ++b) {
      if (b != a && passesBoth({a, b})) network.Add({a, b});
      if (++polled % kPollInterval == 0 && monitor.CancelRequested()) return 1;
    }
    monitor.ReportInBand(65, 25, a, vertexCount - 1);
    if (monitor.CancelRequested()) return 1;
  }
  return 0;
}

}  // namespace stelvik
