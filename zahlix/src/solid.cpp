#include "zahlix/solid.h"

#include <cassert>

#include "shared/modelfile.h"

namespace zahlix {
namespace {

// Appends to the buffers of a solid.
class MeshBuilder {
 public:
  MeshBuilder(ExtrudedMesh& mesh, MeshCounts counts) : mesh_(mesh) {
    mesh_.vertices.clear();
    mesh_.triangles.clear();
    mesh_.vertices.reserve(3 * static_cast<size_t>(counts.vertices));
    mesh_.triangles.reserve(3 * static_cast<size_t>(counts.faces));
  }
  int32_t VertexCount() const { return static_cast<int32_t>(mesh_.vertices.size() / 3); }
  void Vertex(int32_t x, int32_t y, int32_t z) { mesh_.vertices.insert(mesh_.vertices.end(), {x, y, z}); }
  void Triangle(int32_t a, int32_t b, int32_t c) { mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c}); }

 private:
  ExtrudedMesh& mesh_;
};

// The depth of level s of z, counted down from the front at d radius units
// to 0 at the last level, in double precision in this order and truncated
// toward zero.
shared::Fixed16 LevelDepth(int32_t d, int32_t z, int32_t s) {
  const double depth = d;
  return static_cast<shared::Fixed16>(((depth - depth / z * (s + 1)) - depth * 0.5) * kRadiusUnit +
                                      depth * 0.5 * kRadiusUnit);
}

}  // namespace

void ExtrudeMesh(const CogOutline& cog, const CogSettings& settings, ExtrudedMesh& mesh) {
  const MeshCounts counts = CountVerticesFaces(cog, settings);
  const int32_t g = cog.dots.Count();
  const int32_t rim = 4 * settings.n;  // points 0..rim-1 go once round the rim
  assert(g == (settings.hole ? 6 * settings.n : 4 * settings.n + 1));
  MeshBuilder out(mesh, counts);

  const shared::Fixed16 front = settings.d * kRadiusUnit;  // 0: the flat outline
  for (const outline::Point& p : cog.dots.Nodes()) out.Vertex(p.x, p.y, front);
  for (const outline::TriangleNode& t : cog.triangles.Nodes()) out.Triangle(t.a, t.b, t.c);

  if (settings.d > 0) {
    // A ring repeats the outline's points at one depth: all of them with a
    // hole, all but the centre without one.
    const int32_t ring = settings.hole ? g : g - 1;
    int32_t upper = 0;  // the front cap serves as the first upper ring
    for (int32_t s = 0; s < settings.z; ++s) {
      const int32_t lower = out.VertexCount();
      const shared::Fixed16 depth = LevelDepth(settings.d, settings.z, s);
      for (int32_t j = 0; j < ring; ++j) {
        const outline::Point p = cog.dots.GetDot(j);
        out.Vertex(p.x, p.y, depth);
      }
      // Two triangles per ring point; the third-to-first edge of each is the
      // quad's diagonal. The rim's walls close on point 0, the hole's (which
      // wind the other way round) on its first point.
      for (int32_t j = 0; j < rim; ++j) {
        const int32_t next = j == rim - 1 ? 0 : j + 1;
        out.Triangle(lower + j, upper + j, upper + next);
        out.Triangle(upper + next, lower + next, lower + j);
      }
      for (int32_t j = rim; j < ring; ++j) {
        const int32_t next = j == g - 1 ? rim : j + 1;
        out.Triangle(upper + next, upper + j, lower + j);
        out.Triangle(lower + j, lower + next, upper + next);
      }
      upper = lower;
    }
    // The back cap: the front cap reversed on the last ring. Without a hole
    // its centre, point g - 1, lands on the vertex appended right after.
    for (const outline::TriangleNode& t : cog.triangles.Nodes())
      out.Triangle(t.c + upper, t.b + upper, t.a + upper);
    if (!settings.hole) out.Vertex(0, 0, 0);
  }

  mesh.ExtrudedVertexCount = out.VertexCount();
  mesh.ExtrudedTriangleCount = static_cast<int32_t>(mesh.triangles.size() / 3);
  assert(mesh.ExtrudedVertexCount == counts.vertices && mesh.ExtrudedTriangleCount == counts.faces);
}

uint16_t EdgeFlagsOf(int32_t i, int32_t faces, int32_t n, bool hole) {
  constexpr uint16_t kNone = shared::kEdgeWritten;
  constexpr uint16_t kAB = shared::kEdgeAB | shared::kEdgeWritten;
  constexpr uint16_t kBC = shared::kEdgeBC | shared::kEdgeWritten;
  constexpr uint16_t kABBC = shared::kEdgeAB | shared::kEdgeBC | shared::kEdgeWritten;
  const bool even = i % 2 == 0;
  // In front, a tooth's two triangles draw the rim's tip and side edges, and
  // the fan or ring triangles draw, as a-b, the rim's edges between teeth and
  // the hole's edges; the first fan or ring triangle of a tooth draws none.
  // A back-cap triangle is its front twin reversed, so a-b becomes b-c.
  const int32_t teeth = 2 * n;
  if (hole) {
    const int32_t cap = 6 * n;
    if (i < teeth) return even ? kABBC : kBC;
    if (i < cap) return (i - teeth) % 4 == 0 ? kNone : kAB;
    if (i < faces - cap) return kABBC;
    if (i < faces - 4 * n) return even ? kABBC : kAB;
    return i % 4 == 0 ? kNone : kBC;
  }
  const int32_t cap = 4 * n;
  if (i < teeth) return even ? kABBC : kBC;
  if (i < cap) return even ? kNone : kAB;
  if (i < faces - cap) return kABBC;
  if (i < faces - teeth) return even ? kABBC : kAB;
  return even ? kNone : kBC;
}

std::vector<uint8_t> MakeModelImage(const ExtrudedMesh& mesh, const CogSettings& settings) {
  const auto faces = static_cast<size_t>(mesh.ExtrudedTriangleCount);
  assert(mesh.vertices.size() == 3 * static_cast<size_t>(mesh.ExtrudedVertexCount));
  assert(mesh.triangles.size() == 3 * faces);

  // The model's y points up. No outline point comes near -2^31, so negating
  // stays within int32.
  std::vector<shared::Fixed16> positions(mesh.vertices);
  for (size_t k = 1; k < positions.size(); k += 3) positions[k] = -positions[k];

  std::vector<uint16_t> edgeFlags(faces);
  for (size_t i = 0; i < faces; ++i)
    edgeFlags[i] = EdgeFlagsOf(static_cast<int32_t>(i), mesh.ExtrudedTriangleCount, settings.n,
                               settings.hole);

  return shared::MakeModelImageV81({kObjectName, positions, mesh.triangles, edgeFlags});
}

shared::Status TransferData(const CogOutline& cog, const CogSettings& settings,
                            outline::TempFileHandle& handle, int16_t languageId) {
  auto build = [&] {
    ExtrudedMesh mesh;
    ExtrudeMesh(cog, settings, mesh);
    return MakeModelImage(mesh, settings);
  };
  return outline::HandOffNewObject(handle, kStagingFileName, build, languageId);
}

}  // namespace zahlix
