#include "stelvik/capbuild.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/language.h"

namespace stelvik {

// ---------------------------------------------------------------------------
// Lists

void RidgeList::AddRidge(int32_t x, int32_t y, int32_t dist) {
  // Before the first node whose dist is not larger: the list stays sorted
  // largest first, and a new node goes in front of its equals.
  auto at = std::partition_point(nodes_.begin(), nodes_.end(),
                                 [dist](const RidgeNode& node) { return node.dist > dist; });
  nodes_.insert(at, RidgeNode{x, y, dist});
}

void RidgeList::AddRidges(std::span<const RidgeNode> inAdditionOrder) {
  // Later nodes come first among equals: reverse, then sort stably.
  std::vector<RidgeNode> batch(inAdditionOrder.rbegin(), inAdditionOrder.rend());
  auto largerFirst = [](const RidgeNode& p, const RidgeNode& q) { return p.dist > q.dist; };
  std::stable_sort(batch.begin(), batch.end(), largerFirst);
  std::vector<RidgeNode> merged;
  merged.reserve(batch.size() + nodes_.size());
  // std::merge puts the first range's elements before their equals in the
  // second: the new nodes before the ones already there.
  std::merge(batch.begin(), batch.end(), nodes_.begin(), nodes_.end(), std::back_inserter(merged),
             largerFirst);
  nodes_.swap(merged);
}

void ClearAllLists(OutlineDocument& doc) {
  doc.dots.ClearDots();
  doc.ridges.ClearRidges();
  doc.vertices.ClearVertices();
  doc.edges.ClearEdges();
  doc.triangles.ClearTriangles();
}

bool DeleteDotAt(DotList& dots, int32_t position, int16_t languageId) {
  if (dots.DeleteDotAt(position)) return true;
  const bool japanese = languageId == platform::kLangJapanese;
  platform::MessageBeep(platform::MsgIcon::Asterisk);
  platform::MessageBox(japanese ? "これ以上、頂点を削除できません。" : "You cannot delete dot more.",
                       japanese ? "エラー" : "Error", platform::MsgButtons::Ok,
                       platform::MsgIcon::Exclamation);
  return false;
}

// ---------------------------------------------------------------------------
// Geometry tests
//
// SegmentsCross keeps its slopes, intercepts and crossing point in single
// precision, each formed in double from the values before it, exactly as
// the caps were always built: an exact predicate would change them.

namespace {

float Slope(Point p, Point q) {
  return static_cast<float>(static_cast<double>(int64_t{q.y} - p.y) /
                            static_cast<double>(int64_t{q.x} - p.x));
}

float Intercept(Point p, float slope) {
  return static_cast<float>(static_cast<double>(p.y) -
                            static_cast<double>(p.x) * static_cast<double>(slope));
}

// The exact integer bounds against the single-precision coordinate.
bool Between(int32_t a, int32_t b, float value) {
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
    if (kA == kB) {
      if (bA != bB) return 1;  // parallel
      return CollinearTest(p1.x, p2.x, p3.x, p4.x);
    }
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
  for (int32_t i = 0; i <= n - 3; ++i)
    if (DotLinesCross(dots, i, n - 2) == -1) return -1;
  return 1;
}

void UpdateExtremes(ExtremePoints& extremes, const DotList& dots, int32_t x, int32_t y) {
  const Point p{x, y};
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
  if (t == 0 && r == m - 1) {
    t = m;
  } else if (r == 0 && t == m - 1) {
    r = m;
  }
  if (referenceX < top.x) return r > t ? -1 : 1;
  if (referenceX > top.x) return r < t ? -1 : 1;
  return 1;
}

// ---------------------------------------------------------------------------
// Progress

void BuildMonitor::Report(int32_t value) {
  value = std::clamp(value, 0, 100);
  if (value == last_) return;
  last_ = value;
  if (progressReport_) progressReport_(value);
}

void BuildMonitor::ReportInBand(int32_t bandStart, double scale, double numerator,
                                double divisor) {
  if (divisor <= 0) return Report(bandStart);
  const double value = std::trunc(scale * numerator / divisor + bandStart);
  Report(static_cast<int32_t>(std::clamp(value, 0.0, 100.0)));
}

// ---------------------------------------------------------------------------
// The raster and the distance grid

namespace {

// Coordinates and box sizes the build accepts; beyond them the grid cannot
// be held anyway, and every sum and product below stays far from overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;
constexpr int64_t kSideLimit = int64_t{1} << 24;

}  // namespace

uint32_t PixelSnapshot::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return index < pixels.size() ? pixels[index] : 0;
}

void DrawBuildRaster(platform::Canvas& hidden, const DotList& dots) {
  hidden.SetBrushColor(kRasterOutside);
  hidden.FillRect(0, 0, hidden.Width(), hidden.Height());
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(dots.Count()));
  for (const Point& p : dots.Nodes()) points.emplace_back(p.x, p.y);
  hidden.SetBrushColor(kRasterInside);
  hidden.Polygon(points);
  if (points.size() <= 1) return;
  const platform::TColor pen = hidden.PenColor();
  hidden.SetPenColor(kRasterOutline);
  hidden.Polyline(points);
  hidden.SetPenColor(pen);
}

