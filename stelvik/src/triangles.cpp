#include "stelvik/edgenetwork.h"

#include <algorithm>
#include <unordered_set>

#include "stelvik/geometry.h"

namespace stelvik {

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

}  // namespace stelvik
