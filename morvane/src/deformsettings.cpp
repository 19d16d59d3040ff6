/*
 * Keeps the deformation values of every axis in a table of entries: kCurrentSettings for the
 * values in force, and one entry per HOLD slot. Each accessor picks an entry through Entry or
 * Mutable, then one cell through AxisCell or SidedCell, with every index checked by assert.
 * HoldModel copies the current vertices, polygons, counts, object number and axis values into a
 * slot of a ring of kHoldSlots entries. FetchHeldModel steps the ring back and restores those same
 * values, so a fetch returns the most recent hold.
 */
#include "morvane/deformsettings.h"

#include <cassert>

namespace morvane {

namespace {

// Axis indices run from 0 to kAxisCount - 1; the check is an assert, so it is gone when NDEBUG is
// defined.
void CheckAxis(int8_t axis) { assert(axis >= 0 && axis < kAxisCount); }

// The cell of a per-axis field, and of a two-sided one; const when the
// settings are.
template <typename Settings, typename T>
auto& AxisCell(Settings& settings, T (DeformSettings::*field)[kAxisCount], int8_t axis) {
  // The field is a pointer to an array member, so this one helper serves every per-axis field, for
  // getters and setters alike.
  CheckAxis(axis);
  return (settings.*field)[axis];
}
template <typename Settings, typename T>
auto& SidedCell(Settings& settings, T (DeformSettings::*field)[kAxisCount][2], int8_t axis,
                uint8_t side) {
  CheckAxis(axis);
  // side picks one of the two values each axis keeps in the two-sided fields.
  assert(side <= 1);
  return (settings.*field)[axis][side];
}

// Copies the twelve values of one axis.
void CopyAxis(const DeformSettings& from, DeformSettings& to, int axis) {
  for (int side = 0; side < 2; ++side) {
    to.twistAngle[axis][side] = from.twistAngle[axis][side];
    to.spreadAmount[axis][side] = from.spreadAmount[axis][side];
  }
  to.twistReverse[axis] = from.twistReverse[axis];
  to.spreadReverse[axis] = from.spreadReverse[axis];
  to.waveHeight[axis] = from.waveHeight[axis];
  to.waveCount[axis] = from.waveCount[axis];
  to.waveLag[axis] = from.waveLag[axis];
  to.zigzagHeight[axis] = from.zigzagHeight[axis];
  to.zigzagCount[axis] = from.zigzagCount[axis];
  to.zigzagLag[axis] = from.zigzagLag[axis];
}

}  // namespace

// Counts and object index start at 0 and every axis at its reset values, so a new entry equals one
// after ResetAxisValues.
DeformSettings::DeformSettings() : vertexCount(0), polygonCount(0), objectIndex(0) {
  for (int8_t axis = 0; axis < kAxisCount; ++axis) ResetAxis(axis);
}

void DeformSettings::ResetAxis(int8_t axis) {
  CheckAxis(axis);
  twistAngle[axis][0] = twistAngle[axis][1] = 0;
  twistReverse[axis] = 0;
  spreadAmount[axis][0] = spreadAmount[axis][1] = 1;
  spreadReverse[axis] = 0;
  waveHeight[axis] = 0;
  waveCount[axis] = 1;
  waveLag[axis] = 0;
  zigzagHeight[axis] = 0;
  // A reset zigzag count of 1 meets Zigzag's assert that a count is at least 1.
  zigzagCount[axis] = 1;
  zigzagLag[axis] = 0;
}

// Entry gives read access and Mutable write access; both assert that the index lies in 0 to
// kSettingsEntries - 1.
const DeformSettings& SettingsTable::Entry(int8_t entry) const {
  assert(entry >= 0 && entry < kSettingsEntries);
  return entries_[entry];
}

DeformSettings& SettingsTable::Mutable(int8_t entry) {
  assert(entry >= 0 && entry < kSettingsEntries);
  return entries_[entry];
}

// These three record, for one slot, the sizes and object number of the model as it is held.
void SettingsTable::SetSlotVertexCount(int8_t entry, const shared::ModelState& model) {
  Mutable(entry).vertexCount = model.vertexCount();
}
void SettingsTable::SetSlotPolygonCount(int8_t entry, const shared::ModelState& model) {
  Mutable(entry).polygonCount = model.polygonCount();
}
void SettingsTable::SetSlotObjectIndex(int8_t entry, const shared::ModelState& model) {
  Mutable(entry).objectIndex = model.currentObject;
}
int32_t SettingsTable::RestoreSlotVertexCount(int8_t entry) const {
  return Entry(entry).vertexCount;
}
int32_t SettingsTable::RestoreSlotPolygonCount(int8_t entry) const {
  return Entry(entry).polygonCount;
}
// Writes the saved object number back into the model as its current object, then returns that
// number.
int16_t SettingsTable::RestoreSlotObjectIndex(int8_t entry, shared::ModelState& model) const {
  model.currentObject = Entry(entry).objectIndex;
  return model.currentObject;
}

void SettingsTable::SetTwistAngle(int8_t entry, int8_t axis, uint8_t side, int32_t value) {
  SidedCell(Mutable(entry), &DeformSettings::twistAngle, axis, side) = value;
}
int32_t SettingsTable::GetTwistAngle(int8_t entry, int8_t axis, uint8_t side) const {
  return SidedCell(Entry(entry), &DeformSettings::twistAngle, axis, side);
}
void SettingsTable::SetTwistReverse(int8_t entry, int8_t axis, uint8_t flag) {
  AxisCell(Mutable(entry), &DeformSettings::twistReverse, axis) = flag;
}
uint8_t SettingsTable::GetTwistReverse(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::twistReverse, axis);
}
void SettingsTable::SetSpreadAmount(int8_t entry, int8_t axis, uint8_t side, int32_t value) {
  SidedCell(Mutable(entry), &DeformSettings::spreadAmount, axis, side) = value;
}
int32_t SettingsTable::GetSpreadAmount(int8_t entry, int8_t axis, uint8_t side) const {
  return SidedCell(Entry(entry), &DeformSettings::spreadAmount, axis, side);
}
void SettingsTable::SetSpreadReverse(int8_t entry, int8_t axis, uint8_t flag) {
  AxisCell(Mutable(entry), &DeformSettings::spreadReverse, axis) = flag;
}
uint8_t SettingsTable::GetSpreadReverse(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::spreadReverse, axis);
}
void SettingsTable::SetWaveHeight(int8_t entry, int8_t axis, int32_t value) {
  AxisCell(Mutable(entry), &DeformSettings::waveHeight, axis) = value;
}
int32_t SettingsTable::GetWaveHeight(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::waveHeight, axis);
}
void SettingsTable::SetWaveCount(int8_t entry, int8_t axis, int32_t value) {
  AxisCell(Mutable(entry), &DeformSettings::waveCount, axis) = value;
}
int32_t SettingsTable::GetWaveCount(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::waveCount, axis);
}
void SettingsTable::SetWaveLag(int8_t entry, int8_t axis, int32_t value) {
  AxisCell(Mutable(entry), &DeformSettings::waveLag, axis) = value;
}
int32_t SettingsTable::GetWaveLag(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::waveLag, axis);
}
void SettingsTable::SetZigzagHeight(int8_t entry, int8_t axis, int32_t value) {
  AxisCell(Mutable(entry), &DeformSettings::zigzagHeight, axis) = value;
}
int32_t SettingsTable::GetZigzagHeight(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::zigzagHeight, axis);
}
void SettingsTable::SetZigzagCount(int8_t entry, int8_t axis, int32_t value) {
  AxisCell(Mutable(entry), &DeformSettings::zigzagCount, axis) = value;
}
int32_t SettingsTable::GetZigzagCount(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::zigzagCount, axis);
}
void SettingsTable::SetZigzagLag(int8_t entry, int8_t axis, int32_t value) {
  AxisCell(Mutable(entry), &DeformSettings::zigzagLag, axis) = value;
}
int32_t SettingsTable::GetZigzagLag(int8_t entry, int8_t axis) const {
  return AxisCell(Entry(entry), &DeformSettings::zigzagLag, axis);
}

