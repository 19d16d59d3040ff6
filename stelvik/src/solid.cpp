/*
 * Extrudes the cap triangulation in an OutlineDocument into a closed solid and packs it as a model
 * image. CountSolid sizes the output. ExtrudeMesh writes vertices and triangles through
 * SolidWriter into caller-sized buffers and records the final counts in the document.
 * MakeModelImage reads those counts to turn the buffers into 16.16 fixed-point positions with
 * per-face edge flags. TransferData calls them in that order, and MakeModelImage must follow
 * ExtrudeMesh on the same buffers, since it relies on doc.ExtrudedVertexCount and
 * doc.ExtrudedTriangleCount.
 */
#include "stelvik/solid.h"

#include <cassert>
#include <climits>
#include <algorithm>
#include <cmath>
#include <new>

#include "shared/modelfile.h"
#include "stelvik/geometry.h"

namespace stelvik {
namespace {

// Held in int64 so CountVerticesFaces can check that the totals fit int32 before narrowing them.
struct SolidCounts {
  int64_t vertices;
  int64_t faces;
};

// The outline points, not counting the closing copy.
int64_t OutlinePoints(const OutlineDocument& doc) { return std::max(0, doc.dots.Count() - 1); }

// Depth 0 gives the flat cap alone. Otherwise there are two caps, 2m vertices for each of the
// divisions-1 inner rings, and 4m triangles for each of the divisions bands. For 10 cap vertices,
// 8 cap triangles, m = 4 and divisions 3, that is 20 + 2·4·2 = 36 vertices and 16 + 4·4·3 = 64
// faces, which is exactly what ExtrudeMesh writes.
SolidCounts CountSolid(const OutlineDocument& doc, int32_t divisions, int32_t depth) {
  const int64_t capVertices = doc.vertices.Count();
  const int64_t capTriangles = doc.triangles.Count();
  if (depth == 0) return {capVertices, capTriangles};
  const int64_t m = OutlinePoints(doc);
  return {2 * capVertices + 2 * m * (divisions - 1), 2 * capTriangles + 4 * m * divisions};
}

// A ring of 2m vertices at one depth: the outline points from `points`, the
// outline-edge midpoints from `midpoints`.
struct Ring {
  int32_t points;
  int32_t midpoints;
  // P(k) is the vertex index of outline point k, and M(k) that of the midpoint between point k and
  // the next one.
  int32_t P(int32_t k) const { return points + k; }
  int32_t M(int32_t k) const { return midpoints + k; }
};

// Appends vertices as x, y, z floats and triangles as three indices, each into its own span from
// the start. The spans must be large enough, which ExtrudeMesh asserts from CountSolid.
class SolidWriter {
 public:
  SolidWriter(std::span<float> vertices, std::span<int32_t> triangles)
      : vertices_(vertices), triangles_(triangles) {}

  void Vertex(Point p, float z) {
    vertices_[vertexValues_++] = static_cast<float>(p.x);
    vertices_[vertexValues_++] = static_cast<float>(p.y);
    vertices_[vertexValues_++] = z;
  }
  void Triangle(int32_t a, int32_t b, int32_t c) {
    triangles_[triangleValues_++] = a;
    triangles_[triangleValues_++] = b;
    triangles_[triangleValues_++] = c;
  }
  int32_t VertexCount() const { return static_cast<int32_t>(vertexValues_ / 3); }
  int32_t TriangleCount() const { return static_cast<int32_t>(triangleValues_ / 3); }

