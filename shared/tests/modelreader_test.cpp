/*
 * Checks that shared::ReadModel fills a ModelState from a model image in either of two layouts:
 * v81, with big-endian fields in sections taken by position, or v91, with little-endian fields in
 * tagged sections. It also checks that both layouts of one model read alike. Read wraps the bytes
 * in a samples::ModelFile, opens a handle on it and returns the status, the model and the handle's
 * position afterwards. SplitV91, Join and Section cut a v91 image into sections and rebuild it.
 * V81With, V91With and V91Parts build the damaged images in kCorruptions, and each of those must
 * fail and leave the state empty.
 */
#include "shared/modelreader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model_samples.h"

namespace {

using samples::Bytes;
using samples::kOne;
using shared::ModelState;

// The triangle "a" takes file vertices 0 to 2 and polygon 0. The pyramid, object 1 and the current
// one in most tests, therefore starts at vertex 3 and polygon 1, with 5 vertices and 6 polygons.
std::vector<samples::Mesh> TwoObjects() { return {samples::Triangle("a"), samples::Pyramid("pyramid")}; }

struct ReadResult {
  shared::Status status;
  ModelState model;
  // Taken with Tell() after ReadModel returns; for a good file in either layout the first test
  // expects 0, the start of the file.
  int64_t position;
};

ReadResult Read(const Bytes& bytes) {
  samples::ModelFile file(bytes);
  platform::File handle = file.Open();
  ReadResult result;
  // A HOLD snapshot from earlier: the reader never touches it.
  result.model.holdVertices[2] = {{1, 2, 3, {}}};
  result.status = shared::ReadModel(handle, result.model);
  result.position = handle.Tell();
  return result;
}

// Names are fixed-size char arrays that need no terminator: strnlen stops at the array's size, so
// a name filling every byte comes back whole and nothing past it is read.
std::string NameOf(const shared::ObjectName& name) {
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

// The state a failed read must leave: no vertices, polygons, objects, names or screen points,
// while hold slot 2 still has the one vertex Read put there.
void ExpectEmpty(const ModelState& model) {
  EXPECT_EQ(model.vertexCount(), 0);
  EXPECT_EQ(model.polygonCount(), 0);
  EXPECT_EQ(model.objectCount, 0);
  EXPECT_TRUE(model.objectNames.empty());
  EXPECT_TRUE(model.screenPoints.empty());
  EXPECT_EQ(model.holdVertices[2].size(), 1u);
}

// The sections of a v91 file, each with its header; the 8-byte prefix first.
std::vector<Bytes> SplitV91(const Bytes& b) {
  std::vector<Bytes> parts{Bytes(b.begin(), b.begin() + 8)};
  for (size_t at = 8; at < b.size();) {
    // A header is 16 bytes, the first 4 being the payload length, so a section at offset 8 with a
    // 37-byte payload ends at 8 + 16 + 37 = 61, where the next one starts.
    size_t end = at + 16 + samples::LE32(b, at);
    parts.emplace_back(b.begin() + at, b.begin() + end);
    at = end;
  }
  return parts;
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Builds one v91 section: the payload length little-endian in bytes 0 to 3, the tag in bytes 4 to
// 15, then the payload.
Bytes Section(const char* tag, Bytes payload) {
  Bytes out(16);
  samples::PutLE32(out, 0, static_cast<int64_t>(payload.size()));
  // Exactly 12 characters are copied, with no terminator, so the tag must be at least 12
  // characters long, as "----XTRA----" is.
  std::copy(tag, tag + 12, out.begin() + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// The same two objects are written in each layout with object 1 current, and both reads must give
// the same mesh; ModelVariant is the only field expected to differ, and raw is checked on the v81
// vertices.
TEST(ReadModel, BothVariantsOfOneModelReadAlike) {
  ReadResult v81 = Read(samples::ImageV81(TwoObjects(), 1));
  ReadResult v91 = Read(samples::ImageV91(TwoObjects(), 1));
  for (ReadResult* r : {&v81, &v91}) {
    ASSERT_EQ(r->status, shared::kSuccess);
    EXPECT_EQ(r->position, 0);
    const ModelState& m = r->model;
    EXPECT_EQ(m.objectCount, 2);
    EXPECT_EQ(m.currentObject, 1);
    ASSERT_EQ(m.objectNames.size(), 2u);
    EXPECT_EQ(NameOf(m.objectNames[0]), "a");
    EXPECT_EQ(NameOf(m.objectNames[1]), "pyramid");
    // Only the current object is loaded: 5 vertices and 6 polygons are the pyramid's alone, with
    // nothing of the triangle.
    ASSERT_EQ(m.vertexCount(), 5);
    EXPECT_TRUE(m.screenPoints.empty());  // not projected
    EXPECT_EQ(m.vertices[4].y, 2 * kOne);
    EXPECT_EQ(m.vertices[0].x, -kOne);
    ASSERT_EQ(m.polygonCount(), 6);
    // File indices 3.. made local by subtracting firstVertex 3.
    EXPECT_EQ(m.polygons[2], (shared::MeshPolygon{0, 4, 1, int32_t(0xE0010000u)}));
    EXPECT_EQ(m.polygons[0].edges, int32_t(0xC0010000u));
  }
  EXPECT_EQ(v81.model.ModelVariant, shared::kVariantV81);
  EXPECT_EQ(v91.model.ModelVariant, shared::kVariantV91);
  EXPECT_EQ(v81.model.polygons, v91.model.polygons);
  for (int i = 0; i < 5; ++i) {
    const auto &a = v81.model.vertices[i], &b = v91.model.vertices[i];
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
    EXPECT_EQ(a.raw, (std::array<uint8_t, 4>{1, 0, 0, 0}));  // v81 keeps the record's last bytes
  }
}

TEST(ReadModel, DropsTheScreenPointsOfTheModelBefore) {
  // Points projected from the last model, even one of as many vertices, do
  // not belong to the one read: the view projects it before it is drawn.
  ModelState model;
  model.vertices.assign(5, shared::MeshVertex{});
  model.screenPoints.assign(5, shared::ScreenPoint{7, 7});
  samples::ModelFile file(samples::ImageV81(TwoObjects(), 1));
  platform::File handle = file.Open();
  ASSERT_EQ(shared::ReadModel(handle, model), shared::kSuccess);
  ASSERT_EQ(model.vertexCount(), 5);
  EXPECT_TRUE(model.screenPoints.empty());
}

TEST(ReadModel, OnlyTheSevenMagicBytesDecideTheVariant) {
  Bytes v81 = samples::ImageV81(TwoObjects(), 0);
  // Byte 7, just past the seven magic bytes, is set to another value in each layout and the read
  // still succeeds.
  v81[7] = 0x00;
  EXPECT_EQ(Read(v81).status, shared::kSuccess);
  Bytes v91 = samples::ImageV91(TwoObjects(), 0);
  v91[7] = 0x1A;
  EXPECT_EQ(Read(v91).status, shared::kSuccess);
  for (size_t i = 0; i < 7; ++i) {
    // Each pass changes a fresh copy of the image, so every read sees exactly one changed byte:
    // byte i with bit 0x20 flipped.
    for (Bytes bytes : {v81, v91}) {
      bytes[i] ^= 0x20;
      ReadResult r = Read(bytes);
      EXPECT_EQ(r.status, shared::kFailure) << i;
      ExpectEmpty(r.model);
    }
  }
  EXPECT_EQ(Read(Bytes{'K', 'V', 'X'}).status, shared::kFailure);
  EXPECT_EQ(Read(Bytes{}).status, shared::kFailure);
}

TEST(ReadModel, V91PositionsTruncateTowardZero) {
  samples::Mesh mesh = samples::Triangle();
  Bytes bytes = shared::MakeModelImageV91(std::vector{mesh.V91()}, 0);
  // The first vertex record starts right after VERT's 16-byte header, with x, y and z as
  // little-endian floats at +0, +4 and +8.
  const size_t vert = samples::SectionV91(bytes, "----VERT----") + 16;
  shared::StoreLEFloat(&bytes[vert], -0.5000076f);
  shared::StoreLEFloat(&bytes[vert + 4], 0.99999f);
  shared::StoreLEFloat(&bytes[vert + 8], -32768.0f);
  ReadResult r = Read(bytes);
  ASSERT_EQ(r.status, shared::kSuccess);
  // The expected values fit a scale of 65536: -0.5000076 times 65536 is about -32768.5, which
  // truncation makes -32768, where flooring or rounding halves away would give -32769; 0.99999
  // gives about 65535.3, so 65535.
  EXPECT_EQ(r.model.vertices[0].x, -32768);
  EXPECT_EQ(r.model.vertices[0].y, 65535);
  // -32768.0 scales to exactly INT32_MIN, which is still accepted; the next float below it fails
  // in kCorruptions.
  EXPECT_EQ(r.model.vertices[0].z, INT32_MIN);
}

TEST(ReadModel, V91SectionsOfOtherTagsAreSteppedOver) {
  const Bytes plain = samples::ImageV91(TwoObjects(), 1);
  const ReadResult expected = Read(plain);
  ASSERT_EQ(expected.status, shared::kSuccess);
  std::vector<Bytes> parts = SplitV91(plain);
  ASSERT_EQ(parts.size(), 9u);
  const Bytes extra = Section("----XTRA----", Bytes(37, 0xAB));
  // at runs up to parts.size() inclusive, so the extra section is also tried at the very end,
  // after POLY, as well as before every section.
  for (size_t at = 1; at <= parts.size(); ++at) {
    std::vector<Bytes> withExtra = parts;
    withExtra.insert(withExtra.begin() + at, extra);
    ReadResult r = Read(Join(withExtra));
    ASSERT_EQ(r.status, shared::kSuccess) << at;
    EXPECT_EQ(r.model.vertices, expected.model.vertices);
    EXPECT_EQ(r.model.polygons, expected.model.polygons);
  }
  // Fewer than 16 bytes after the last section are no header.
  Bytes tail = plain;
  tail.insert(tail.end(), 15, 0x7F);
  EXPECT_EQ(Read(tail).status, shared::kSuccess);
}

struct Corruption {
  const char* what;
  std::function<Bytes()> file;
};

// Starts from the good two-object v81 image with object 1 current and passes change the image and
// t, the offset just past the 16-byte header of v81 section 1, which the labels call OBJI.
Bytes V81With(std::function<void(Bytes&, size_t table)> change) {
  Bytes bytes = samples::ImageV81(TwoObjects(), 1);
  change(bytes, samples::SectionV81(bytes, 1) + 16);
  return bytes;
}

Bytes V91With(std::function<void(Bytes&)> change) {
  Bytes bytes = samples::ImageV91(TwoObjects(), 1);
  change(bytes);
  return bytes;
}

// Offset of the v91 section with this tag, plus offset: the default 16 lands on the payload and 0
// on the header's length field.
size_t At91(const Bytes& b, const char* tag, size_t offset = 16) { return samples::SectionV91(b, tag) + offset; }

Bytes V91Parts(std::function<void(std::vector<Bytes>&)> change) {
  std::vector<Bytes> parts = SplitV91(samples::ImageV91(TwoObjects(), 1));
  change(parts);  // 1 TEXT, 2 DISP, 3 SUMM, 4 PATR, 5 VATR, 6 OBJI, 7 VERT, 8 POLY
  return Join(parts);
}

// Each entry changes one thing in a good image. As the labels have it, v81 keeps the object count
// and current object as big-endian 16-bit values at file offsets 12 and 14, and keeps 40-byte
// object entries from t with vertex count, first vertex, polygon count and first polygon at +22,
// +26, +30 and +34. v91 keeps the count at 0 and the current object at 36 in the SUMM payload,
// with 52-byte OBJI entries and 32-byte VERT and POLY records.
const Corruption kCorruptions[] = {
    {"v81 object count 0", [] { return V81With([](Bytes& b, size_t) { samples::PutBE16(b, 12, 0); }); }},
    {"v81 object count negative", [] { return V81With([](Bytes& b, size_t) { samples::PutBE16(b, 12, -2); }); }},
    {"v81 current object past the table", [] { return V81With([](Bytes& b, size_t) { samples::PutBE16(b, 14, 2); }); }},
    {"v81 current object negative", [] { return V81With([](Bytes& b, size_t) { samples::PutBE16(b, 14, -1); }); }},
    {"v81 table larger than OBJI", [] { return V81With([](Bytes& b, size_t) { samples::PutBE16(b, 12, 3); }); }},
    {"v81 OBJI too short for the table", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t - 16, 79); }); }},
    {"v81 negative section length", [] { return V81With([](Bytes& b, size_t) { samples::PutBE32(b, 904, -16); }); }},
    {"v81 section length past the end", [] { return V81With([](Bytes& b, size_t) { samples::PutBE32(b, 904, 0x7FFFFFFF); }); }},
    {"v81 vertex count negative", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 22, -5); }); }},
    {"v81 first vertex negative", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 26, -3); }); }},
    {"v81 polygon count negative", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 30, -1); }); }},
    {"v81 first polygon negative", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 34, -1); }); }},
    {"v81 vertex count beyond the file", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 22, 0x10000000); }); }},
    {"v81 polygon count beyond the file", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 30, 0x7FFFFFFF); }); }},
    {"v81 first vertex past VERT", [] { return V81With([](Bytes& b, size_t t) { samples::PutBE32(b, t + 40 + 26, 0x7FFFFFFF); }); }},
    {"v81 vertex run past VERT", [] {
       // At 16 bytes a record, a VERT payload of 7 holds vertices 0 to 6, one short of the
       // pyramid's last vertex, 7.
       return V81With([](Bytes& b, size_t) { samples::PutBE32(b, samples::SectionV81(b, 4), 16 * 7); });
     }},
    {"v81 polygon run past POLY", [] {
       // The two objects have 1 + 6 = 7 polygons, so 6 records cut off the pyramid's last.
       return V81With([](Bytes& b, size_t) { samples::PutBE32(b, samples::SectionV81(b, 5), 16 * 6); });
     }},
    {"v81 index below the object", [] {
       // Record 1, the pyramid's first polygon, gets 2 as its first index: a vertex of the
       // triangle, below the pyramid's first vertex, 3.
       return V81With([](Bytes& b, size_t) { samples::PutBE32(b, samples::SectionV81(b, 5) + 16 + 16, 2); });
     }},
    {"v81 index past the object", [] {
       // The third index of record 1 becomes 8, one past the pyramid's last vertex, 7.
       return V81With([](Bytes& b, size_t) { samples::PutBE32(b, samples::SectionV81(b, 5) + 16 + 16 + 8, 8); });
     }},
    {"v81 index negative", [] {
       return V81With([](Bytes& b, size_t) { samples::PutBE32(b, samples::SectionV81(b, 5) + 16 + 16 + 4, -1); });
     }},
    {"v81 cut before POLY", [] {
       // Only 2 bytes of POLY's header remain, too few for even its 4-byte length.
       return V81With([](Bytes& b, size_t) { b.resize(samples::SectionV81(b, 5) + 2); });
     }},
    {"v91 without SUMM", [] { return V91Parts([](auto& p) { p.erase(p.begin() + 3); }); }},
    {"v91 without OBJI", [] { return V91Parts([](auto& p) { p.erase(p.begin() + 6); }); }},
    {"v91 without VERT", [] { return V91Parts([](auto& p) { p.erase(p.begin() + 7); }); }},
    {"v91 without POLY", [] { return V91Parts([](auto& p) { p.erase(p.begin() + 8); }); }},
    {"v91 OBJI before SUMM", [] { return V91Parts([](auto& p) { std::swap(p[3], p[6]); }); }},
    {"v91 VERT before OBJI", [] { return V91Parts([](auto& p) { std::swap(p[6], p[7]); }); }},
    {"v91 POLY before OBJI", [] { return V91Parts([](auto& p) { std::swap(p[6], p[8]); }); }},
    {"v91 SUMM twice", [] { return V91Parts([](auto& p) { p.insert(p.begin() + 4, p[3]); }); }},
    {"v91 OBJI twice", [] { return V91Parts([](auto& p) { p.insert(p.begin() + 7, p[6]); }); }},
    {"v91 VERT twice", [] { return V91Parts([](auto& p) { p.insert(p.begin() + 8, p[7]); }); }},
    {"v91 POLY twice", [] { return V91Parts([](auto& p) { p.push_back(p[8]); }); }},
    {"v91 negative section length", [] { return V91With([](Bytes& b) { samples::PutLE32(b, 8, -16); }); }},
    {"v91 POLY payload past the end", [] { return V91With([](Bytes& b) { b.pop_back(); }); }},
    {"v91 SUMM too short", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----", 0), 20); }); }},
    {"v91 object count 0", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----"), 0); }); }},
    {"v91 object count negative", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----"), -2); }); }},
    // 65538 kept as int16 would be 2 and pass.
    {"v91 object count beyond int16", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----"), 65538); }); }},
    {"v91 current object beyond int16", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----", 36), 65537); }); }},
    {"v91 current object past the table", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----", 36), 2); }); }},
    {"v91 current object negative", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----", 36), -1); }); }},
    {"v91 table larger than OBJI", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----SUMM----"), 3); }); }},
    {"v91 vertex count negative", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----OBJI----", 16 + 52 + 28), -1); }); }},
    {"v91 first polygon negative", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----OBJI----", 16 + 52 + 40), -1); }); }},
    {"v91 vertex run past VERT", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----OBJI----", 16 + 52 + 28), 6); }); }},
    {"v91 polygon count beyond the file", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----OBJI----", 16 + 52 + 36), 0x7FFFFFFF); }); }},
    {"v91 position not a number", [] { return V91With([](Bytes& b) { shared::StoreLEFloat(&b[At91(b, "----VERT----", 16 + 32 * 3 + 4)], std::nanf("")); }); }},
    {"v91 position infinite", [] { return V91With([](Bytes& b) { shared::StoreLEFloat(&b[At91(b, "----VERT----", 16 + 32 * 7 + 8)], -std::numeric_limits<float>::infinity()); }); }},
    {"v91 position above Fixed16", [] { return V91With([](Bytes& b) { shared::StoreLEFloat(&b[At91(b, "----VERT----", 16 + 32 * 4)], std::nextafter(32768.0f, 1e9f)); }); }},
    {"v91 position below Fixed16", [] { return V91With([](Bytes& b) { shared::StoreLEFloat(&b[At91(b, "----VERT----", 16 + 32 * 4 + 4)], std::nextafter(-32768.0f, -1e9f)); }); }},
    {"v91 index past the object", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----POLY----", 16 + 32 * 6 + 8), 8); }); }},
    {"v91 index below the object", [] { return V91With([](Bytes& b) { samples::PutLE32(b, At91(b, "----POLY----", 16 + 32 * 1), 0); }); }},
};

TEST(ReadModel, EveryUnusableFileFailsWithAnEmptyState) {
  for (const Corruption& c : kCorruptions) {
    ReadResult r = Read(c.file());
    EXPECT_EQ(r.status, shared::kFailure) << c.what;
    ExpectEmpty(r.model);
  }
}

TEST(ReadModel, TruncatedFilesFailUntilTheCurrentObjectIsWhole) {
  const Bytes v91 = samples::ImageV91(TwoObjects(), 0);
  // Every proper prefix of the v91 image fails, down to the one missing only its final byte.
  for (size_t size = 0; size < v91.size(); ++size) {
    ReadResult r = Read(Bytes(v91.begin(), v91.begin() + size));
    ASSERT_EQ(r.status, shared::kFailure) << size;
    ExpectEmpty(r.model);
  }
  // v81 sections are taken by position: the file must reach the end of the
  // current object's last triangle record.
  const Bytes v81 = samples::ImageV81(TwoObjects(), 0);
  // With object 0 current, the triangle's one polygon record ends 16 + 16 bytes past the start of
  // section 5. Every size from there to the full file reads, so nothing after that record is
  // needed.
  const size_t needed = samples::SectionV81(v81, 5) + 16 + 16;
  for (size_t size = 0; size < v81.size(); ++size) {
    ReadResult r = Read(Bytes(v81.begin(), v81.begin() + size));
    ASSERT_EQ(r.status, size >= needed ? shared::kSuccess : shared::kFailure) << size;
  }
}

TEST(ReadModel, AnEmptyCurrentObjectReadsAsNoMesh) {
  samples::Mesh empty{"none", {}, {}, {}};
  for (const Bytes& bytes : {samples::ImageV81({empty, samples::Triangle()}, 0),
                             samples::ImageV91({empty, samples::Triangle()}, 0)}) {
    ReadResult r = Read(bytes);
    ASSERT_EQ(r.status, shared::kSuccess);
    EXPECT_EQ(r.model.vertexCount(), 0);
    EXPECT_EQ(r.model.objectCount, 2);
  }
}

TEST(ReadModel, ReadsALargeObjectInBlocks) {
  samples::Mesh strip = samples::Strip(2100);  // more records than one block holds
  ReadResult v81 = Read(samples::ImageV81({samples::Triangle(), strip}, 1));
  ReadResult v91 = Read(samples::ImageV91({samples::Triangle(), strip}, 1));
  ASSERT_EQ(v81.status, shared::kSuccess);
  ASSERT_EQ(v91.status, shared::kSuccess);
  ASSERT_EQ(v91.model.vertexCount(), 4202);
  ASSERT_EQ(v91.model.polygonCount(), 4200);
  EXPECT_EQ(v91.model.polygons, v81.model.polygons);
  for (size_t i = 0; i < 4202; ++i) {
    const shared::MeshVertex& a = v81.model.vertices[i];
    const shared::MeshVertex& b = v91.model.vertices[i];
    // The v81 coordinates must equal the strip's positions exactly, and the v91 ones the v81 ones,
    // in every block.
    ASSERT_TRUE(a.x == strip.positions[3 * i] && a.y == strip.positions[3 * i + 1] &&
                a.z == strip.positions[3 * i + 2]) << i;
    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
  }
  EXPECT_EQ(v91.model.polygons.back(), (shared::MeshPolygon{4199, 4200, 4201, int32_t(0xC0010000u)}));
}

TEST(ReadModel, AnIndexOutsideTheObjectInALaterBlockFails) {
  // The last triangle of a strip longer than one block points at vertex 0 of
  // the file, the first object's.
  const std::vector<samples::Mesh> meshes{samples::Triangle(), samples::Strip(2100)};
  // The triangle's polygon is 0 and the strip's are 1 to 4200.
  const size_t last = 4200;  // the file's last triangle
  Bytes v81 = samples::ImageV81(meshes, 1);
  // +8 is the third index of a 16-byte v81 record; 0 lies below the strip's first vertex, 3.
  samples::PutBE32(v81, samples::SectionV81(v81, 5) + 16 + 16 * last + 8, 0);
  Bytes v91 = samples::ImageV91(meshes, 1);
  samples::PutLE32(v91, samples::SectionV91(v91, "----POLY----") + 16 + 32 * last + 8, 0);
  for (const Bytes& bytes : {v81, v91}) {
    ReadResult r = Read(bytes);
    EXPECT_EQ(r.status, shared::kFailure);
    ExpectEmpty(r.model);
  }
}

}  // namespace
