/*
 * Tests the patch writers that put an edited ModelState back into an existing v81 or v91 file in
 * place. One writes the vertex positions of the current object (and, in v91, the vertex and face
 * normals recomputed from them); the other writes only the current-object number. Each test builds
 * a file from the samples, reads it into a ModelState with ReadModel, changes the state and runs a
 * writer on a scratch copy. It then compares the result with the original to find exactly which
 * offsets changed. A table of refusals checks that each failed precondition leaves the file
 * untouched, and ComputeNormals is tested separately on hand-worked triangles.
 */
#include "shared/modelpatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model_samples.h"
#include "shared/modelreader.h"

namespace {

using samples::Bytes;
using samples::kOne;
using shared::ModelState;
using Writer = shared::Status (*)(platform::File&, const ModelState&);

std::vector<samples::Mesh> ThreeObjects() {
  return {samples::Triangle("a"), samples::Pyramid("b"), samples::Strip(3, "c")};
}

// The expectation records a failed read, but the function still returns whatever state it got, so
// the caller's own checks still run.
ModelState ReadBytes(const Bytes& bytes) {
  samples::ModelFile file(bytes);
  platform::File handle = file.Open();
  ModelState model;
  EXPECT_EQ(shared::ReadModel(handle, model), shared::kSuccess);
  return model;
}

struct PatchResult {
  shared::Status status;
  Bytes bytes;
  int64_t position;
};

// Runs one writer on a handle opened in the given mode and returns its status, the handle position
// afterwards and the file's final bytes. Tests expect that position to be 0, the start of the
// file.
PatchResult Patch(const Bytes& original, const ModelState& model, Writer writer,
                  int mode = platform::kOpenReadWrite) {
  samples::ModelFile file(original);
  platform::File handle = file.Open(mode);
  PatchResult result;
  result.status = writer(handle, model);
  result.position = handle.Tell();
  handle.Close();
  result.bytes = file.Contents();
  return result;
}

// Offsets at which two files of the same size differ.
std::vector<size_t> Differences(const Bytes& a, const Bytes& b) {
  EXPECT_EQ(a.size(), b.size());
  std::vector<size_t> at;
  // Only the common length is compared; a change of size is reported by the expectation above.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) at.push_back(i);
  }
  return at;
}

// Moves every vertex differently: x is tripled plus 17, y is negated minus its index, and z rises
// by a third of a unit (21845). For example, pyramid vertex 4 at (0, 131072, 0) becomes (17,
// -131076, 21845).
void Deform(ModelState& model) {
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    model.vertices[i].x = model.vertices[i].x * 3 + 17;
    model.vertices[i].y = -model.vertices[i].y - int32_t(i);
    model.vertices[i].z += kOne / 3;
  }
}

TEST(WriteVerticesV81, UndeformedMeshReproducesTheFile) {
  // Cycling current over 0, 1 and 2 patches each object in turn.
  for (int16_t current : {0, 1, 2}) {
    Bytes original = samples::ImageV81(ThreeObjects(), current);
    // Whatever the record's last four bytes hold goes back unchanged.
    const size_t vert = samples::SectionV81(original, 4) + 16;
    // Puts a distinct byte into one of the last four bytes of each of the first 16 vertex records.
    // With an unchanged state, the patched file must still equal the original, so those bytes must
    // come back as they were.
    for (size_t i = 0; i < 16; ++i) original[vert + 16 * i + 12 + i % 4] = uint8_t(0xA0 + i);
    PatchResult r = Patch(original, ReadBytes(original), shared::WriteVerticesV81);
    EXPECT_EQ(r.status, shared::kSuccess);
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.bytes, original) << current;
  }
}

