#include "morvane/deformsettings.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using shared::MeshPolygon;
using shared::MeshVertex;
using shared::ModelState;

// The twelve per-axis values of one axis, for comparisons.
struct AxisValues {
  int32_t twist0, twist1;
  uint8_t twistReverse;
  int32_t spread0, spread1;
  uint8_t spreadReverse;
  int32_t waveHeight, waveCount, waveLag, zigzagHeight, zigzagCount, zigzagLag;
  friend bool operator==(const AxisValues&, const AxisValues&) = default;
};

AxisValues ValuesOf(const SettingsTable& t, int8_t entry, int8_t axis) {
  return {t.GetTwistAngle(entry, axis, 0),  t.GetTwistAngle(entry, axis, 1),
          t.GetTwistReverse(entry, axis),   t.GetSpreadAmount(entry, axis, 0),
          t.GetSpreadAmount(entry, axis, 1), t.GetSpreadReverse(entry, axis),
          t.GetWaveHeight(entry, axis),     t.GetWaveCount(entry, axis),
          t.GetWaveLag(entry, axis),        t.GetZigzagHeight(entry, axis),
          t.GetZigzagCount(entry, axis),    t.GetZigzagLag(entry, axis)};
}

constexpr AxisValues kDefaults{0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0};

// A model whose every coordinate carries its tag, so a restored mesh shows
// which one it was.
ModelState TaggedModel(int32_t tag, int vertexCount, int16_t currentObject) {
  ModelState model;
  for (int i = 0; i < vertexCount; ++i) model.vertices.push_back({tag, tag + i, -tag, {}});
  model.polygons.push_back({0, 1, 2, tag});
  model.screenPoints.assign(model.vertices.size(), {tag, tag});  // shown, so projected
  model.currentObject = currentObject;
  model.objectCount = 5;
  model.objectNames.resize(5);
  model.objectOrder = {4, 3, 2, 1, 0};
  shared::MakeBaseVertices(model);
  return model;
}

// Replaces the shown mesh by a tagged one, as an import or a deformation does.
void ShowMesh(ModelState& model, int32_t tag, int16_t currentObject) {
  ModelState next = TaggedModel(tag, 3 + tag % 4, currentObject);
  model.vertices = next.vertices;
  model.baseVertices = next.baseVertices;
  model.polygons = next.polygons;
  model.screenPoints = next.screenPoints;
  model.currentObject = currentObject;
}

int32_t ShownTag(const ModelState& model) { return model.vertices.at(0).x; }

TEST(SettingsTable, StartsAtTheDefaultsInEveryEntryAndAxis) {
  SettingsTable table;
  for (int8_t entry = 0; entry < kSettingsEntries; ++entry) {
    EXPECT_EQ(table.RestoreSlotVertexCount(entry), 0);
    EXPECT_EQ(table.RestoreSlotPolygonCount(entry), 0);
    EXPECT_EQ(table.Entry(entry).objectIndex, 0);
    for (int8_t axis = 0; axis < kAxisCount; ++axis)
      EXPECT_EQ(ValuesOf(table, entry, axis), kDefaults) << int(entry) << " " << int(axis);
  }
}

TEST(SettingsTable, EachAccessorReachesOnlyItsOwnCell) {
  SettingsTable table;
  const int8_t entry = 2, axis = kAxisZ;
  table.SetTwistAngle(entry, axis, 1, 90);
  table.SetTwistReverse(entry, axis, 1);
  table.SetSpreadAmount(entry, axis, 0, 7);
  table.SetSpreadReverse(entry, axis, 1);
  table.SetWaveHeight(entry, axis, 8);
  table.SetWaveCount(entry, axis, 3);
  table.SetWaveLag(entry, axis, 270);
  table.SetZigzagHeight(entry, axis, 5);
  table.SetZigzagCount(entry, axis, 6);
  table.SetZigzagLag(entry, axis, 360);
  EXPECT_EQ(ValuesOf(table, entry, axis), (AxisValues{0, 90, 1, 7, 1, 1, 8, 3, 270, 5, 6, 360}));
  // The neighbours of the written cells keep their defaults.
  for (int8_t other = 0; other < kSettingsEntries; ++other) {
    for (int8_t a = 0; a < kAxisCount; ++a) {
      if (other == entry && a == axis) continue;
      EXPECT_EQ(ValuesOf(table, other, a), kDefaults) << int(other) << " " << int(a);
    }
  }

  table.ResetAxisValues(entry);
  EXPECT_EQ(ValuesOf(table, entry, axis), kDefaults);
}

TEST(SettingsTable, InitPutsEveryEntryBack) {
  SettingsTable table;
  table.SetWaveLag(kAppliedSettings, kAxisY, 45);
  table.SetTwistAngle(0, kAxisX, 0, 10);
  InitSettingsTable(table);
  EXPECT_EQ(ValuesOf(table, kAppliedSettings, kAxisY), kDefaults);
  EXPECT_EQ(ValuesOf(table, 0, kAxisX), kDefaults);
}

TEST(SettingsTable, SlotsCopyTheModelsCountsAndObject) {
  SettingsTable table;
  ModelState model = TaggedModel(1, 7, 3);
  table.SetSlotVertexCount(1, model);
  table.SetSlotPolygonCount(1, model);
  table.SetSlotObjectIndex(1, model);
  EXPECT_EQ(table.RestoreSlotVertexCount(1), 7);
  EXPECT_EQ(table.RestoreSlotPolygonCount(1), 1);
  model.currentObject = 0;
  EXPECT_EQ(table.RestoreSlotObjectIndex(1, model), 3);
  EXPECT_EQ(model.currentObject, 3);
}

