/*
 * Renders a preview of the mesh on a black canvas. DrawPreview clears the canvas, projects the
 * vertices, then draws visible triangle edges in yellow and the view's name in white at the top
 * left. DrawWireframe reads model.screenPoints and draws nothing until these match the vertex
 * count. Its back-face test uses a separate view rotation of each vertex, rounded to whole units.
 */
#include "morvane/wireframe.h"

#include <cstdint>
#include <vector>

#include "meshmath.h"
#include "vertexloop.h"
#include "shared/clearimage.h"
#include "shared/rounding.h"

namespace morvane {

using namespace meshmath;
using shared::ModelState;

namespace {

constexpr platform::TColor kBlack = 0x000000;
constexpr platform::TColor kWhite = 0xFFFFFF;
constexpr platform::TColor kYellow = 0x00FFFF;

}  // namespace

void DrawWireframe(platform::Canvas& canvas, const ModelState& model, const MeshExtents& extents,
                   const ViewCamera& camera) {
  const size_t vertexCount = model.vertices.size();
  if (model.screenPoints.size() != vertexCount) return;  // not projected
  canvas.SetPenColor(kYellow);

  // The view-rotated x and y of every vertex in whole model units, for the
  // back-face test (each triangle would rotate its corners the same way).
  struct UnitPoint {
    int32_t x, y;
  };
  std::vector<UnitPoint> units(vertexCount);
  const Rotation rotation = ViewRotation(camera);
  const Pivot pivot(extents);
  const MeshVertex* vertices = model.vertices.data();
  UnitPoint* unitPoints = units.data();
  // Each vertex on its own: split over the cores for a large mesh.
  ForEachVertexRange(model.vertexCount(), [=](int32_t begin, int32_t end) {
    // 2^-16, so a rotated coordinate of 98304 becomes 1.5 and rounds to 2 units.
    constexpr float kToUnits = 0.0000152587890625f;
    // Each index writes only its own slot of units, so ranges can run concurrently without
    // locking.
    for (int32_t i = begin; i < end; ++i) {
      MeshVertex r;
      Rotate(rotation, pivot, vertices[i], r);
      unitPoints[i] = {shared::RoundHalfAway(static_cast<float>(r.x) * kToUnits),
                       shared::RoundHalfAway(static_cast<float>(r.y) * kToUnits)};
    }
  });

  // Each edge is drawn with its own MoveTo, so edges need not join into a path.
  const auto edge = [&](int32_t from, int32_t to) {
    const shared::ScreenPoint a = model.screenPoints[static_cast<size_t>(from)];
    const shared::ScreenPoint b = model.screenPoints[static_cast<size_t>(to)];
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
  };
  for (const shared::MeshPolygon& polygon : model.polygons) {
    // The unsigned cast turns a negative index into a huge value, so one comparison rejects both
    // negative and out-of-range corners.
    if (static_cast<uint32_t>(polygon.a) >= vertexCount ||
        static_cast<uint32_t>(polygon.b) >= vertexCount ||
        static_cast<uint32_t>(polygon.c) >= vertexCount)
      continue;  // not a triangle of this object
    const UnitPoint a = units[static_cast<size_t>(polygon.a)];
    const UnitPoint b = units[static_cast<size_t>(polygon.b)];
    const UnitPoint c = units[static_cast<size_t>(polygon.c)];
    // Products of two unit differences reach 2^32: 64 bits.
    const int64_t cross = int64_t{b.x - a.x} * (c.y - b.y) - int64_t{b.y - a.y} * (c.x - b.x);
    // Only negative winding is culled; zero-area triangles still have their flagged edges drawn.
    if (cross < 0) continue;
    const auto flags = static_cast<uint32_t>(polygon.edges);
    // Bits 31, 30 and 29 select edges a-b, b-c and c-a; other bits are ignored.
    if (flags & 0x80000000u) edge(polygon.a, polygon.b);
    if (flags & 0x40000000u) edge(polygon.b, polygon.c);
    if (flags & 0x20000000u) edge(polygon.c, polygon.a);
  }
}

void DrawViewName(platform::Canvas& canvas, const ViewCamera& camera) {
  canvas.SetFontColor(kWhite);
  // A null name leaves the corner blank.
  if (const char* name = CanonicalViewName(camera)) canvas.TextOut(0, 0, QString::fromLatin1(name));
}

void DrawPreview(platform::Canvas& canvas, ModelState& model, const MeshExtents& extents,
                 const ViewCamera& camera) {
  shared::ClearImage(canvas, kBlack);
  // An empty model leaves only the black background, with no view name.
  if (model.vertices.empty()) return;
  ProjectVertices(model, extents, camera, canvas.Width(), canvas.Height());
  DrawWireframe(canvas, model, extents, camera);
  DrawViewName(canvas, camera);
}

}  // namespace morvane