TEST(WriteVerticesV81, OnlyTheCurrentObjectsVertexRecordsChange) {
  const Bytes original = samples::ImageV81(ThreeObjects(), 1);
  ModelState model = ReadBytes(original);
  Deform(model);
  PatchResult r = Patch(original, model, shared::WriteVerticesV81);
  ASSERT_EQ(r.status, shared::kSuccess);
  // The current object is the pyramid, whose 5 vertices start at record 3, so only bytes 0 to 11
  // of records 3 to 7 may change.
  const size_t run = samples::SectionV81(original, 4) + 16 + 16 * 3;  // firstVertex 3
  for (size_t at : Differences(original, r.bytes)) {
    ASSERT_TRUE(at >= run && at < run + 16 * 5 && (at - run) % 16 < 12) << at;
  }
  for (size_t i = 0; i < 5; ++i) {
    // The state holds only the current object's vertices, so index i maps to record firstVertex +
    // i, written as big-endian Fixed16 words.
    EXPECT_EQ(int32_t(samples::BE32(r.bytes, run + 16 * i)), model.vertices[i].x);
    EXPECT_EQ(int32_t(samples::BE32(r.bytes, run + 16 * i + 4)), model.vertices[i].y);
    EXPECT_EQ(int32_t(samples::BE32(r.bytes, run + 16 * i + 8)), model.vertices[i].z);
  }
  ModelState again = ReadBytes(r.bytes);
  EXPECT_EQ(again.vertices, model.vertices);
}

TEST(WriteVerticesV91, OnlyPositionsAndNormalsOfTheCurrentObjectChange) {
  const Bytes original = samples::ImageV91(ThreeObjects(), 1);
  ModelState model = ReadBytes(original);
  Deform(model);
  // Vertex 1 is set to (1, -0.5, 0) units, which are exact as floats, so the written bytes can be
  // checked as 1.0, -0.5 and 0.0.
  model.vertices[1] = {kOne, -kOne / 2, 0, {}};
  PatchResult r = Patch(original, model, shared::WriteVerticesV91);
  ASSERT_EQ(r.status, shared::kSuccess);
  EXPECT_EQ(r.position, 0);

  const size_t vert = samples::SectionV91(original, "----VERT----") + 16 + 32 * 3;
  const size_t poly = samples::SectionV91(original, "----POLY----") + 16 + 32 * 1;
  for (size_t at : Differences(original, r.bytes)) {
    // A v91 vertex record is 32 bytes, and its first 24 hold the position and normal. Polygon
    // records are also 32 bytes, with the face normal at bytes 12 to 23, and the pyramid's six
    // start at record 1.
    bool inVertex = at >= vert && at < vert + 32 * 5 && (at - vert) % 32 < 24;
    bool inFaceNormal = at >= poly && at < poly + 32 * 6 && (at - poly) % 32 >= 12 && (at - poly) % 32 < 24;
    ASSERT_TRUE(inVertex || inFaceNormal) << at;
  }
  EXPECT_EQ(samples::LEFloat(r.bytes, vert + 32), 1.0f);
  EXPECT_EQ(samples::LEFloat(r.bytes, vert + 32 + 4), -0.5f);
  EXPECT_EQ(samples::LEFloat(r.bytes, vert + 32 + 8), 0.0f);

  std::vector<float> vertexNormals(15), faceNormals(18);
  // Recomputed here from the deformed state, the normals must match the written floats bit for
  // bit: 15 values for 5 vertices and 18 for 6 faces.
  shared::ComputeNormals(model.vertices, model.polygons, vertexNormals, faceNormals);
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(samples::LEFloat(r.bytes, vert + 32 * (i / 3) + 12 + 4 * (i % 3)), vertexNormals[i]);
  }
  for (size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(samples::LEFloat(r.bytes, poly + 32 * (i / 3) + 12 + 4 * (i % 3)), faceNormals[i]);
  }
  ModelState again = ReadBytes(r.bytes);
  EXPECT_EQ(again.vertices[1].x, kOne);
  EXPECT_EQ(again.vertices[4].z, model.vertices[4].z);
}