class HoldRingTest : public ::testing::Test {
 protected:
  // HOLD of a mesh tagged `tag`, showing object `tag`.
  void HoldTagged(int32_t tag) {
    ShowMesh(model, tag, static_cast<int16_t>(tag));
    HoldModel(model, table, ring);
  }
  // FETCH; returns the tag of the mesh it restored, or 0 when it found none.
  int32_t Fetch() {
    ShowMesh(model, 99, 9);
    if (!FetchHeldModel(model, table, ring)) {
      EXPECT_EQ(ShownTag(model), 99) << "an empty entry must leave the model alone";
      return 0;
    }
    return ShownTag(model);
  }

  ModelState model = TaggedModel(99, 3, 9);
  SettingsTable table;
  HoldRing ring;
};

TEST_F(HoldRingTest, FifthHoldReplacesTheOldestEntry) {
  for (int tag = 1; tag <= 5; ++tag) HoldTagged(tag);
  EXPECT_EQ(ring.holdCount, 4);
  EXPECT_EQ(ring.holdIndex, 1);
  EXPECT_EQ(model.holdVertices[0].at(0).x, 5);
  EXPECT_EQ(model.holdVertices[1].at(0).x, 2);
  EXPECT_EQ(table.Entry(0).objectIndex, 5);
}

TEST_F(HoldRingTest, BelowFourHoldsFetchStepsBackThenFindsTheEmptyEntry) {
  for (int tag = 1; tag <= 3; ++tag) HoldTagged(tag);
  EXPECT_EQ(ring.holdCount, 3);
  EXPECT_EQ(ring.holdIndex, 3);
  EXPECT_EQ(Fetch(), 3);  // entry 2
  EXPECT_EQ(Fetch(), 2);  // entry 1
  EXPECT_EQ(Fetch(), 1);  // entry 0
  EXPECT_EQ(Fetch(), 0);  // entry 3: nothing held, the counters still move
  EXPECT_EQ(ring.holdCount, 3);
  EXPECT_EQ(ring.holdIndex, 3);
  EXPECT_EQ(Fetch(), 3);  // entry 2 again
}

TEST_F(HoldRingTest, WithFourHeldFetchCyclesBackwardsWithoutEnd) {
  for (int tag = 1; tag <= 6; ++tag) HoldTagged(tag);  // entries 5 6 3 4, index 2
  const int32_t expected[] = {6, 5, 4, 3, 6, 5, 4, 3, 6};
  for (int32_t tag : expected) EXPECT_EQ(Fetch(), tag);
  EXPECT_EQ(ring.holdCount, 4);
}

TEST_F(HoldRingTest, FetchRestoresTheMeshTheObjectAndTheSettingsExactly) {
  // Held: a twist of 90 on X on the reversed side and a zigzag height of 3.
  table.SetTwistReverse(kCurrentSettings, kAxisX, 1);
  table.SetTwistAngle(kCurrentSettings, kAxisX, 1, 90);
  table.SetZigzagHeight(kCurrentSettings, kAxisX, 3);
  table.SetWaveHeight(kCurrentSettings, kAxisY, 4);
  ShowMesh(model, 7, 2);
  model.baseVertices[0].x = 12345;  // the base copy is not what is held
  const shared::MeshArray<MeshVertex> held = model.vertices;
  const shared::MeshArray<MeshPolygon> heldPolygons = model.polygons;
  HoldModel(model, table, ring);
  const AxisValues heldX = ValuesOf(table, kCurrentSettings, kAxisX);

  // Another model and other settings meanwhile.
  table.ResetAxisValues(kCurrentSettings);
  table.SetWaveHeight(kCurrentSettings, kAxisX, 8);
  table.SetWaveLag(kCurrentSettings, kAxisX, 90);
  ShowMesh(model, 4, 0);

  ASSERT_TRUE(FetchHeldModel(model, table, ring));
  EXPECT_EQ(model.vertices, held);
  EXPECT_EQ(model.baseVertices, held);
  EXPECT_EQ(model.polygons, heldPolygons);
  EXPECT_TRUE(model.screenPoints.empty());  // not projected until the view draws it
  EXPECT_EQ(model.currentObject, 2);
  EXPECT_EQ(ValuesOf(table, kCurrentSettings, kAxisX), heldX);
  EXPECT_EQ(table.GetTwistAngle(kCurrentSettings, kAxisX, 1), 90);
  EXPECT_EQ(table.GetTwistReverse(kCurrentSettings, kAxisX), 1);
  EXPECT_EQ(table.GetZigzagHeight(kCurrentSettings, kAxisX), 3);
  EXPECT_EQ(table.GetWaveHeight(kCurrentSettings, kAxisX), 0);
  EXPECT_EQ(table.GetWaveHeight(kCurrentSettings, kAxisY), 4);
  // The names of the file's objects and the list order stay.
  EXPECT_EQ(model.objectNames.size(), 5u);
  EXPECT_EQ(model.objectOrder, (std::vector<int32_t>{4, 3, 2, 1, 0}));
  // The applied settings are not FETCH's to change.
  EXPECT_EQ(ValuesOf(table, kAppliedSettings, kAxisX), kDefaults);
}

TEST_F(HoldRingTest, ReleaseKeepingTheHoldArraysKeepsFetchWorking) {
  HoldTagged(1);
  HoldTagged(2);
  shared::ReleaseMesh(model, 1);
  EXPECT_EQ(Fetch(), 2);
  shared::ReleaseMesh(model, 0);
  EXPECT_EQ(Fetch(), 0);
}

}  // namespace
}  // namespace morvane
