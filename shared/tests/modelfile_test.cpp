/*
 * Tests the model file helpers: byte swaps, the Fixed16 conversions and their range checks, and
 * the v81 and v91 image builders. The builders' output is compared byte for byte with layouts that
 * Expect assembles independently. Multi-object files are checked for their per-object runs and
 * global polygon indices. The field-by-field v91 writer is driven through FailingSink, which
 * refuses after a set number of calls, to show that it stops at the first refusal and that what it
 * handed over is a prefix of the built image. Section offsets are found with the walkers from
 * model_samples.h.
 */
#include "shared/modelfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model_samples.h"

namespace {

using samples::Bytes;
using samples::kOne;

// Builds the expected bytes of a file independently of the writers.
struct Expect {
  Bytes bytes;
  Expect& BE(uint32_t v, int size) {
    // Writes the low `size` bytes of v, most significant first, so BE(0x1234, 2) appends 0x12 then
    // 0x34 and any higher bits are dropped.
    for (int k = size - 1; k >= 0; --k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
    return *this;
  }
  Expect& LE(uint32_t v) {
    // Always writes four bytes, least significant first; F reuses it for a float's bit pattern.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
    return *this;
  }
  Expect& F(float v) { return LE(std::bit_cast<uint32_t>(v)); }
  Expect& Text(std::string_view text, size_t size) {
    // Pads with zeros up to size and cuts longer text, which matches the fixed-width name and tag
    // fields.
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < text.size() ? uint8_t(text[i]) : 0);
    return *this;
  }
  Expect& Fill(uint8_t byte, size_t size) {
    bytes.insert(bytes.end(), size, byte);
    return *this;
  }
};

TEST(ByteOrder, SwapsReverseTheBytesAndUndoThemselves) {
  EXPECT_EQ(shared::SwapLong(0x11223344u), 0x44332211u);
  EXPECT_EQ(shared::SwapShort(uint16_t{0x1A2B}), 0x2B1A);
  EXPECT_EQ(shared::SwapLong(shared::SwapLong(0x80FF0102u)), 0x80FF0102u);
  EXPECT_EQ(shared::SwapShort(shared::SwapShort(uint16_t{0xFF01})), 0xFF01);
}

TEST(Fixed16, ConvertsByTruncationTowardZero) {
  struct Case { float in; shared::Fixed16 out; };
  // Worked cases: 1.5 × 65536 = 98304; 0.99999 × 65536 ≈ 65535.3 truncates to 65535; -0.5000076 ×
  // 65536 ≈ -32768.5 truncates toward zero to -32768; and 32767.998046875 = 32768 − 1/512 gives
  // 2^31 − 128 = 2147483520, from the largest float below 32768.
  for (Case c : {Case{1.5f, 98304}, {-1.5f, -98304}, {0.00001f, 0}, {-0.00001f, 0},
                 {-0.5000076f, -32768}, {0.99999f, 65535}, {-32768.0f, INT32_MIN},
                 {32767.998046875f, 2147483520}}) {
    EXPECT_TRUE(shared::FitsFixed16(c.in)) << c.in;
    EXPECT_EQ(shared::FloatToFixed16(c.in), c.out) << c.in;
  }
  EXPECT_EQ(shared::Fixed16ToFloat(98304), 1.5f);
  EXPECT_EQ(shared::Fixed16ToFloat(-1), -0.0000152587890625f);
  EXPECT_EQ(shared::Fixed16ToFloat(INT32_MAX), 32768.0f);  // rounded once to single precision
  // 16777217 / 65536 = 256 + 2^-16, which lies exactly halfway between 256 and the next float up
  // (2^-15 away), so round-to-nearest-even gives 256.
  EXPECT_EQ(shared::Fixed16ToFloat(16777217), 256.0f);
}

TEST(Fixed16, ValuesOutsideTheRangeDoNotFit) {
  const float inf = std::numeric_limits<float>::infinity();
  // 32768.0f is the first value past the top, since 32768 × 65536 = 2^31 does not fit in int32.
  for (float f : {32768.0f, -32768.01f, inf, -inf, std::nanf(""), 1e30f}) {
    EXPECT_FALSE(shared::FitsFixed16(f)) << f;
  }
  // The conversion itself stays defined: the low 32 bits, or 0 where there are none.
  EXPECT_EQ(shared::FloatToFixed16(32768.0f), INT32_MIN);
  // 65537 × 65536 = 2^32 + 65536, whose low 32 bits are 65536.
  EXPECT_EQ(shared::FloatToFixed16(65537.0f), 65536);
  EXPECT_EQ(shared::FloatToFixed16(std::nanf("")), 0);
  EXPECT_EQ(shared::FloatToFixed16(inf), 0);
}

// What the reader takes of a v91 position: the range and its top end, which
// is what the largest Fixed16 values round onto as floats.
TEST(Fixed16, V91PositionsReadFromTheRangeAndItsRoundedTop) {
  // 32768.0f is read and saturated to INT32_MAX. One float step beyond either end, the infinities
  // and NaN are all refused and leave out at 7 unchanged.
  struct Case { float in; bool read; shared::Fixed16 out; };
  const float inf = std::numeric_limits<float>::infinity();
  for (Case c : {Case{1.5f, true, 98304}, {-0.5000076f, true, -32768}, {-32768.0f, true, INT32_MIN},
                 {32767.998046875f, true, 2147483520}, {32768.0f, true, INT32_MAX},
                 {std::nextafter(32768.0f, inf), false, 7}, {std::nextafter(-32768.0f, -inf), false, 7},
                 {inf, false, 7}, {-inf, false, 7}, {std::nanf(""), false, 7}}) {
    shared::Fixed16 out = 7;
    EXPECT_EQ(shared::V91PositionToFixed16(c.in, out), c.read) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
  // Every Fixed16 comes back from its float, the largest saturated.
  for (shared::Fixed16 v : {INT32_MAX, INT32_MAX - 63, INT32_MAX - 64, INT32_MIN, INT32_MIN + 1, 0, -1}) {
    shared::Fixed16 out = 0;
    ASSERT_TRUE(shared::V91PositionToFixed16(shared::Fixed16ToFloat(v), out)) << v;
    // Floats near ±32768 are 1/512 apart, which is 128 Fixed16 units, so the tolerance of 128 is
    // one float step of rounding.
    EXPECT_LE(std::abs(int64_t{out} - v), 128) << v;
  }
}

// Builds the 904-byte v81 header: the magic text, the low 16 bits of the vertex and polygon
// counts, the object count and a zero current object. The full 32-bit counts sit at 0x188 and
// 0x18C, surrounded by fixed filler bytes.
Bytes ExpectedHeaderV81(uint32_t v, uint32_t f, uint16_t objects) {
  Expect e;
  e.Text("KVX v81", 7).Fill(0x1A, 1).BE(v & 0xFFFF, 2).BE(f & 0xFFFF, 2).BE(objects, 2).BE(0, 2);
  e.Fill(0, 0x3A - 0x10).BE(0x00010000, 4).Fill(0, 0x75 - 0x3E);
  for (int j = 0; j < 4; ++j) e.BE(7, 2).Fill(0, 1).BE(0x00100010, 4).Fill(0, 57);
  e.Fill(0, 0x188 - 0x175).BE(v, 4).BE(f, 4).Fill(0xFF, 904 - 0x190);
  return e.bytes;
}

TEST(CanonicalFileV81, OneTriangleHasEveryFieldInPlace) {
  samples::Mesh mesh = samples::Triangle("Stelvik");
  // Uneven values, negatives and -1 check that each position word is written exactly as given.
  mesh.positions = {-13631488, 10747904, 0, kOne, -1, 7, 0, kOne, 436906};
  Bytes image = shared::MakeModelImageV81(mesh.V81());

  Expect e;
  e.bytes = ExpectedHeaderV81(3, 1, 1);
  ASSERT_EQ(e.bytes.size(), 904u);
  // Each v81 section is a 4-byte big-endian length, a 12-byte tag and a body of that length. The
  // trailing comments give each section's offset in terms of F polygons and V vertices, which here
  // are 1 and 3.
  e.BE(12, 4).Text("----LCAX----", 12).Fill(0, 12);                       // 904
  e.BE(42, 4).Text("----OBJI----", 12).BE(1, 2).BE(0, 2).Text("Stelvik", 16)  // 932
      .BE(9, 2).BE(3, 4).BE(0, 4).BE(1, 4).BE(0, 4).BE(0, 2).Fill(0xFF, 2);
  e.BE(16, 4).Text("----PATR----", 12).Text("atrno", 16);                   // 990
  e.BE(8, 4).Text("----OBJW----", 12).BE(0, 4).Fill(0xFF, 4);                // 1022
  // VERT's length of 64 covers the three 16-byte records plus the 16 bytes written after them.
  e.BE(64, 4).Text("----VERT----", 12);                                      // 1042 + 4F
  for (int i = 0; i < 9; i += 3) {
    e.BE(mesh.positions[i], 4).BE(mesh.positions[i + 1], 4).BE(mesh.positions[i + 2], 4);
    e.BE(0x01000000, 4);
  }
  e.Fill(0, 12).Fill(0xFF, 4);
  e.BE(24, 4).Text("----POLY----", 12);                                      // 1074 + 4F + 16V
  e.BE(0, 4).BE(1, 4).BE(2, 4).BE(0xE001, 2).BE(0, 2).Fill(0xFF, 2).Fill(0, 6);

  // The size follows 1058 + 40 per object + 16 per vertex + 20 per polygon: 1058 + 40 + 48 + 20 =
  // 1166.
  ASSERT_EQ(image.size(), 1166u);
  EXPECT_EQ(image, e.bytes);
  EXPECT_EQ(samples::SectionV81(image, 1), 932u);
  EXPECT_EQ(samples::SectionV81(image, 2), 990u);
  EXPECT_EQ(samples::SectionV81(image, 3), 1022u);
  EXPECT_EQ(samples::SectionV81(image, 4), 1042u + 4);
  EXPECT_EQ(samples::SectionV81(image, 5), 1074u + 4 + 48);
  // Bytes 8 to 15 hold vertex count 3, polygon count 1, object count 1 and current object 0, each
  // as a big-endian 16-bit word.
  EXPECT_EQ(Bytes(image.begin() + 8, image.begin() + 16), (Bytes{0, 3, 0, 1, 0, 1, 0, 0}));
}

TEST(CanonicalFileV81, CountsBeyond16BitsKeepTheirOwnHeaderFields) {
  samples::Mesh mesh = samples::Strip(32768);  // V = 65538, F = 65536
  Bytes image = shared::MakeModelImageV81(mesh.V81());
  ASSERT_EQ(image.size(), shared::v81::FileSize(65538, 65536));
  EXPECT_EQ(samples::BE16(image, 0x008), 2);  // low 16 bits of V
  EXPECT_EQ(samples::BE16(image, 0x00A), 0);  // low 16 bits of F, not spilled into V
  EXPECT_EQ(samples::BE16(image, 0x00C), 1);
  EXPECT_EQ(samples::BE32(image, 0x188), 65538u);
  EXPECT_EQ(samples::BE32(image, 0x18C), 65536u);
  // The first object's record, 16 bytes into OBJI, keeps the full counts at its bytes 22 and 30.
  EXPECT_EQ(samples::BE32(image, 932 + 16 + 22), 65538u);
  EXPECT_EQ(samples::BE32(image, 932 + 16 + 30), 65536u);
  // OBJW counts the triangles in order.
  EXPECT_EQ(samples::BE32(image, 1022 + 16 + 4 * 65535), 65535u);
}

TEST(CanonicalFileV91, OneTriangleHasEveryFieldInPlace) {
  samples::Mesh mesh = samples::Triangle("Kubbel");
  Bytes image = shared::MakeModelImageV91(std::vector{mesh.V91()}, 0);

  Expect e;
  e.Text("KVX v91", 8);
  // Each v91 section is a little-endian length, a 12-byte tag and a body ending in a -1 word that
  // the length includes: 28 text bytes + 4 = 32.
  e.LE(32).Text("----TEXT----", 12).Text("Created by Brimlow Ver.2.5.", 28).LE(-1);
  e.LE(160).Text("----DISP----", 12);
  // DISP's 160 bytes are four groups of zeros, 44 bytes then 32 each, each closed by 1.0f, plus
  // the final -1: 48 + 3 × 36 + 4 = 160.
  for (int group = 0; group < 4; ++group) e.Fill(0, group == 0 ? 44 : 32).F(1.0f);
  e.LE(-1);
  e.LE(36).Text("----SUMM----", 12);
  // Object count, polygon count and vertex count come first, and the current object sits at byte
  // 20, where the multi-object test reads them.
  for (int32_t v : {1, 1, 3, 1, 1, 0, 0, 0, -1}) e.LE(v);
  e.LE(20).Text("----PATR----", 12).Text("atrno", 16).LE(-1);
  e.LE(36).Text("----VATR----", 12).Text("atrno", 32).LE(-1);
  e.LE(56).Text("----OBJI----", 12).LE(1).LE(0).Text("Kubbel", 16);
  for (int32_t v : {9, 3, 0, 1, 0, 0, 0, -1}) e.LE(v);
  e.LE(100).Text("----VERT----", 12);
  const float xyz[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Each 32-byte vertex record holds the position, this flat triangle's normal (0, 0, 1), then the
  // words 0 and 1.
  for (auto& p : xyz) e.F(p[0]).F(p[1]).F(p[2]).F(0).F(0).F(1).LE(0).LE(1);
  e.LE(-1);
  // (1,0,0) x (-1,1,0): the y component is 0 * -1 - 1 * 0, a negative zero.
  e.LE(36).Text("----POLY----", 12).LE(0).LE(1).LE(2).F(0).F(-0.0f).F(1).LE(0).LE(0xE001).LE(-1);

  ASSERT_EQ(image.size(), 612u);
  EXPECT_EQ(image, e.bytes);
  // The offsets add up: 8 + 48 + 176 = 232 for SUMM; then 52, 36, 52 and 72 more give 444 for
  // VERT; and 444 + 16 + 100 = 560 for POLY.
  EXPECT_EQ(samples::SectionV91(image, "----SUMM----"), 232u);
  EXPECT_EQ(samples::SectionV91(image, "----VERT----"), 444u);
  EXPECT_EQ(samples::SectionV91(image, "----POLY----"), 560u);
  EXPECT_EQ(shared::v91::FileSize(3, 1), 612u);
}

TEST(ModelFiles, SeveralObjectsGetTheirRunsAndGlobalIndices) {
  std::vector<samples::Mesh> meshes = {samples::Triangle("a"), samples::Pyramid("b")};
  // The triangle takes vertices 0 to 2 and polygon 0, so the pyramid, which is current object 1,
  // starts at vertex 3 and polygon 1. The totals are 8 vertices and 7 polygons.
  Bytes v81 = samples::ImageV81(meshes, 1);
  EXPECT_EQ(samples::BE16(v81, 0x008), 8);
  EXPECT_EQ(samples::BE16(v81, 0x00A), 7);
  EXPECT_EQ(samples::BE16(v81, 0x00C), 2);
  EXPECT_EQ(samples::BE16(v81, 0x00E), 1);
  const size_t table = samples::SectionV81(v81, 1) + 16;
  // OBJI's body is 2 bytes plus 40 per object: 42 for one object and 82 for two, closed by 0xFFFF.
  EXPECT_EQ(samples::BE32(v81, table - 16), 82u);
  EXPECT_EQ(samples::Text(v81, table + 40 + 4, 16), std::string("b") + std::string(15, '\0'));
  EXPECT_EQ(samples::BE32(v81, table + 40 + 22), 5u);  // vertexCount
  EXPECT_EQ(samples::BE32(v81, table + 40 + 26), 3u);  // firstVertex
  EXPECT_EQ(samples::BE32(v81, table + 40 + 30), 6u);  // polygonCount
  EXPECT_EQ(samples::BE32(v81, table + 40 + 34), 1u);  // firstPolygon
  EXPECT_EQ(samples::BE16(v81, table + 80), 0xFFFF);
  const size_t poly = samples::SectionV81(v81, 5) + 16;
  // POLY records are 16 bytes, so the second record is the pyramid's first triangle, with its
  // local (0, 1, 2) offset by firstVertex 3.
  EXPECT_EQ(samples::BE32(v81, poly + 16), 3u);  // the pyramid's (0, 1, 2) made global
  EXPECT_EQ(samples::BE32(v81, poly + 20), 4u);
  EXPECT_EQ(samples::BE32(v81, poly + 24), 5u);
  // 1058 + 80 + 128 + 140, by the same formula as the one-triangle file.
  EXPECT_EQ(v81.size(), 1058 + 40 * 2 + 16 * 8 + 20 * 7u);

  Bytes v91 = samples::ImageV91(meshes, 1);
  const size_t summary = samples::SectionV91(v91, "----SUMM----") + 16;
  EXPECT_EQ(samples::LE32(v91, summary), 2u);
  EXPECT_EQ(samples::LE32(v91, summary + 4), 7u);
  EXPECT_EQ(samples::LE32(v91, summary + 8), 8u);
  EXPECT_EQ(samples::LE32(v91, summary + 20), 1u);
  const size_t records = samples::SectionV91(v91, "----OBJI----") + 16;
  // v91 OBJI holds 52 bytes per object plus the closing -1 word.
  EXPECT_EQ(samples::LE32(v91, records - 16), 52 * 2 + 4u);
  EXPECT_EQ(samples::LE32(v91, records + 52 + 28), 5u);
  EXPECT_EQ(samples::LE32(v91, records + 52 + 32), 3u);
  EXPECT_EQ(samples::LE32(v91, records + 52 + 36), 6u);
  EXPECT_EQ(samples::LE32(v91, records + 52 + 40), 1u);
  const size_t polygons = samples::SectionV91(v91, "----POLY----") + 16;
  // v91 polygon records are 32 bytes each, with the indices first and the flags at byte 28.
  EXPECT_EQ(samples::LE32(v91, polygons + 32), 3u);
  EXPECT_EQ(samples::LE32(v91, polygons + 32 + 28), 0xC001u);
}

// Accepts a given number of fields, then refuses every one.
class FailingSink : public shared::FieldSink {
 public:
  // calls counts every Put, refused ones included, which shows whether the writer offered anything
  // after a refusal.
  explicit FailingSink(int accepted) : accepted_(accepted) {}
  bool Put(const void* bytes, size_t size) override {
    ++calls;
    if (calls > accepted_) return false;
    auto* p = static_cast<const uint8_t*>(bytes);
    taken.insert(taken.end(), p, p + size);
    return true;
  }
  int calls = 0;
  Bytes taken;

 private:
  int accepted_;
};

TEST(CanonicalFileV91, FieldByFieldWriterStopsAtTheFirstRefusedField) {
  samples::Mesh mesh = samples::Triangle();
  std::vector objects{mesh.V91()};
  const Bytes whole = shared::MakeModelImageV91(objects, 0);

  FailingSink all(1000);
  ASSERT_EQ(shared::WriteModelFileV91(all, objects, 0), shared::kSuccess);
  ASSERT_EQ(all.taken, whole);
  // Each run accepts one call more than the last, so every call in turn becomes the first one
  // refused.
  for (int accepted = 0; accepted < all.calls; ++accepted) {
    FailingSink sink(accepted);
    EXPECT_EQ(shared::WriteModelFileV91(sink, objects, 0), shared::kFailure);
    EXPECT_EQ(sink.calls, accepted + 1) << "nothing offered after the refused field";
    EXPECT_EQ(sink.taken, Bytes(whole.begin(), whole.begin() + sink.taken.size()));
  }
}

TEST(CanonicalFileV91, ALargeFileGoesOutInAFewLargePieces) {
  // FileSize(80002, 80000) is 444 + (16 + 32 × 80002 + 4) + (16 + 32 × 80000 + 4) = 5120548 bytes,
  // which takes five pieces of 2^20.
  samples::Mesh mesh = samples::Strip(40000);  // 80002 vertices, 80000 triangles: over 5 MB
  std::vector objects{mesh.V91()};
  const Bytes whole = shared::MakeModelImageV91(objects, 0);
  ASSERT_EQ(whole.size(), shared::v91::FileSize(80002, 80000));

  FailingSink all(1000);
  ASSERT_EQ(shared::WriteModelFileV91(all, objects, 0), shared::kSuccess);
  EXPECT_EQ(all.taken, whole);
  const size_t piece = size_t{1} << 20;
  // The writer is expected to gather fields into pieces of up to one mebibyte, so the call count
  // is the size divided by 2^20, rounded up.
  EXPECT_EQ(all.calls, static_cast<int>((whole.size() + piece - 1) / piece));

  // A refused piece ends the file there: the two pieces before it, each
  // short of a full mebibyte by less than a field, stay taken.
  FailingSink two(2);
  EXPECT_EQ(shared::WriteModelFileV91(two, objects, 0), shared::kFailure);
  EXPECT_EQ(two.calls, 3);
  // The 2 × 160 margin lets each accepted piece fall short of 2^20 by up to 160 bytes.
  EXPECT_GT(two.taken.size(), 2 * piece - 2 * 160);
  EXPECT_EQ(two.taken, Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(two.taken.size())));
}

TEST(CanonicalFileV91, WritesThroughAFileAtItsPosition) {
  samples::Mesh mesh = samples::Pyramid("Kubbel");
  samples::ModelFile file({});
  // The file starts empty and must end up holding exactly the built image of the pyramid, with 5
  // vertices and 6 polygons.
  platform::File out = file.Open(platform::kOpenReadWrite);
  ASSERT_EQ(shared::WriteModelFileV91(out, mesh.V91()), shared::kSuccess);
  out.Close();
  EXPECT_EQ(file.Contents(), shared::MakeModelImageV91(std::vector{mesh.V91()}, 0));
  EXPECT_EQ(file.Contents().size(), shared::v91::FileSize(5, 6));

  platform::File readOnly = file.Open(platform::kOpenRead);
  // A read-only handle makes the write fail, and the writer must report that as kFailure.
  EXPECT_EQ(shared::WriteModelFileV91(readOnly, mesh.V91()), shared::kFailure);
}

}  // namespace