PixelSnapshot SnapshotOf(const platform::Canvas& canvas) {
  const QImage& image = canvas.Image();
  PixelSnapshot snapshot{image.width(), image.height(), {}};
  snapshot.pixels.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) snapshot.pixels.push_back(platform::FromQRgb(row[x]));
  }
  return snapshot;
}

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

// ---------------------------------------------------------------------------
// The edge network

namespace {

int64_t CityBlock(Point p, Point q) {
  return std::abs(int64_t{p.x} - q.x) + std::abs(int64_t{p.y} - q.y);
}

int64_t Chebyshev(Point p, Point q) {
  return std::max(std::abs(int64_t{p.x} - q.x), std::abs(int64_t{p.y} - q.y));
}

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

// ---------------------------------------------------------------------------
// The cap triangles

namespace {

struct TriangleKey {
  int32_t low, mid, high;
  friend bool operator==(const TriangleKey&, const TriangleKey&) = default;
};

TriangleKey KeyOf(int32_t a, int32_t b, int32_t c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return {a, b, c};
}

struct TriangleKeyHash {
  size_t operator()(const TriangleKey& key) const {
    uint64_t h = static_cast<uint32_t>(key.low);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.mid);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.high);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace

int16_t MakeTriangles(OutlineDocument& doc, BuildMonitor& monitor) {
  const EdgeList& edges = doc.edges;
  const VertexList& vertices = doc.vertices;
  const int32_t edgeCount = edges.Count();
  const int32_t vertexCount = vertices.Count();
  const int32_t m = doc.dots.Count() - 1;
  const int32_t firstMidpoint = doc.FirstMidpoint;
  const int16_t orientation = Orientation(doc.dots);
  auto onBoundary = [&](int32_t v) {
    return v < m || (v >= firstMidpoint && v < firstMidpoint + m);
  };

  // The edges at each vertex, in EdgeList order.
  std::vector<std::vector<int32_t>> edgesAt(static_cast<size_t>(vertexCount));
  for (int32_t e = 0; e < edgeCount; ++e) {
    edgesAt[edges[e].a].push_back(e);
    if (edges[e].b != edges[e].a) edgesAt[edges[e].b].push_back(e);
  }
  auto otherEnd = [&](int32_t e, int32_t v) { return edges[e].a == v ? edges[e].b : edges[e].a; };

  std::vector<int32_t> joinedToA(static_cast<size_t>(vertexCount), -1);
  std::vector<int32_t> count(static_cast<size_t>(vertexCount), 0);
  std::vector<int32_t> counted;
  std::vector<int32_t> flagged;
  std::unordered_set<TriangleKey, TriangleKeyHash> stored;

  for (int32_t i = 0; i < edgeCount; ++i) {
    if (monitor.CancelRequested()) return 1;
    const int32_t a = edges[i].a;
    const int32_t b = edges[i].b;

    // Flag the other edges at b whose far end c is joined to a.
    for (int32_t e : edgesAt[a]) joinedToA[otherEnd(e, a)] = i;
    flagged.clear();
    for (int32_t j : edgesAt[b])
      if (j != i && joinedToA[otherEnd(j, b)] == i) flagged.push_back(j);
    if (flagged.empty()) continue;

    for (int32_t j : flagged) {
      const int32_t c = edges[j].a != a && edges[j].a != b ? edges[j].a : edges[j].b;
      if (stored.contains(KeyOf(a, b, c))) continue;

      // Apex count over every edge of EdgeList, the edges of the triangle
      // stored last included: leaving those out would hide a nearer fanned
      // vertex just stored on this edge and let overlapping triangles
      // through. An edge (u, w) counts for w when u is a corner, else for u
      // when w is one; only edges at a corner count at all, so those are the
      // ones walked, each once. A vertex with count 3 is joined to all three
      // corners.
      const std::array<int32_t, 3> corners{a, b, c};
      auto isCorner = [&](int32_t v) { return v == a || v == b || v == c; };
      counted.clear();
      for (size_t s = 0; s < corners.size(); ++s) {
        const int32_t corner = corners[s];
        if (std::find(corners.begin(), corners.begin() + s, corner) != corners.begin() + s) continue;
        for (int32_t e : edgesAt[corner]) {
          const EdgeNode edge = edges[e];
          if (edge.a != corner && !(edge.b == corner && !isCorner(edge.a))) continue;
          const int32_t v = isCorner(edge.a) ? edge.b : edge.a;
          if (count[v]++ == 0) counted.push_back(v);
        }
      }
      const Point pa = vertices[a], pb = vertices[b], pc = vertices[c];
      const int64_t dc = Chebyshev(pa, pc) + Chebyshev(pb, pc);
      bool nearerApex = false;
      for (int32_t v : counted) {
        if (count[v] == 3 && Chebyshev(pa, vertices[v]) + Chebyshev(pb, vertices[v]) < dc)
          nearerApex = true;
        count[v] = 0;
      }
      if (nearerApex) continue;

      const int64_t cross = (int64_t{pb.x} - pa.x) * (int64_t{pc.y} - pb.y) -
                            (int64_t{pb.y} - pa.y) * (int64_t{pc.x} - pb.x);
      if (i < 2 * m) {
        // An outline half keeps only triangles on the inner side.
        if (orientation < 0 ? cross > 0 : cross < 0) break;
      } else if (onBoundary(a) && onBoundary(b) && onBoundary(c)) {
        break;
      }
      if (cross < 0) {
        doc.triangles.AddTriangle(a, b, c);
      } else {
        doc.triangles.AddTriangle(c, b, a);
      }
      stored.insert(KeyOf(a, b, c));
    }
    monitor.ReportInBand(90, 10, i, edgeCount - 1);
  }
  return 0;
}

// ---------------------------------------------------------------------------

BuildResult RunCapBuild(OutlineDocument& doc, const PixelSnapshot& raster, BuildMonitor& monitor) {
  try {
    if (doc.dots.Count() >= 4) {
      DistanceGrid grid(doc.Extremes, doc.dots);
      const bool cancelled = CopyRaster(grid, raster, monitor) != 0 ||
                             DistanceTransform(grid, monitor) != 0 ||
                             FindRidges(grid, doc.ridges, monitor) != 0 ||
                             MakeEdges(doc, grid, monitor) != 0 || MakeTriangles(doc, monitor) != 0;
      if (cancelled) return BuildResult::Cancelled;
    }
  } catch (const std::bad_alloc&) {
    return BuildResult::OutOfMemory;
  } catch (const std::length_error&) {
    return BuildResult::OutOfMemory;
  }
  return monitor.CancelRequested() ? BuildResult::Cancelled : BuildResult::Completed;
}

}  // namespace stelvik