 private:
  std::span<float> vertices_;
  std::span<int32_t> triangles_;
  // Counts the floats written, three per vertex, so VertexCount is also the index the next vertex
  // will get.
  size_t vertexValues_ = 0;
  size_t triangleValues_ = 0;
};

// The wall between two rings: per outline segment two quads split at its
// midpoint, each cut along the diagonal from the lower ring to the upper
// one, which is every triangle's third edge (c to a). The outline's winding
// decides the direction.
void AppendBand(SolidWriter& out, Ring upper, Ring lower, int32_t m, int16_t orientation) {
  auto triangle = [&](int32_t a, int32_t b, int32_t c) {
    if (orientation == 1) {
      out.Triangle(a, b, c);
    } else {
      out.Triangle(c, b, a);
    }
  };
  // For segment k the quads span P(k)–M(k) and M(k)–P(next) on both rings. next wraps, so the last
  // segment closes back to point 0.
  for (int32_t k = 0; k < m; ++k) {
    const int32_t next = k + 1 == m ? 0 : k + 1;
    triangle(lower.P(k), upper.P(k), upper.M(k));
    triangle(upper.M(k), lower.M(k), lower.P(k));
    triangle(lower.M(k), upper.M(k), upper.P(next));
    triangle(upper.P(next), lower.P(next), lower.M(k));
  }
}

// A Fixed16 from a value formed in double, truncated toward zero; beyond the
// int32 range the low 32 bits of the truncated value are kept.
shared::Fixed16 TruncateToFixed16(double value) {
  const double truncated = std::trunc(value);
  if (truncated >= INT32_MIN && truncated <= INT32_MAX) return static_cast<int32_t>(truncated);
  // NaN and magnitudes of 2^63 and up fail this test and give 0. The rest fit int64, whose low 32
  // bits are kept, so 2^32 + 5 becomes 5.
  if (!(std::fabs(truncated) < 0x1p63)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(truncated)));
}

// Wall triangles leave out the CA edge, which is the quad diagonal that AppendBand puts there. Cap
// triangles flag all three edges.
constexpr uint16_t kAllEdges = shared::kEdgeAB | shared::kEdgeBC | shared::kEdgeCA | shared::kEdgeWritten;
constexpr uint16_t kWallEdges = shared::kEdgeAB | shared::kEdgeBC | shared::kEdgeWritten;

}  // namespace

void CountVerticesFaces(const OutlineDocument& doc, int32_t divisions, int32_t depth,
                        int32_t& vertices, int32_t& faces) {
  const SolidCounts counts = CountSolid(doc, divisions, depth);
  // A cap whose solid does not fit these counts could not have been built.
  assert(counts.vertices <= INT32_MAX && counts.faces <= INT32_MAX);
  vertices = static_cast<int32_t>(counts.vertices);
  faces = static_cast<int32_t>(counts.faces);
}

void ExtrudeMesh(OutlineDocument& doc, std::span<float> vertexBuffer,
                 std::span<int32_t> triangleBuffer, int32_t depth, int32_t divisions) {
  assert(divisions >= 1);
  [[maybe_unused]] const SolidCounts counts = CountSolid(doc, divisions, depth);
  assert(vertexBuffer.size() >= 3 * static_cast<size_t>(counts.vertices));
  assert(triangleBuffer.size() >= 3 * static_cast<size_t>(counts.faces));
  SolidWriter out(vertexBuffer, triangleBuffer);
  const VertexList& cap = doc.vertices;
  const TriangleList& triangles = doc.triangles;

  if (depth == 0) {
    for (const Point& p : cap.Nodes()) out.Vertex(p, 0.0f);
    for (const TriangleNode& t : triangles.Nodes()) out.Triangle(t.a, t.b, t.c);
  } else {
    const auto m = static_cast<int32_t>(OutlinePoints(doc));
    const int32_t firstMidpoint = doc.FirstMidpoint;

    // The front cap sits at z = 10·depth and keeps the cap's own indices, since it is written
    // first.
    for (const Point& p : cap.Nodes()) out.Vertex(p, static_cast<float>(10 * depth));
    for (const TriangleNode& t : triangles.Nodes()) out.Triangle(t.a, t.b, t.c);
    const int16_t orientation = Orientation(doc.dots);

    // The first band starts from the front cap's own outline points and midpoints rather than from
    // a copy of them.
    Ring upper{0, firstMidpoint};
    for (int32_t s = 1; s < divisions; ++s) {
      // D / N first, times s, from D, times 10, in double; then stored.
      const auto z = static_cast<float>((depth - static_cast<double>(depth) / divisions * s) * 10);
      // Each inner ring is m outline-point copies followed by m midpoint copies, so its midpoints
      // start m after its points. For depth 3 and divisions 2, the single inner ring lies at z =
      // (3 − 1.5)·10 = 15.
      const Ring level{out.VertexCount(), out.VertexCount() + m};
      for (int32_t k = 0; k < m; ++k) out.Vertex(cap[k], z);
      for (int32_t k = 0; k < m; ++k) out.Vertex(cap[firstMidpoint + k], z);
      AppendBand(out, upper, level, m, orientation);
      upper = level;
    }
    // The back cap copies every cap vertex at z 0, so its ring and its triangles use the cap's
    // indices shifted by back.
    const int32_t back = out.VertexCount();
    for (const Point& p : cap.Nodes()) out.Vertex(p, 0.0f);
    AppendBand(out, upper, Ring{back, back + firstMidpoint}, m, orientation);
    // The back cap faces the other way.
    for (const TriangleNode& t : triangles.Nodes()) out.Triangle(t.a + back, t.c + back, t.b + back);
  }
  doc.ExtrudedVertexCount = out.VertexCount();
  doc.ExtrudedTriangleCount = out.TriangleCount();
}