// A deformation may leave coordinates at the ends of the Fixed16 range; the
// working file patched with them is read again on every change of object.
TEST(WriteVerticesV91, WhatItWritesReadsBackAtTheEndsOfTheRange) {
  const Bytes original = samples::ImageV91(ThreeObjects(), 1);
  ModelState model = ReadBytes(original);
  // Worked readback: INT32_MAX and INT32_MAX − 50 both become the float 32768, which reads back
  // saturated to INT32_MAX. -INT32_MAX rounds to -32768, which is INT32_MIN. INT32_MAX − 64 =
  // 2147483583 rounds to the nearest multiple of 128, which is 2147483520.
  model.vertices[0] = {INT32_MAX, INT32_MIN, INT32_MAX - 50, {}};
  model.vertices[1] = {-INT32_MAX, INT32_MAX - 64, 0, {}};
  PatchResult r = Patch(original, model, shared::WriteVerticesV91);
  ASSERT_EQ(r.status, shared::kSuccess);
  samples::ModelFile file(r.bytes);
  platform::File handle = file.Open();
  ModelState again;
  ASSERT_EQ(shared::ReadModel(handle, again), shared::kSuccess);
  const shared::MeshVertex& a = again.vertices[0];
  const shared::MeshVertex& b = again.vertices[1];
  EXPECT_EQ(std::vector({a.x, a.y, a.z, b.x, b.y, b.z}),
            std::vector({INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 2147483520, 0}));
}

TEST(WriteVertices, LargeRunsArePatchedAcrossBlocks) {
  // Strip(2100) has 4202 vertices, so the patched run is thousands of records long in both
  // formats.
  std::vector<samples::Mesh> meshes = {samples::Triangle(), samples::Strip(2100)};
  for (bool v91 : {false, true}) {
    const Bytes original = v91 ? samples::ImageV91(meshes, 1) : samples::ImageV81(meshes, 1);
    ModelState model = ReadBytes(original);
    Deform(model);
    PatchResult r = Patch(original, model, v91 ? shared::WriteVerticesV91 : shared::WriteVerticesV81);
    ASSERT_EQ(r.status, shared::kSuccess);
    ModelState again = ReadBytes(r.bytes);
    ASSERT_EQ(again.vertexCount(), 4202);
    for (size_t i = 0; i < 4202; ++i) {
      // Positions that fit a float exactly come back as they were written.
      const shared::MeshVertex& a = again.vertices[i];
      const shared::MeshVertex& b = model.vertices[i];
      ASSERT_TRUE(a.y == b.y && a.z == b.z) << i;
    }
    // Patching the vertices must leave the polygon indices as they were.
    EXPECT_EQ(again.polygons, model.polygons);
  }
}

TEST(WriteVertices, TheStatesCurrentObjectIsPatchedWhateverTheFileNowSays) {
  const Bytes v81 = samples::ImageV81(ThreeObjects(), 1);
  ModelState model = ReadBytes(v81);
  Deform(model);
  Bytes moved = v81;
  // The file's current-object field now says 0, but the patch still goes to object 1's run taken
  // from the state: the 80 bytes of records 3 to 7.
  samples::PutBE16(moved, 0x00E, 0);
  PatchResult r = Patch(moved, model, shared::WriteVerticesV81);
  ASSERT_EQ(r.status, shared::kSuccess);
  const size_t run = samples::SectionV81(v81, 4) + 16 + 16 * 3;
  for (size_t at : Differences(moved, r.bytes)) ASSERT_TRUE(at >= run && at < run + 80) << at;
}