// Every axis of the entry goes back to its reset values; the counts and object index stay.
void SettingsTable::ResetAxisValues(int8_t entry) {
  DeformSettings& settings = Mutable(entry);
  for (int8_t axis = 0; axis < kAxisCount; ++axis) settings.ResetAxis(axis);
}

// Only the axis values move; counts and object index are set apart by HoldModel and
// FetchHeldModel. Copying an entry onto itself changes nothing.
void SettingsTable::CopyAxisValues(int8_t from, int8_t to) {
  const DeformSettings& source = Entry(from);
  DeformSettings& target = Mutable(to);
  for (int axis = 0; axis < kAxisCount; ++axis) CopyAxis(source, target, axis);
}

// The whole table is replaced by a default-constructed one.
void InitSettingsTable(SettingsTable& table) { table = SettingsTable(); }

void HoldModel(shared::ModelState& model, SettingsTable& table, HoldRing& ring) {
  // While the ring is not full, holdCount names the next empty slot. Once it is full, holdIndex
  // names the oldest hold, which is overwritten: with four slots, the fifth HOLD finds count 4 and
  // index 0 and writes entry 0.
  const int8_t entry = ring.holdCount < shared::kHoldSlots ? ring.holdCount : ring.holdIndex;
  assert(entry >= 0 && entry < shared::kHoldSlots);

  // Assignment releases what the entry held before. The base vertices and the
  // screen points are not held: FETCH rebuilds them from the held vertices.
  model.holdVertices[entry] = model.vertices;
  model.holdPolygons[entry] = model.polygons;

  // The counts kept beside the arrays let FetchHeldModel assert that a slot's arrays and counts
  // agree.
  table.SetSlotVertexCount(entry, model);
  table.SetSlotPolygonCount(entry, model);
  table.SetSlotObjectIndex(entry, model);
  // The slot also keeps the deformation values that were in force when the shape was held.
  table.CopyAxisValues(kCurrentSettings, entry);

  // The count stops at the slot count while the index wraps, so until the ring is full both hold
  // the same value.
  if (ring.holdCount < shared::kHoldSlots) ++ring.holdCount;
  ring.holdIndex = static_cast<int8_t>((ring.holdIndex + 1) % shared::kHoldSlots);
}