std::vector<uint8_t> MakeModelImage(const OutlineDocument& doc, int32_t imageWidth,
                                    int32_t imageHeight, std::span<const float> vertexBuffer,
                                    std::span<const int32_t> triangleBuffer) {
  const int32_t vertexCount = doc.ExtrudedVertexCount;
  const int32_t faceCount = doc.ExtrudedTriangleCount;
  const int32_t capTriangles = doc.triangles.Count();
  const double halfWidth = imageWidth / 2;  // halved toward zero
  const double halfHeight = imageHeight / 2;

  std::vector<shared::Fixed16> positions(3 * static_cast<size_t>(vertexCount));
  for (size_t i = 0; i < positions.size(); i += 3) {
    // Positions become 16.16 fixed point, centred on the image with y flipped. For a 101-wide
    // image halfWidth is 50, so x = 60 gives (60 − 50)·65536 = 655360. For height 80, y = 20 gives
    // (40 − 20)·65536.
    positions[i] = TruncateToFixed16(vertexBuffer[i] * 65536.0 - halfWidth * 65536);
    positions[i + 1] = TruncateToFixed16(halfHeight * 65536 - vertexBuffer[i + 1] * 65536.0);
    positions[i + 2] = TruncateToFixed16(vertexBuffer[i + 2] * 65536.0);
  }
  std::vector<uint16_t> edgeFlags(static_cast<size_t>(faceCount));
  // By ExtrudeMesh's write order, the first capTriangles faces are the front cap and the last
  // capTriangles faces are the back cap. At depth 0 every face is a cap face.
  for (int32_t i = 0; i < faceCount; ++i)
    edgeFlags[i] = i < capTriangles || i >= faceCount - capTriangles ? kAllEdges : kWallEdges;

  const shared::ModelObjectV81 object{
      "Stelvik", positions, triangleBuffer.first(3 * static_cast<size_t>(faceCount)), edgeFlags};
  return shared::MakeModelImageV81(object);
}

shared::Status TransferData(OutlineDocument& doc, outline::TempFileHandle& handle,
                            int32_t imageWidth, int32_t imageHeight, int32_t divisions,
                            int32_t depth, int16_t languageId) {
  // The buffers are sized from the same counts that ExtrudeMesh asserts against, and the lambda
  // captures them by reference.
  int32_t vertices = 0, faces = 0;
  CountVerticesFaces(doc, divisions, depth, vertices, faces);
  std::vector<float> vertexBuffer(3 * static_cast<size_t>(vertices));
  std::vector<int32_t> triangleBuffer(3 * static_cast<size_t>(faces));
  return outline::HandOffNewObject(
      handle, "Addobj.tmp",
      [&] {
        ExtrudeMesh(doc, vertexBuffer, triangleBuffer, depth, divisions);
        return MakeModelImage(doc, imageWidth, imageHeight, vertexBuffer, triangleBuffer);
      },
      languageId);
}

}  // namespace stelvik
