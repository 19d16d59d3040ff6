/*
 * Checks the box mesh builder: vertex and triangle counts against closed formulas, exact vertices,
 * triangles and normals of two boxes, closedness and outward winding over many sizes, the collapse
 * at zero and full rounding, and the refusal of wrongly sized arrays. It also checks
 * ComputeNormals on small hand-made meshes. Build and ExpectClosedSurface are shared by several
 * tests.
 */
#include "kubbel/boxmesh.h"

#include <cmath>
#include <algorithm>

#include <gtest/gtest.h>

namespace kubbel {
namespace {

// Follows the order the builder needs: count, allocate arrays of exactly those sizes, then build.
// A failed build is recorded, but the mesh is still returned.
BoxMesh Build(const BoxParameters& params) {
  int32_t V = 0, F = 0;
  CountVerticesFaces(params, V, F);
  BoxMesh mesh = AllocateBoxMesh(V, F);
  EXPECT_EQ(BuildBoxMesh(params, mesh), shared::kSuccess);
  return mesh;
}

void ExpectVector(const BoxVector& actual, float x, float y, float z) {
  EXPECT_EQ(actual.x, x);
  EXPECT_EQ(actual.y, y);
  EXPECT_EQ(actual.z, z);
}

TEST(CountVerticesFaces, MatchesTheBarSettings) {
  struct Case {
    BoxParameters params;
    int32_t V, F;
  };
  // The fields are {round, n, h, v, z}. Example, {50, 1, 1, 1, 1}: the front half has 4 + 4 + 4 =
  // 12 vertices and ring n has 8 points, so V = 24 and F = 2 · (2 + 4 + 8) + 2 · 8 = 44. Rounding
  // 0 and 100 give the same counts as 50.
  const Case cases[] = {
      {{50, 9, 9, 9, 9}, 1784, 3564},      {{50, 18, 9, 9, 9}, 3728, 7452},
      {{50, 1, 9, 9, 9}, 600, 1196},       {{50, 1, 1, 1, 1}, 24, 44},
      {{50, 18, 18, 18, 18}, 7130, 14256}, {{0, 9, 9, 9, 9}, 1784, 3564},
      {{100, 9, 9, 9, 9}, 1784, 3564},     {{50, 3, 1, 7, 2}, 204, 404},
  };
  for (const Case& c : cases) {
    int32_t V = 0, F = 0;
    CountVerticesFaces(c.params, V, F);
    EXPECT_EQ(V, c.V) << c.params.n << " " << c.params.h << " " << c.params.v << " " << c.params.z;
    EXPECT_EQ(F, c.F) << c.params.n << " " << c.params.h << " " << c.params.v << " " << c.params.z;
  }
}

TEST(CountVerticesFaces, AgreesWithTheRingsForEveryBarPosition) {
  for (int32_t n = 1; n <= 18; ++n)
    for (int32_t h = 1; h <= 18; ++h)
      for (int32_t v = 1; v <= 18; ++v)
        for (int32_t z = 1; z <= 18; ++z) {
          int32_t V = 0, F = 0;
          CountVerticesFaces({50, n, h, v, z}, V, F);
          // Ring k holds 4k + 2(h + v) points, so the grid plus rings 1..n gives front. Between
          // rings k and k + 1 lie 4(2k + 1) fan triangles and 4(h + v) strip triangles, which sum
          // to 4n² + 4n(h + v). Each of the z side bands takes two triangles per point of ring n.
          const int32_t front = (h + 1) * (v + 1) + 2 * n * (n + 1) + 2 * n * (h + v);
          const int32_t ringN = 4 * n + 2 * (h + v);
          ASSERT_EQ(V, 2 * front + (z - 1) * ringN);
          ASSERT_EQ(F, 2 * (2 * h * v + 4 * n * n + 4 * n * (h + v)) + 2 * z * ringN);
        }
}

TEST(BuildBoxMesh, DefaultBoxVerticesAndTriangles) {
  const BoxMesh mesh = Build({});
  // With the counts of {50, 9, 9, 9, 9}, half the 250 side at rounding 50 is 62.5. The grid's 10 ×
  // 10 vertices are 0..99, ring n starts at 604 − 72 = 532, and the first side ring starts at 604
  // with z = 62.5 + 125/9.
  ExpectVector(mesh.positions[0], 62.5f, 62.5f, 0.0f);
  ExpectVector(mesh.positions[100], 73.347565f, 62.5f, 0.9485554f);     // ring 1's first point
  ExpectVector(mesh.positions[532], 124.99998f, 62.5f, 62.45023f);      // ring n's first point
  ExpectVector(mesh.positions[604], 124.99998f, 62.5f, 76.388885f);     // first side ring
  ExpectVector(mesh.positions[1783], 124.99998f, 48.611115f, 187.54977f);

  // Grid triangles are 0..161, the rim triangles run up to 1133, and the side bands add 1296 more
  // up to 2429. Triangle 2430 is triangle 0 reversed with 1180 = V − front added: {0, 1, 11}
  // becomes {1180, 1181, 1191}.
  EXPECT_EQ(mesh.triangles[0], (BoxTriangle{11, 1, 0, 1, 1, 0}));
  EXPECT_EQ(mesh.triangles[1], (BoxTriangle{0, 10, 11, 1, 1, 0}));
  EXPECT_EQ(mesh.triangles[162], (BoxTriangle{101, 100, 0, 1, 1, 1}));  // first corner fan
  EXPECT_EQ(mesh.triangles[1134], (BoxTriangle{604, 532, 533, 1, 1, 0}));  // first side band
  EXPECT_EQ(mesh.triangles[2430], (BoxTriangle{1180, 1181, 1191, 1, 1, 0}));  // first back half

  // The front face looks down -z, the back face down +z.
  ExpectVector(mesh.faceNormals[0], 0.0f, 0.0f, -1.0f);
  ExpectVector(mesh.faceNormals[2430], 0.0f, 0.0f, 1.0f);
  ExpectVector(mesh.vertexNormals[11], 0.0f, 0.0f, -1.0f);
}

TEST(BuildBoxMesh, SmallestBox) {
  const BoxMesh mesh = Build({50, 1, 1, 1, 1});
  ASSERT_EQ(mesh.positions.size(), 24u);
  ASSERT_EQ(mesh.triangles.size(), 44u);
  // The grid vertices are 0..3, so the first grid triangle is {g(1,1), g(0,1), g(0,0)} = {3, 1,
  // 0}.
  EXPECT_EQ(mesh.triangles[0], (BoxTriangle{3, 1, 0, 1, 1, 0}));
  ExpectVector(mesh.faceNormals[0], 0.0f, 0.0f, -1.0f);
  // Grid (2), then per corner one fan triangle and one strip quad.
  EXPECT_EQ(mesh.triangles[2], (BoxTriangle{5, 4, 0, 1, 1, 1}));
  EXPECT_EQ(mesh.triangles[3], (BoxTriangle{5, 0, 1, 1, 1, 0}));
  EXPECT_EQ(mesh.triangles[4], (BoxTriangle{1, 6, 5, 1, 1, 0}));
  // Ring 1 has 8 points (4..11); the back copies start at 12.
  ExpectVector(mesh.positions[12], 62.5f, 62.5f, 250.0f);
  ExpectVector(mesh.positions[23], mesh.positions[11].x, mesh.positions[11].y,
               250.0f - mesh.positions[11].z);
}

// Every edge is used by exactly two triangles, once in each direction, with
// the same flag; every index is a vertex of the mesh.
void ExpectClosedSurface(const BoxMesh& mesh) {
  struct DirectedEdge {
    int64_t from, to, flag;
    auto operator<=>(const DirectedEdge&) const = default;
  };
  std::vector<DirectedEdge> edges;
  const int32_t V = static_cast<int32_t>(mesh.positions.size());
  for (const BoxTriangle& t : mesh.triangles) {
    ASSERT_TRUE(t.a >= 0 && t.a < V && t.b >= 0 && t.b < V && t.c >= 0 && t.c < V);
    edges.push_back({t.a, t.b, t.edgeAB});
    edges.push_back({t.b, t.c, t.edgeBC});
    edges.push_back({t.c, t.a, t.edgeCA});
  }
  // Sorting by (from, to, flag) puts repeated directed edges side by side and makes the whole
  // triple searchable below.
  std::sort(edges.begin(), edges.end());
  for (size_t i = 1; i < edges.size(); ++i)
    ASSERT_FALSE(edges[i].from == edges[i - 1].from && edges[i].to == edges[i - 1].to)
        << "edge " << edges[i].from << "-" << edges[i].to << " used twice in one direction";
  // Each edge must find its reverse carrying the same flag, so a shared edge cannot be marked on
  // one side only.
  for (const DirectedEdge& e : edges)
    ASSERT_TRUE(std::binary_search(edges.begin(), edges.end(), DirectedEdge{e.to, e.from, e.flag}))
        << "edge " << e.from << "-" << e.to << " has no partner with its flag";
}

// Six times the volume enclosed, positive when the triangles face outward.
double SignedVolume6(const BoxMesh& mesh) {
  double sum = 0;
  // Each term is the triple product a · (b × c), six times the signed volume of the tetrahedron
  // from the origin; over a closed surface the choice of origin drops out.
  for (const BoxTriangle& t : mesh.triangles) {
    const BoxVector& a = mesh.positions[static_cast<size_t>(t.a)];
    const BoxVector& b = mesh.positions[static_cast<size_t>(t.b)];
    const BoxVector& c = mesh.positions[static_cast<size_t>(t.c)];
    sum += double{a.x} * (double{b.y} * c.z - double{b.z} * c.y) +
           double{a.y} * (double{b.z} * c.x - double{b.x} * c.z) +
           double{a.z} * (double{b.x} * c.y - double{b.y} * c.x);
  }
  return sum;
}

TEST(BuildBoxMesh, ClosedSolidFacingOutward) {
  const int32_t sizes[] = {1, 2, 5, 18};
  for (int32_t n : sizes)
    for (int32_t h : sizes)
      for (int32_t v : sizes)
        for (int32_t z : sizes) {
          SCOPED_TRACE(testing::Message() << n << " " << h << " " << v << " " << z);
          const BoxMesh mesh = Build({50, n, h, v, z});
          ExpectClosedSurface(mesh);
          ASSERT_GT(SignedVolume6(mesh), 0.0);
        }
  // The triangles do not depend on the rounding; the volume stays positive.
  for (int32_t round : {0, 1, 99, 100}) {
    SCOPED_TRACE(round);
    const BoxMesh mesh = Build({round, 5, 2, 18, 1});
    EXPECT_EQ(mesh.triangles, Build({50, 5, 2, 18, 1}).triangles);
    EXPECT_GT(SignedVolume6(mesh), 0.0);
  }
}

TEST(BuildBoxMesh, FaceNormalsPointAwayFromTheCentre) {
  // With half rounding the box is convex, so every face normal points away
  // from the centre (0, 0, 125). (Near full rounding the arcs' shortfall can
  // fold a strip's last quad over its neighbour.)
  const int32_t sizes[] = {1, 2, 5, 18};
  for (int32_t n : sizes)
    for (int32_t h : sizes)
      for (int32_t v : sizes) {
        const BoxMesh mesh = Build({50, n, h, v, 3});
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
          const BoxTriangle& tri = mesh.triangles[t];
          const BoxVector& a = mesh.positions[static_cast<size_t>(tri.a)];
          const BoxVector& b = mesh.positions[static_cast<size_t>(tri.b)];
          const BoxVector& c = mesh.positions[static_cast<size_t>(tri.c)];
          const BoxVector& f = mesh.faceNormals[t];
          EXPECT_NEAR(double{f.x} * f.x + double{f.y} * f.y + double{f.z} * f.z, 1.0, 1e-6);
          // a + b + c − (0, 0, 375) is three times the vector from the centre to the triangle's
          // centroid.
          const double outward = f.x * (a.x + b.x + c.x) + f.y * (a.y + b.y + c.y) +
                                 f.z * (a.z + b.z + c.z - 375.0);
          ASSERT_GT(outward, 0.0) << "triangle " << t << " of " << n << " " << h << " " << v;
        }
      }
}

TEST(BuildBoxMesh, NoRoundingFlattensTheRim) {
  const BoxParameters p{0, 9, 9, 9, 9};
  const BoxMesh mesh = Build(p);
  // With no rounding R is 0, so every ring collapses onto the grid's boundary at z = 0. The 4·81 +
  // 4·9·18 rim triangles that follow the 162 grid triangles therefore have no area, and their
  // normals stay zero.
  const int32_t gridTriangles = 2 * 9 * 9, rimTriangles = 4 * 81 + 4 * 9 * 18;
  for (int32_t t = gridTriangles; t < gridTriangles + rimTriangles; ++t)
    ExpectVector(mesh.faceNormals[static_cast<size_t>(t)], 0.0f, 0.0f, 0.0f);
  // Rings 1 to n - 1, front (100..531) and back, touch only flat rim triangles.
  for (size_t i = 100; i < 532; ++i) {
    ExpectVector(mesh.vertexNormals[i], 0.0f, 0.0f, 0.0f);
    ExpectVector(mesh.vertexNormals[i + 1180], 0.0f, 0.0f, 0.0f);
  }
  EXPECT_EQ(mesh.positions[604].z, 250.0f / 9);
}

TEST(BuildBoxMesh, FullRoundingShrinksTheFlatFaces) {
  const BoxMesh mesh = Build({100, 9, 9, 9, 9});
  // At full rounding u is 0 and R is 125. cos 1.57 is not 0, so ring n stops just below z = 125
  // and its back copy just above. The side rings are stepped by (250 − 250)/9 = 0, so they all sit
  // at 125.
  EXPECT_EQ(mesh.positions[532].z, 124.90046f);         // ring n
  EXPECT_EQ(mesh.positions[532 + 1180].z, 125.09954f);  // its back copy
  for (size_t i = 604; i < 1180; ++i) EXPECT_EQ(mesh.positions[i].z, 125.0f);
  // All 100 grid vertices collapse to the origin, so the grid triangles have no area and an inner
  // grid vertex keeps a zero normal.
  for (size_t i = 0; i < 100; ++i) ExpectVector(mesh.positions[i], 0.0f, 0.0f, 0.0f);
  ExpectVector(mesh.vertexNormals[11], 0.0f, 0.0f, 0.0f);  // inner grid vertex
}

TEST(BuildBoxMesh, RefusesArraysOfOtherParameters) {
  // The arrays are sized for {50, 1, 1, 1, 1}, but z = 2 needs 24 + 8 vertices and 44 + 16
  // triangles.
  BoxMesh mesh = AllocateBoxMesh(24, 44);
  EXPECT_EQ(BuildBoxMesh({50, 1, 1, 1, 2}, mesh), shared::kFailure);
}

TEST(ComputeNormals, UnitFaceNormalsAndAveragedVertexNormals) {
  // Two triangles folded along the x axis, and a vertex no triangle uses.
  const BoxVector positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {5, 5, 5}};
  const BoxTriangle triangles[] = {{0, 1, 2, 1, 1, 1}, {1, 0, 3, 1, 1, 1}};
  BoxVector face[2], vertex[5];
  vertex[4] = {9, 9, 9};  // the arrays need not be zeroed
  ComputeNormals(positions, triangles, face, vertex);
  // Triangle 0 has d1 = (1, 0, 0) and d2 = (−1, 2, 0), whose cross product is (0, 0, 2). Triangle
  // 1 has (−1, 0, 0) and (0, 0, 3), giving (0, 3, 0). Vertex 0 averages the two normals to (0,
  // 0.5, 0.5) before normalising.
  ExpectVector(face[0], 0, 0, 1);
  ExpectVector(face[1], 0, 1, 0);
  const float diagonal = static_cast<float>(1 / std::sqrt(2.0));
  ExpectVector(vertex[0], 0, diagonal, diagonal);
  ExpectVector(vertex[2], 0, 0, 1);
  ExpectVector(vertex[3], 0, 1, 0);
  ExpectVector(vertex[4], 0, 0, 0);
}

TEST(ComputeNormals, DegenerateTriangleContributesNothing) {
  const BoxVector positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
  const BoxTriangle triangles[] = {{0, 1, 2, 1, 1, 1}, {0, 1, 3, 1, 1, 1}};
  BoxVector face[2], vertex[4];
  ComputeNormals(positions, triangles, face, vertex);
  ExpectVector(face[1], 0, 0, 0);
  ExpectVector(vertex[3], 0, 0, 0);
  // Vertex 0 averages (0, 0, 1) and (0, 0, 0): halved, then normalised again.
  ExpectVector(vertex[0], 0, 0, 1);
}

}  // namespace
}  // namespace kubbel
