/*
 * Checks the solid built from a cap. CountVerticesFaces predicts the sizes, and ExtrudeMesh fills
 * flat xyz and index arrays of those sizes and records the counts it wrote in the document.
 * TriangleCap builds a six-vertex, four-triangle cap by hand so every index can be predicted, and
 * Extrude sizes the buffers, runs the build and compares the recorded counts. The layout checked
 * puts the front cap first, then one ring per inner level, then the back cap. Triangles run front
 * cap, bands from front to back, then back cap.
 */
#include <gtest/gtest.h>

#include "stelvik/geometry.h"
#include "stelvik/solid.h"
#include "test_raster.h"

namespace {

using namespace stelvik;

// A hand-made cap of a triangle: its three points, the midpoints of its
// sides from position 3 on, and four triangles.
OutlineDocument TriangleCap(bool clockwise) {
  std::vector<Point> points{{0, 0}, {40, 0}, {0, 30}};
  // Swapping the second and third points reverses the walk, giving the other orientation with the
  // same vertex and triangle indices.
  if (!clockwise) std::swap(points[1], points[2]);
  OutlineDocument doc = testing_support::ClosedDocument(points);
  for (Point p : points) doc.vertices.AddVertex(p);
  // Midpoint k lies on the side from point k to point k + 1, so vertex 3 is on side 0-1, 4 on side
  // 1-2 and 5 on the closing side 2-0.
  for (int k = 0; k < 3; ++k) doc.vertices.AddVertex(Midpoint(points[k], points[(k + 1) % 3]));
  doc.FirstMidpoint = 3;
  // One corner triangle per point, and the middle one last as triangle 3.
  doc.triangles.AddTriangle(0, 3, 5);
  doc.triangles.AddTriangle(3, 1, 4);
  doc.triangles.AddTriangle(5, 4, 2);
  doc.triangles.AddTriangle(3, 4, 5);
  return doc;
}

struct Solid {
  std::vector<float> vertices;
  std::vector<int32_t> triangles;
  // Three floats per vertex, so the z of vertex v sits at 3v + 2.
  float Z(int32_t v) const { return vertices[3 * v + 2]; }
  std::array<int32_t, 3> Triangle(int32_t t) const {
    return {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
  }
};

Solid Extrude(OutlineDocument& doc, int32_t depth, int32_t divisions) {
  int32_t v = 0, f = 0;
  // CountVerticesFaces takes the divisions before the depth; ExtrudeMesh takes them the other way
  // round.
  CountVerticesFaces(doc, divisions, depth, v, f);
  Solid solid{std::vector<float>(3 * v), std::vector<int32_t>(3 * f)};
  ExtrudeMesh(doc, solid.vertices, solid.triangles, depth, divisions);
  EXPECT_EQ(doc.ExtrudedVertexCount, v);
  EXPECT_EQ(doc.ExtrudedTriangleCount, f);
  return solid;
}

TEST(CountVerticesFaces, ClosedForms) {
  OutlineDocument doc = testing_support::ClosedDocument({{0, 0}, {10, 0}, {0, 10}});
  // Only the list sizes are checked, so these vertices and repeated triangles need not form a real
  // cap.
  for (int i = 0; i < 10; ++i) doc.vertices.AddVertex(i, i);
  for (int i = 0; i < 9; ++i) doc.triangles.AddTriangle(0, 1, 2);
  struct Case {
    int32_t depth, divisions, vertices, faces;
  };
  // The counts follow 2V + 2n(divisions - 1) vertices and 2T + 4n·divisions triangles, for V
  // vertices, T triangles and n = 3 outline points. With 16 divisions: 20 + 90 = 110 and 18 + 192
  // = 210. Depth zero gives the flat cap whatever the divisions.
  for (const Case& c : {Case{16, 16, 110, 210}, Case{0, 16, 10, 9}, Case{0, 1, 10, 9},
                        Case{1, 1, 20, 30}, Case{32, 32, 206, 402}}) {
    int32_t v = 0, f = 0;
    CountVerticesFaces(doc, c.divisions, c.depth, v, f);
    EXPECT_EQ(v, c.vertices) << c.depth << " " << c.divisions;
    EXPECT_EQ(f, c.faces) << c.depth << " " << c.divisions;
  }
}

TEST(ExtrudeMesh, DepthZeroIsTheFlatCap) {
  OutlineDocument doc = TriangleCap(true);
  // The seven divisions play no part at depth zero: the output is the cap itself.
  const Solid solid = Extrude(doc, 0, 7);
  ASSERT_EQ(doc.ExtrudedVertexCount, 6);
  ASSERT_EQ(doc.ExtrudedTriangleCount, 4);
  for (int32_t v = 0; v < 6; ++v) {
    EXPECT_EQ(solid.vertices[3 * v], static_cast<float>(doc.vertices[v].x));
    EXPECT_EQ(solid.vertices[3 * v + 1], static_cast<float>(doc.vertices[v].y));
    EXPECT_EQ(solid.Z(v), 0.0f);
  }
  EXPECT_EQ(solid.Triangle(3), (std::array<int32_t, 3>{3, 4, 5}));
}

TEST(ExtrudeMesh, RingsBandsAndCapsInOrder) {
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise);
    OutlineDocument doc = TriangleCap(clockwise);
    // Depth 1 puts the front cap at z 10, so one depth unit is ten z units. Three divisions place
    // the levels at 10 - 10k/3.
    const Solid solid = Extrude(doc, 1, 3);
    ASSERT_EQ(doc.ExtrudedVertexCount, 24);  // 2 * 6 + 2 * 3 * 2
    ASSERT_EQ(doc.ExtrudedTriangleCount, 44);  // 2 * 4 + 4 * 3 * 3

