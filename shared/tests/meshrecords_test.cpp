/*
 * Tests the v81 record converters on records laid out the way a v81 file stores them. Vertices get
 * x, y and z swapped from big-endian words, while their last four bytes stay as stored. Polygons
 * get their file-wide indices made local to one object, and the converter returns false if any
 * index lies outside it. Each test repeats over every record code from Builds, and the last one
 * checks on random data that every code gives the same bits and the same verdict.
 */
#include "meshrecords.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model_samples.h"

namespace {

using shared::MeshPolygon;
using shared::MeshVertex;
using shared::detail::ConvertPolygonsV81;
using shared::detail::ConvertVerticesV81;
using shared::detail::IndexLocalizer;
using shared::detail::RecordCode;

// The builds this processor can run.
std::vector<RecordCode> Builds() {
  std::vector<RecordCode> builds{RecordCode::kBaseline};
  // The baseline always runs, and BestRecordCode is added only when it differs. On a processor
  // without a better code the list has one entry, and the cross-build comparison then checks
  // nothing.
  if (shared::detail::BestRecordCode() != RecordCode::kBaseline) builds.push_back(shared::detail::BestRecordCode());
  return builds;
}

// Records as a v81 file stores them: big-endian words.
template <typename T>
T StoredBigEndian(const uint32_t (&words)[4]) {
  uint8_t bytes[16];
  // StoreBE32 writes each word most significant byte first into 16 bytes, and memcpy copies them
  // unchanged into the record, so the record must be at most 16 bytes.
  for (int k = 0; k < 4; ++k) shared::StoreBE32(bytes + 4 * k, words[k]);
  T record;
  std::memcpy(static_cast<void*>(&record), bytes, sizeof record);
  return record;
}

TEST(V81Records, VerticesSwapXYZAndKeepTheRawBytes) {
  for (RecordCode code : Builds()) {
    MeshVertex v = StoredBigEndian<MeshVertex>({0x11223344u, 0xFFFEFDFCu, 0x00010000u, 0x01000000u});
    ConvertVerticesV81(&v, 1, code);
    // The raw word 0x01000000 is stored as bytes 01 00 00 00 and comes back as {1, 0, 0, 0}, while
    // 0x00010000 swaps to 65536.
    EXPECT_EQ(v, (MeshVertex{0x11223344, int32_t(0xFFFEFDFCu), 65536, {1, 0, 0, 0}}));
  }
}

TEST(V81Records, PolygonsBecomeLocalAndAnIndexOutsideTheObjectIsRefused) {
  const IndexLocalizer localize(3, 5);  // file indices 3 to 7 are the object's
  struct Case {
    uint32_t a, b, c;
    bool inside;
  };
  const Case cases[] = {{3, 4, 7, true}, {7, 3, 5, true}, {2, 4, 5, false}, {3, 8, 5, false},
                        {3, 4, 0x80000002u, false}, {0xFFFFFFFFu, 4, 5, false}};
  for (RecordCode code : Builds()) {
    for (const Case& c : cases) {
      MeshPolygon p = StoredBigEndian<MeshPolygon>({c.a, c.b, c.c, 0xC0010000u});
      EXPECT_EQ(ConvertPolygonsV81(&p, 1, localize, code), c.inside) << c.a << " " << c.b << " " << c.c;
      // Refused or not, every index is expected to have 3 subtracted, wrapping as uint32 so that 2
      // becomes -1, and the fourth word is expected to be kept.
      EXPECT_EQ(p, (MeshPolygon{int32_t(c.a - 3), int32_t(c.b - 3), int32_t(c.c - 3), int32_t(0xC0010000u)}));
    }
  }
}

TEST(V81Records, EveryBuildGivesTheSameBits) {
  std::mt19937 engine(81);
  auto random = [&] { return static_cast<uint32_t>(engine()); };
  std::vector<MeshVertex> vertices(1001);
  std::vector<MeshPolygon> polygons(1001);
  for (auto& v : vertices) v = StoredBigEndian<MeshVertex>({random(), random(), random(), random()});
  // Indices drawn below 900, against a window from 100 to 799, give a batch that mixes inside and
  // outside indices, so the refusal path is compared across builds too.
  for (auto& p : polygons) p = StoredBigEndian<MeshPolygon>({random() % 900, random() % 900, random() % 900, random()});
  const IndexLocalizer localize(100, 700);
  std::vector<std::vector<MeshVertex>> convertedVertices;
  std::vector<std::vector<MeshPolygon>> convertedPolygons;
  std::vector<bool> inside;
  for (RecordCode code : Builds()) {
    // Each build converts its own copy, so the random originals stay intact for the next build.
    convertedVertices.push_back(vertices);
    ConvertVerticesV81(convertedVertices.back().data(), vertices.size(), code);
    convertedPolygons.push_back(polygons);
    inside.push_back(ConvertPolygonsV81(convertedPolygons.back().data(), polygons.size(), localize, code));
  }
  for (size_t b = 1; b < convertedVertices.size(); ++b) {
    EXPECT_EQ(convertedVertices[b], convertedVertices[0]);
    EXPECT_EQ(convertedPolygons[b], convertedPolygons[0]);
    EXPECT_EQ(inside[b], inside[0]);
  }
  EXPECT_FALSE(inside[0]);  // indices 0 to 99 and 800 to 899 are not the object's
}

}  // namespace
