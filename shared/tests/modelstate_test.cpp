/*
 * Checks that ModelState keeps baseVertices as a copy of vertices until CommitDeformation copies
 * the deformed mesh back in. It also checks that ReleaseMesh empties every part of the state,
 * gives the vertex memory back and clears the hold slots only in mode 0.
 */
#include "shared/modelstate.h"

#include <gtest/gtest.h>

namespace {

using shared::MeshPolygon;
using shared::MeshVertex;
using shared::ModelState;

ModelState LoadedModel() {
  ModelState model;
  // The third vertex has different raw bytes, so each copy must carry raw along with x, y and z.
  model.vertices = {{1, 2, 3, {1, 0, 0, 0}}, {4, 5, 6, {1, 0, 0, 0}}, {7, 8, 9, {0, 0, 0, 2}}};
  model.polygons = {{0, 1, 2, int32_t(0xE0010000u)}};
  model.screenPoints.resize(3);
  model.objectCount = 2;
  model.objectNames.resize(2);
  model.objectOrder = {1, 0};
  model.currentObject = 1;
  model.ModelVariant = shared::kVariantV81;
  return model;
}

TEST(ModelState, BaseVerticesCopyTheMeshAndCommitFoldsTheDeformationIn) {
  ModelState model = LoadedModel();
  shared::MakeBaseVertices(model);
  EXPECT_EQ(model.baseVertices, model.vertices);
  // Committing right after making the base changes nothing.
  shared::CommitDeformation(model);
  EXPECT_EQ(model.baseVertices, model.vertices);

  model.vertices[1].x = -40;  // a deformation writes the current vertices only
  EXPECT_EQ(model.baseVertices[1].x, 4);
  shared::CommitDeformation(model);
  EXPECT_EQ(model.baseVertices, model.vertices);
  EXPECT_EQ(model.baseVertices[2].raw, (std::array<uint8_t, 4>{0, 0, 0, 2}));
}

TEST(ModelState, ReleaseMeshEmptiesTheStateAndKeepsHoldsExceptInMode0) {
  // Modes 1 and 255 both keep the holds; only 0 drops them.
  for (uint8_t mode : {0, 1, 255}) {
    ModelState model = LoadedModel();
    shared::MakeBaseVertices(model);
    model.holdVertices[0] = model.vertices;
    model.holdPolygons[0] = model.polygons;
    model.holdVertices[3] = model.vertices;
    model.holdPolygons[3] = model.polygons;

    shared::ReleaseMesh(model, mode);
    EXPECT_EQ(model.vertexCount(), 0);
    EXPECT_EQ(model.polygonCount(), 0);
    EXPECT_EQ(model.objectCount, 0);
    EXPECT_TRUE(model.baseVertices.empty() && model.screenPoints.empty() &&
                model.objectNames.empty() && model.objectOrder.empty());
    EXPECT_EQ(model.vertices.capacity(), 0u) << "memory given back";
    bool held = mode != 0;
    for (int slot : {0, 3}) {
      EXPECT_EQ(model.holdVertices[slot].size(), held ? 3u : 0u) << int(mode);
      EXPECT_EQ(model.holdPolygons[slot].size(), held ? 1u : 0u) << int(mode);
    }
  }
  // Releasing a state that holds nothing must still leave it empty.
  ModelState empty;
  shared::ReleaseMesh(empty, 0);
  EXPECT_EQ(empty.vertexCount(), 0);
  EXPECT_EQ(empty.objectCount, 0);
}

}  // namespace