TEST(WriteCurrentObject, WritesTheNumberAndNothingElse) {
  const Bytes v81 = samples::ImageV81(ThreeObjects(), 0);
  ModelState model = ReadBytes(v81);
  model.currentObject = 2;
  // The state's number 2 replaces the 0 in the file; nothing else, vertices included, is written.
  PatchResult r = Patch(v81, model, shared::WriteCurrentObjectV81);
  ASSERT_EQ(r.status, shared::kSuccess);
  EXPECT_EQ(r.position, 0);
  // The v81 field is a big-endian 16-bit word at 0x00E, so going from 0 to 2 changes only its low
  // byte at 0x00F.
  EXPECT_EQ(Differences(v81, r.bytes), std::vector<size_t>{0x00F});
  EXPECT_EQ(r.bytes[0x00E], 0x00);
  EXPECT_EQ(r.bytes[0x00F], 0x02);

  const Bytes v91 = samples::ImageV91(ThreeObjects(), 0);
  r = Patch(v91, model, shared::WriteCurrentObjectV91);
  ASSERT_EQ(r.status, shared::kSuccess);
  EXPECT_EQ(r.position, 0);
  // In v91 the field is a little-endian word at byte 20 of SUMM's body, so only its first byte
  // changes.
  const size_t field = samples::SectionV91(v91, "----SUMM----") + 16 + 20;
  EXPECT_EQ(Differences(v91, r.bytes), std::vector<size_t>{field});
  EXPECT_EQ(Bytes(r.bytes.begin() + field, r.bytes.begin() + field + 4), (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(ReadBytes(r.bytes).currentObject, 2);
}

// One precondition case: the writer under test, which format to build, and a change to the file
// bytes or the state that must make the writer refuse.
struct Refusal {
  const char* what;
  Writer writer;
  bool v91;
  std::function<void(Bytes&, ModelState&)> change;
};

// Worked cases: setting the pyramid's firstVertex to 1000 pushes its run past VERT. Setting POLY's
// length to 192 leaves fewer than the 7 records that the pyramid's run 1 to 6 reaches. Changing
// byte 8 of SUMM's header alters its tag. Cutting the file to 14 bytes ends it before the field at
// 0x00E.
const Refusal kRefusals[] = {
    {"v81 vertex count differs", shared::WriteVerticesV81, false,
     [](Bytes&, ModelState& m) { m.vertices.push_back({}); }},
    {"v81 polygon count differs", shared::WriteVerticesV81, false,
     [](Bytes&, ModelState& m) { m.polygons.pop_back(); }},
    {"v81 object not in the file", shared::WriteVerticesV81, false,
     [](Bytes&, ModelState& m) { m.currentObject = 3; }},
    {"v81 run past VERT", shared::WriteVerticesV81, false,
     [](Bytes& b, ModelState&) { samples::PutBE32(b, samples::SectionV81(b, 1) + 16 + 40 + 26, 1000); }},
    {"v81 vertices into a v91 file", shared::WriteVerticesV81, true, [](Bytes&, ModelState&) {}},
    {"v91 vertex count differs", shared::WriteVerticesV91, true,
     [](Bytes&, ModelState& m) { m.vertices.pop_back(); }},
    {"v91 polygon count differs", shared::WriteVerticesV91, true,
     [](Bytes&, ModelState& m) { m.polygons.push_back({}); }},
    {"v91 object not in the file", shared::WriteVerticesV91, true,
     [](Bytes&, ModelState& m) { m.currentObject = -1; }},
    {"v91 polygon run past POLY", shared::WriteVerticesV91, true,
     [](Bytes& b, ModelState&) { samples::PutLE32(b, samples::SectionV91(b, "----POLY----"), 32 * 6); }},
    {"v91 without SUMM", shared::WriteVerticesV91, true,
     [](Bytes& b, ModelState&) { b[samples::SectionV91(b, "----SUMM----") + 8] = 'X'; }},
    {"v81 current object not in the file", shared::WriteCurrentObjectV81, false,
     [](Bytes&, ModelState& m) { m.currentObject = 3; }},
    {"v81 current object into no model", shared::WriteCurrentObjectV81, false,
     [](Bytes& b, ModelState&) { b.resize(14); }},
    {"v91 current object not in the file", shared::WriteCurrentObjectV91, true,
     [](Bytes&, ModelState& m) { m.currentObject = 3; }},
    {"v91 current object without SUMM", shared::WriteCurrentObjectV91, true,
     [](Bytes& b, ModelState&) { b[samples::SectionV91(b, "----SUMM----") + 8] = 'X'; }},
};

TEST(PatchWriters, RefuseBeforeWritingAByte) {
  for (const Refusal& c : kRefusals) {
    Bytes bytes = c.v91 ? samples::ImageV91(ThreeObjects(), 1) : samples::ImageV81(ThreeObjects(), 1);
    ModelState model = ReadBytes(bytes);
    // Deform makes the state differ from the file, so any bytes written before a refusal would
    // show up in the comparison.
    Deform(model);
    c.change(bytes, model);
    PatchResult r = Patch(bytes, model, c.writer);
    EXPECT_EQ(r.status, shared::kFailure) << c.what;
    EXPECT_EQ(r.bytes, bytes) << c.what;
  }
}

TEST(PatchWriters, AFailedWriteIsReported) {
  for (bool v91 : {false, true}) {
    const Bytes bytes = v91 ? samples::ImageV91(ThreeObjects(), 1) : samples::ImageV81(ThreeObjects(), 1);
    ModelState model = ReadBytes(bytes);
    Writer writers[2] = {v91 ? shared::WriteVerticesV91 : shared::WriteVerticesV81,
                         v91 ? shared::WriteCurrentObjectV91 : shared::WriteCurrentObjectV81};
    for (Writer writer : writers) {
      // A read-only handle makes the writes fail; each writer must report the failure and leave
      // the bytes unchanged.
      PatchResult r = Patch(bytes, model, writer, platform::kOpenRead);
      EXPECT_EQ(r.status, shared::kFailure);
      EXPECT_EQ(r.bytes, bytes);
    }
  }
}

// Normals of a mesh given in model units.
struct Normals {
  std::vector<float> vertex, face;
};

// Points are given in whole units and scaled by kOne into Fixed16 vertices. The output vectors
// hold three floats per vertex and three per face.
Normals NormalsOf(std::vector<std::array<int, 3>> points, std::vector<shared::MeshPolygon> polygons) {
  std::vector<shared::MeshVertex> vertices;
  for (auto& p : points) vertices.push_back({p[0] * kOne, p[1] * kOne, p[2] * kOne, {}});
  Normals n{std::vector<float>(3 * vertices.size()), std::vector<float>(3 * polygons.size())};
  shared::ComputeNormals(vertices, polygons, n.vertex, n.face);
  return n;
}

std::vector<float> Triple(const std::vector<float>& v, size_t i) { return {v[3 * i], v[3 * i + 1], v[3 * i + 2]}; }

TEST(ComputeNormals, FollowTheWindingAndWeighFacesByArea) {
  Normals one = NormalsOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
  // (1,0,0) × (0,1,0) = (0,0,1), already of unit length, and each vertex of the lone face takes
  // that same normal.
  EXPECT_EQ(Triple(one.face, 0), (std::vector<float>{0, 0, 1}));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Triple(one.vertex, i), (std::vector<float>{0, 0, 1}));

  Normals reversed = NormalsOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 1, 0}});
  // Swapping the last two indices reverses the winding, and with it the sign.
  EXPECT_EQ(Triple(reversed.face, 0), (std::vector<float>{0, 0, -1}));

  // Vertex 0 is shared by a face of normal (0, 0, 4) and one of (0, 1, 0).
  Normals two = NormalsOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}},
                          {{0, 1, 2, 0}, {0, 3, 4, 0}});
  const float length = static_cast<float>(std::sqrt(17.0));
  // The two unnormalised normals add to (0, 1, 4), of length √17, so the face with four times the
  // area dominates the vertex normal.
  EXPECT_EQ(Triple(two.vertex, 0), (std::vector<float>{0, 1 / length, 4 / length}));
  // Each face normal is normalised on its own: (0, 0, 1) × (1, 0, 0) = (0, 1, 0).
  EXPECT_EQ(Triple(two.face, 1), (std::vector<float>{0, 1, 0}));
}

TEST(ComputeNormals, ZeroLengthsStayZero) {
  // Triangle 0 is degenerate, vertex 4 unused, triangles 1 and 2 cancel at
  // their shared vertices.
  Normals n = NormalsOf({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 0}, {5, 5, 5}},
                        {{0, 1, 2, 0}, {0, 1, 3, 0}, {0, 3, 1, 0}});
  // Collinear points give a zero cross product, which is left at zero instead of being divided by
  // its zero length.
  EXPECT_EQ(Triple(n.face, 0), (std::vector<float>{0, 0, 0}));
  for (size_t i : {0, 1, 3, 4}) EXPECT_EQ(Triple(n.vertex, i), (std::vector<float>{0, 0, 0})) << i;
  // Vertex 2 has only the degenerate face.
  EXPECT_EQ(Triple(n.vertex, 2), (std::vector<float>{0, 0, 0}));
  const float l = 1 / static_cast<float>(std::sqrt(2.0));
  // (1,1,1) × (0,1,0) = (-1, 0, 1), of length √2. Triangle 2 is wound the other way and gives its
  // opposite, which is why the two cancel at their shared vertices.
  EXPECT_EQ(Triple(n.face, 1), (std::vector<float>{-l, 0, l}));
}

}  // namespace