    // Front cap at 10, two level rings of points and midpoints, back cap at 0.
    const float levels[] = {10.0f, 6.6666665f, 3.3333333f, 0.0f};
    for (int32_t v = 0; v < 6; ++v) EXPECT_EQ(solid.Z(v), levels[0]);
    for (int32_t ring = 1; ring <= 2; ++ring) {
      for (int32_t i = 0; i < 6; ++i) {
        // Ring r starts at vertex 6r, with points before midpoints, each taking x and y from the
        // cap vertex of the same position.
        const int32_t v = 6 * ring + i;
        EXPECT_EQ(solid.Z(v), levels[ring]);
        const Point source = doc.vertices[i];  // points 0..2, midpoints 3..5
        EXPECT_EQ(solid.vertices[3 * v], static_cast<float>(source.x));
        EXPECT_EQ(solid.vertices[3 * v + 1], static_cast<float>(source.y));
      }
    }
    for (int32_t v = 18; v < 24; ++v) EXPECT_EQ(solid.Z(v), levels[3]);

    // Caps first and last, the back one reversed.
    EXPECT_EQ(solid.Triangle(0), (std::array<int32_t, 3>{0, 3, 5}));
    // The back cap is cap triangle (0, 3, 5) shifted by 18 to (18, 21, 23), with its last two
    // indices swapped.
    EXPECT_EQ(solid.Triangle(40), (std::array<int32_t, 3>{18, 23, 21}));
    EXPECT_EQ(solid.Triangle(43), (std::array<int32_t, 3>{21, 23, 22}));

    // Band 1 joins the front cap ring (points 0.., midpoints 3..) to level
    // ring 1 (points 6.., midpoints 9..); its last segment closes on point 0.
    auto expect = [&](int32_t t, std::array<int32_t, 3> forClockwise) {
      std::array<int32_t, 3> wanted = forClockwise;
      // The counterclockwise cap gets the same band triangles with first and third indices
      // swapped.
      if (!clockwise) std::swap(wanted[0], wanted[2]);
      EXPECT_EQ(solid.Triangle(t), wanted) << "triangle " << t;
    };
    // Each band has two triangles per segment, with segments ordered point 0 to midpoint 3,
    // midpoint 3 to point 1, and so on. Segment k of band b is thus at 4 + 12(b - 1) + 2k: band 1
    // holds triangles 4 to 15, band 3 holds 28 to 39.
    expect(4, {6, 0, 3});
    expect(5, {3, 9, 6});
    expect(6, {9, 3, 1});
    expect(7, {1, 7, 9});
    expect(14, {11, 5, 0});
    expect(15, {0, 6, 11});
    // The last band joins level ring 2 (12.., 15..) to the back cap ring
    // (points 18.., midpoints 21..).
    expect(28, {18, 12, 15});
    expect(39, {12, 18, 23});
  }
}

TEST(ExtrudeMesh, OneDivisionJoinsTheCapsDirectly) {
  OutlineDocument doc = TriangleCap(true);
  // One division leaves no level ring: the back cap ring starts at 6, and triangles 4 and 5 match
  // band 1 above. Depth 16 puts the front cap at z 160.
  const Solid solid = Extrude(doc, 16, 1);
  ASSERT_EQ(doc.ExtrudedVertexCount, 12);
  ASSERT_EQ(doc.ExtrudedTriangleCount, 20);
  EXPECT_EQ(solid.Z(0), 160.0f);
  EXPECT_EQ(solid.Z(6), 0.0f);
  EXPECT_EQ(solid.Triangle(4), (std::array<int32_t, 3>{6, 0, 3}));
  EXPECT_EQ(solid.Triangle(5), (std::array<int32_t, 3>{3, 9, 6}));
}

TEST(ExtrudeMesh, LevelDepthsOfSixteenDivisions) {
  OutlineDocument doc = TriangleCap(true);
  const Solid solid = Extrude(doc, 16, 16);
  // Each 160 - 10s is exact in float, so equality holds.
  for (int32_t s = 1; s < 16; ++s) EXPECT_EQ(solid.Z(6 * s), 160.0f - 10.0f * s);
  EXPECT_EQ(solid.Z(6 * 16), 0.0f);
}

}  // namespace
