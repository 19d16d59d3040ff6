#pragma once
// The deformation settings of the deformer: one DeformSettings record per
// entry of a six-entry table, and the HOLD ring that snapshots the shown mesh
// with the current settings and brings it back.
//
// Entries 0 to 3 are the HOLD ring, entry 4 holds the current settings (what
// the deformation controls were last set to) and entry 5 the applied
// settings (what is already folded into the base vertices). A deformation is
// driven by the difference between the controls and the applied settings.

#include <array>
#include <cstdint>

#include "shared/modelstate.h"

namespace morvane {

// The deformation axes; also the axis index of every per-axis field.
enum Axis : int8_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
constexpr int kAxisCount = 3;

constexpr int kSettingsEntries = 6;
constexpr int8_t kCurrentSettings = 4;
constexpr int8_t kAppliedSettings = 5;

// One entry of the settings table. The twist angle and the spread amount keep
// one cell per side (index = the reverse flag), so that switching the reverse
// box of an axis brings back the value last used on that side.
struct DeformSettings {
  DeformSettings();

  int32_t vertexCount;   // held object's vertex count (HOLD entries only)
  int32_t polygonCount;  // held object's polygon count (HOLD entries only)
  int16_t objectIndex;   // held model's current object (HOLD entries only)
  int32_t twistAngle[kAxisCount][2];    // degrees, 0 to 360
  uint8_t twistReverse[kAxisCount];     // 0 or 1
  int32_t spreadAmount[kAxisCount][2];  // 1 to 8
  uint8_t spreadReverse[kAxisCount];    // 0 or 1
  int32_t waveHeight[kAxisCount];       // 0 to 8
  int32_t waveCount[kAxisCount];        // 1 to 8
  int32_t waveLag[kAxisCount];          // degrees, 0 to 360
  int32_t zigzagHeight[kAxisCount];     // 0 to 8
  int32_t zigzagCount[kAxisCount];      // 1 to 8
  int32_t zigzagLag[kAxisCount];        // degrees, 0 to 360

  // Puts the twelve per-axis values of one axis back to their defaults.
  void ResetAxis(int8_t axis);
};

// The six entries with their accessors. Every accessor takes the entry
// (0 to 5) first, then the axis where the field is per axis, then the side
// for the two-sided fields; a setter takes the value last.
class SettingsTable {
 public:
  // The Set/Restore slot pairs copy a held model's counts and current
  // object into an entry and back out. The model state's counts are the
  // sizes of its arrays, so the counts come back into the model when FETCH
  // rebuilds the arrays from them.
  void SetSlotVertexCount(int8_t entry, const shared::ModelState& model);
  void SetSlotPolygonCount(int8_t entry, const shared::ModelState& model);
  void SetSlotObjectIndex(int8_t entry, const shared::ModelState& model);
  int32_t RestoreSlotVertexCount(int8_t entry) const;
  int32_t RestoreSlotPolygonCount(int8_t entry) const;
  // Makes the entry's object the model's current object and returns it.
  int16_t RestoreSlotObjectIndex(int8_t entry, shared::ModelState& model) const;

  void SetTwistAngle(int8_t entry, int8_t axis, uint8_t side, int32_t value);
  int32_t GetTwistAngle(int8_t entry, int8_t axis, uint8_t side) const;
  void SetTwistReverse(int8_t entry, int8_t axis, uint8_t flag);
  uint8_t GetTwistReverse(int8_t entry, int8_t axis) const;
  void SetSpreadAmount(int8_t entry, int8_t axis, uint8_t side, int32_t value);
  int32_t GetSpreadAmount(int8_t entry, int8_t axis, uint8_t side) const;
  void SetSpreadReverse(int8_t entry, int8_t axis, uint8_t flag);
  uint8_t GetSpreadReverse(int8_t entry, int8_t axis) const;
  void SetWaveHeight(int8_t entry, int8_t axis, int32_t value);
  int32_t GetWaveHeight(int8_t entry, int8_t axis) const;
  void SetWaveCount(int8_t entry, int8_t axis, int32_t value);
  int32_t GetWaveCount(int8_t entry, int8_t axis) const;
  void SetWaveLag(int8_t entry, int8_t axis, int32_t value);
  int32_t GetWaveLag(int8_t entry, int8_t axis) const;
  void SetZigzagHeight(int8_t entry, int8_t axis, int32_t value);
  int32_t GetZigzagHeight(int8_t entry, int8_t axis) const;
  void SetZigzagCount(int8_t entry, int8_t axis, int32_t value);
  int32_t GetZigzagCount(int8_t entry, int8_t axis) const;
  void SetZigzagLag(int8_t entry, int8_t axis, int32_t value);
  int32_t GetZigzagLag(int8_t entry, int8_t axis) const;

  // Puts the per-axis values of an entry back to their defaults, for all
  // three axes; its counts and object index stay.
  void ResetAxisValues(int8_t entry);
  // Copies the per-axis values of all three axes from one entry to another.
  void CopyAxisValues(int8_t from, int8_t to);

  const DeformSettings& Entry(int8_t entry) const;

 private:
  DeformSettings& Mutable(int8_t entry);

  std::array<DeformSettings, kSettingsEntries> entries_;
};

// Puts all six entries back to their freshly constructed state.
void InitSettingsTable(SettingsTable& table);

// The HOLD ring's counters. While fewer than four entries are filled the
// count and the index move together; from the fourth HOLD on the count stays
// 4 and the index names the entry the next HOLD replaces.
struct HoldRing {
  int8_t holdCount = 0;  // entries filled, 0 to 4
  int8_t holdIndex = 0;  // ring position, 0 to 3
};

// HOLD without the busy test: copies the current vertices and polygons into
// the next entry's HOLD arrays, records the model's counts and current object
// and the current settings in that entry, and advances the ring.
void HoldModel(shared::ModelState& model, SettingsTable& table, HoldRing& ring);

// FETCH after the confirmation: steps the ring back and, when the entry it
// lands on holds a mesh, makes that mesh the model's current and base
// vertices and polygons, its object the current object and its settings the
// current settings. Returns false when the entry is empty: the model is then
// untouched, but the ring keeps its new position. The object names and the
// object order list stay; the screen points are sized for the new mesh.
bool FetchHeldModel(shared::ModelState& model, SettingsTable& table, HoldRing& ring);

}  // namespace morvane
