#include <gtest/gtest.h>

#include <algorithm>

#include "morvane/view.h"
#include "morvane/wireframe.h"
#include "vertexloop.h"

namespace morvane {
namespace {

using platform::TColor;
using shared::MeshPolygon;
using shared::ModelState;

constexpr int32_t kUnit = 65536;
constexpr TColor kBlack = 0x000000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int32_t kAB = int32_t(0x80000000u);
constexpr int32_t kBC = 0x40000000;
constexpr int32_t kCA = 0x20000000;

// The square from -1 to 1 unit, fitted to the view: its corners project to
// (91, 245), (293, 245), (293, 43) and (91, 43).
struct SquareView {
  ModelState model;
  MeshExtents extents;
  ViewCamera camera;
  platform::Canvas canvas{kObjectImageWidth, kObjectImageHeight};

  explicit SquareView(std::vector<MeshPolygon> polygons) {
    model.vertices = {{-kUnit, -kUnit, 0, {}}, {kUnit, -kUnit, 0, {}}, {kUnit, kUnit, 0, {}},
                      {-kUnit, kUnit, 0, {}}};
    model.polygons.assign(polygons.begin(), polygons.end());
    shared::MakeBaseVertices(model);
    MeasureAndFit(model, extents, camera, 0);
  }
  void Draw() { DrawPreview(canvas, model, extents, camera); }
  TColor At(int x, int y) const { return canvas.Pixel(x, y); }
};

// Two triangles turning counter-clockwise as seen from the front, each with
// two of its edges flagged so that the square's outline is drawn and its
// diagonal is not.
const std::vector<MeshPolygon> kFrontSquare{{0, 1, 2, kAB | kBC}, {0, 2, 3, kBC | kCA}};

TEST(DrawPreview, WithoutAModelClearsEveryPixel) {
  ModelState model;
  MeshExtents extents;
  ViewCamera camera;
  platform::Canvas canvas(kObjectImageWidth, kObjectImageHeight);
  DrawPreview(canvas, model, extents, camera);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) ASSERT_EQ(canvas.Pixel(x, y), kBlack) << x << "," << y;
}

TEST(DrawPreview, DrawsTheFlaggedEdgesInYellowAndNamesTheView) {
  SquareView view(kFrontSquare);
  view.Draw();
  EXPECT_EQ(view.At(192, 245), kYellow);  // bottom edge
  EXPECT_EQ(view.At(293, 144), kYellow);  // right edge
  EXPECT_EQ(view.At(192, 43), kYellow);   // top edge
  EXPECT_EQ(view.At(91, 144), kYellow);   // left edge
  EXPECT_EQ(view.At(91, 245), kYellow);   // a corner, drawn by the edge starting there
  EXPECT_EQ(view.At(192, 144), kBlack);   // the unflagged diagonal
  EXPECT_EQ(view.At(294, 144), kBlack);
  EXPECT_EQ(view.At(383, 287), kBlack);

  // "Front" in white on black at the top left, and nothing else in white.
  int white = 0;
  for (int y = 0; y < view.canvas.Height(); ++y) {
    for (int x = 0; x < view.canvas.Width(); ++x) {
      const TColor c = view.At(x, y);
      ASSERT_TRUE(c == kBlack || c == kYellow || c == kWhite) << x << "," << y;
      if (c == kWhite) {
        ++white;
        EXPECT_LT(x, 80);
        EXPECT_LT(y, 30);
      }
    }
  }
  EXPECT_GT(white, 10);
}

TEST(DrawPreview, AnUnnamedViewWritesNoText) {
  SquareView view(kFrontSquare);
  view.camera.alpha = -2048;  // the back, reached by the pads
  view.Draw();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_NE(view.At(x, y), kWhite) << x << "," << y;
}

TEST(DrawWireframe, SkipsTrianglesFacingAwayAndFollowsTheView) {
  // The same square wound the other way faces away from the front.
  SquareView view({{0, 2, 1, kBC | kCA}, {0, 3, 2, kAB | kBC}});
  view.Draw();
  EXPECT_EQ(view.At(192, 245), kBlack);
  EXPECT_EQ(view.At(293, 144), kBlack);
  EXPECT_EQ(view.At(192, 43), kBlack);
  EXPECT_EQ(view.At(91, 144), kBlack);

  // From the back it faces the viewer; model y now points down the screen.
  SetCanonicalView(view.camera, CanonicalView::Back);
  view.Draw();
  EXPECT_EQ(view.At(192, 43), kYellow);
  EXPECT_EQ(view.At(293, 144), kYellow);
  EXPECT_EQ(view.At(192, 245), kYellow);
  EXPECT_EQ(view.At(91, 144), kYellow);
}

TEST(DrawWireframe, TrianglesWithinOneUnitAreDrawnWhicheverWayTheyFace) {
  SquareView view({});
  // A clockwise triangle 0.4 units across: all its corners round to the same
  // whole units, so its cross product is 0.
  view.model.vertices.push_back({0, 0, 0, {}});
  view.model.vertices.push_back({0, 26214, 0, {}});
  view.model.vertices.push_back({26214, 0, 0, {}});
  view.model.baseVertices = view.model.vertices;
  view.model.polygons = {{4, 5, 6, kAB}};
  view.Draw();
  // From (192, 144) up to (192, 104): 0.4 units at 100.8 pixels per unit.
  EXPECT_EQ(view.At(192, 144), kYellow);
  EXPECT_EQ(view.At(192, 110), kYellow);
}

TEST(DrawWireframe, IgnoresTrianglesOutsideTheObject) {
  SquareView view({{0, 1, 7, kAB | kBC | kCA}, {-1, 1, 2, kAB}, kFrontSquare[0]});
  view.Draw();
  EXPECT_EQ(view.At(192, 245), kYellow);
}

// `count` cubes from cube `first` of a grid of cubes 2 to 4 units across,
// each with its own 8 corners and 12 triangles wound outwards, every edge but
// the faces' diagonals flagged. No triangle joins two cubes, so any run of
// whole cubes draws alone as it does in the grid.
ModelState Cubes(int32_t first, int32_t count) {
  // Corner k lies at (k & 1, k >> 1 & 1, k >> 2) times the side; each face's
  // corners turn counter-clockwise seen from outside.
  constexpr int32_t kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  ModelState model;
  for (int32_t cube = first; cube < first + count; ++cube) {
    const int32_t x = cube % 100 * 6 * kUnit, y = cube / 100 * 6 * kUnit, z = cube % 7 * 3 * kUnit;
    const int32_t side = (2 + cube % 3) * kUnit;
    const int32_t base = model.vertexCount();
    for (int32_t k = 0; k < 8; ++k)
      model.vertices.push_back({x + (k & 1) * side, y + (k >> 1 & 1) * side, z + (k >> 2) * side, {}});
    for (const auto& f : kFaces) {
      model.polygons.push_back({base + f[0], base + f[1], base + f[2], kAB | kBC});
      model.polygons.push_back({base + f[0], base + f[2], base + f[3], kBC | kCA});
    }
  }
  shared::MakeBaseVertices(model);
  return model;
}

TEST(DrawWireframe, ALargeMeshDrawsAsItsPiecesDo) {
  // The whole grid is projected and back-face tested on the loop threads;
  // each piece, smaller than the split, on this thread alone, against the
  // same extents and camera.
  constexpr int32_t kCubesPerPiece = (kSplitVertexCount - 1) / 8;
  constexpr int32_t kCubes = 2 * kCubesPerPiece + 1000;
  ModelState whole = Cubes(0, kCubes);
  MeshExtents extents;
  ComputeExtents(whole, extents);
  ComputeCentre(extents);
  platform::Canvas drawn(1600, 1200), drawnInPieces(1600, 1200);
  ViewCamera camera;
  FitScale(camera, extents, 0, drawn.Width(), drawn.Height());
  camera.alpha = 300;
  camera.beta = 500;
  const auto draw = [&](platform::Canvas& canvas, ModelState& model) {
    ProjectVertices(model, extents, camera, canvas.Width(), canvas.Height());
    DrawWireframe(canvas, model, extents, camera);
  };
  draw(drawn, whole);
  for (int32_t first = 0; first < kCubes; first += kCubesPerPiece) {
    ModelState piece = Cubes(first, std::min(kCubesPerPiece, kCubes - first));
    draw(drawnInPieces, piece);
  }
  EXPECT_TRUE(drawn.Image() == drawnInPieces.Image());
  EXPECT_FALSE(drawn.Image() == platform::Canvas(1600, 1200).Image());  // not a blank page
}

}  // namespace
}  // namespace morvane