bool FetchHeldModel(shared::ModelState& model, SettingsTable& table, HoldRing& ring) {
  // Step back through the ring. Below four entries the count follows the
  // index, so the entry fetched is the one the next HOLD refills.
  int8_t source;
  // With four slots, adding 3 steps back by one. After two HOLDs, count and index 2 both become 1,
  // and entry 1, the second hold, is fetched. In a full ring the index steps back onto the slot
  // written last.
  ring.holdIndex = static_cast<int8_t>((ring.holdIndex + 3) % shared::kHoldSlots);
  if (ring.holdCount < shared::kHoldSlots) {
    ring.holdCount = static_cast<int8_t>((ring.holdCount + 3) % shared::kHoldSlots);
    source = ring.holdCount;
  } else {
    source = ring.holdIndex;
  }
  assert(source >= 0 && source < shared::kHoldSlots);

  const shared::MeshArray<shared::MeshVertex>& heldVertices = model.holdVertices[source];
  const shared::MeshArray<shared::MeshPolygon>& heldPolygons = model.holdPolygons[source];
  // A slot whose held vertex array is empty restores nothing and yields false.
  if (heldVertices.empty()) return false;

  // HOLD writes the arrays and their counts together, so the arrays carry
  // the counts back into the model.
  [[maybe_unused]] const int32_t vertexCount = table.RestoreSlotVertexCount(source);
  [[maybe_unused]] const int32_t polygonCount = table.RestoreSlotPolygonCount(source);
  assert(vertexCount == static_cast<int32_t>(heldVertices.size()));
  assert(polygonCount == static_cast<int32_t>(heldPolygons.size()));
  // The object number and axis values come back with the shape, so the current settings match
  // those in force at the HOLD.
  table.RestoreSlotObjectIndex(source, model);
  table.CopyAxisValues(source, kCurrentSettings);

  model.vertices = heldVertices;
  // Base and current vertices both start as the held shape, so later deformations work from the
  // fetched object.
  model.baseVertices = heldVertices;
  model.polygons = heldPolygons;
  model.screenPoints.clear();  // the view projects the fetched vertices
  return true;
}

}  // namespace morvane
