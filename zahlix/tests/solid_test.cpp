#include "zahlix/solid.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "cog_fixture.h"
#include "modeler_folder.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "shared/modelfile.h"
#include "shared/modelreader.h"
#include "testing/file_size_limit.h"
#include "testing/temp_dir.h"

namespace zahlix {
namespace {

using test::BuildCog;
using test::WithHole;

struct Triangle {
  int32_t a, b, c;
  friend bool operator==(const Triangle&, const Triangle&) = default;
};

Triangle TriangleAt(const ExtrudedMesh& mesh, int32_t i) {
  const auto k = static_cast<size_t>(3 * i);
  return {mesh.triangles[k], mesh.triangles[k + 1], mesh.triangles[k + 2]};
}

struct Vertex {
  int32_t x, y, z;
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

Vertex VertexAt(const ExtrudedMesh& mesh, int32_t i) {
  const auto k = static_cast<size_t>(3 * i);
  return {mesh.vertices[k], mesh.vertices[k + 1], mesh.vertices[k + 2]};
}

ExtrudedMesh Extrude(const CogSettings& settings, int32_t p = 50) {
  ExtrudedMesh mesh;
  ExtrudeMesh(BuildCog(settings, p), settings, mesh);
  return mesh;
}

std::string Describe(const CogSettings& s) {
  return "n " + std::to_string(s.n) + " t " + std::to_string(s.t) + " h " + std::to_string(s.h) +
         (s.hole ? " hole" : "") + " z " + std::to_string(s.z) + " d " + std::to_string(s.d);
}

// The settings the solid tests run through: the defaults, the slider
// extremes and odd tooth counts, with and without a hole.
std::vector<CogSettings> SolidCases() {
  std::vector<CogSettings> cases;
  for (const CogSettings& s :
       {CogSettings{}, CogSettings{.n = 2, .z = 1, .d = 1}, CogSettings{.n = 3, .t = 100, .z = 3, .d = 1},
        CogSettings{.n = 64, .t = 0, .h = 1, .z = 32, .d = 32},
        CogSettings{.n = 5, .h = 100, .z = 2, .d = 7}}) {
    cases.push_back(s);
    cases.push_back(WithHole(s));
  }
  return cases;
}

TEST(Extrusion, SolidIsClosedAndConsistentlyWound) {
  for (const CogSettings& settings : SolidCases()) {
    for (int32_t p : {50, 1}) {
      SCOPED_TRACE(Describe(settings) + " p " + std::to_string(p));
      const CogOutline cog = BuildCog(settings, p);
      ExtrudedMesh mesh;
      ExtrudeMesh(cog, settings, mesh);
      const MeshCounts counts = CountVerticesFaces(cog, settings);
      ASSERT_EQ(mesh.ExtrudedVertexCount, counts.vertices);
      ASSERT_EQ(mesh.ExtrudedTriangleCount, counts.faces);
      ASSERT_EQ(mesh.vertices.size(), 3 * static_cast<size_t>(counts.vertices));
      ASSERT_EQ(mesh.triangles.size(), 3 * static_cast<size_t>(counts.faces));

      // Every directed edge once, and its reverse once: each edge is shared
      // by exactly two triangles that wind the same way round the solid.
      std::map<std::pair<int32_t, int32_t>, int> directed;
      std::set<int32_t> used;
      for (int32_t i = 0; i < mesh.ExtrudedTriangleCount; ++i) {
        const Triangle t = TriangleAt(mesh, i);
        for (auto [from, to] : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}}) {
          ASSERT_TRUE(from >= 0 && from < mesh.ExtrudedVertexCount) << i;
          ASSERT_NE(from, to) << i;
          ++directed[{from, to}];
          used.insert(from);
        }
      }
      int unmatched = 0;
      for (const auto& [edge, count] : directed) {
        if (count != 1 || directed.count({edge.second, edge.first}) != 1) ++unmatched;
      }
      EXPECT_EQ(unmatched, 0);
      EXPECT_EQ(used.size(), static_cast<size_t>(mesh.ExtrudedVertexCount));
    }
  }
}

TEST(Extrusion, LevelsStepDownFromTheFrontToZero) {
  const ExtrudedMesh mesh = Extrude({});
  for (int32_t j = 0; j < 129; ++j) EXPECT_EQ(VertexAt(mesh, j).z, 10485760) << j;
  for (int32_t s = 0; s < 16; ++s) {
    for (int32_t j = 0; j < 128; ++j)
      ASSERT_EQ(VertexAt(mesh, 129 + 128 * s + j).z, (15 - s) * 655360) << s << " " << j;
  }
  // The ring repeats the outline's points; the centres are the front cap's
  // last point and the very last vertex.
  EXPECT_EQ(VertexAt(mesh, 129 + 128 * 5 + 1), (Vertex{20971520, -327680, 10 * 655360}));
  EXPECT_EQ(VertexAt(mesh, 128), (Vertex{0, 0, 10485760}));
  EXPECT_EQ(VertexAt(mesh, 2177), (Vertex{0, 0, 0}));

  // Levels truncate toward zero.
  const ExtrudedMesh thin = Extrude({.z = 3, .d = 1});
  EXPECT_EQ(VertexAt(thin, 0).z, 655360);
  EXPECT_EQ(VertexAt(thin, 129).z, 436906);
  EXPECT_EQ(VertexAt(thin, 129 + 128).z, 218453);
  EXPECT_EQ(VertexAt(thin, 129 + 256).z, 0);

  // Depth 0: the flat outline, whatever z and the hole.
  for (const CogSettings& flat : {CogSettings{.z = 32, .d = 0}, WithHole({.z = 1, .d = 0})}) {
    const CogOutline cog = BuildCog(flat);
    const ExtrudedMesh outline = Extrude(flat);
    ASSERT_EQ(outline.ExtrudedVertexCount, cog.dots.Count());
    ASSERT_EQ(outline.ExtrudedTriangleCount, cog.triangles.Count());
    for (int32_t i = 0; i < cog.dots.Count(); ++i) {
      const outline::Point p = cog.dots.GetDot(i);
      EXPECT_EQ(VertexAt(outline, i), (Vertex{p.x, p.y, 0}));
    }
    for (int32_t i = 0; i < cog.triangles.Count(); ++i) {
      const outline::TriangleNode t = cog.triangles.GetTriangle(i);
      EXPECT_EQ(TriangleAt(outline, i), (Triangle{t.a, t.b, t.c}));
    }
  }
}

TEST(Extrusion, RingOrderAndWalls) {
  // Without a hole the front cap has 129 points and a ring 128: the first
  // walls join the front cap (base 0) to the first ring (base 129).
  const ExtrudedMesh plain = Extrude({});
  EXPECT_EQ(TriangleAt(plain, 128), (Triangle{129, 0, 1}));
  EXPECT_EQ(TriangleAt(plain, 129), (Triangle{1, 130, 129}));
  EXPECT_EQ(TriangleAt(plain, 382), (Triangle{256, 127, 0}));  // the last rim point closes on 0
  EXPECT_EQ(TriangleAt(plain, 383), (Triangle{0, 129, 256}));
  EXPECT_EQ(TriangleAt(plain, 384), (Triangle{257, 129, 130}));  // level 1
  // The back cap: the front cap reversed on the last ring (base 2049); the
  // fan meets at the back centre, the last vertex.
  EXPECT_EQ(TriangleAt(plain, 4224), (Triangle{2049, 2050, 2051}));
  EXPECT_EQ(TriangleAt(plain, 4288), (Triangle{2177, 2049, 2052}));
  EXPECT_EQ(TriangleAt(plain, 4351), (Triangle{2177, 2176, 2049}));

  // With a hole every ring holds all 192 points; the hole's walls wind the
  // other way round and close on point 128.
  const ExtrudedMesh ring = Extrude(WithHole());
  EXPECT_EQ(TriangleAt(ring, 192), (Triangle{192, 0, 1}));
  EXPECT_EQ(TriangleAt(ring, 446), (Triangle{319, 127, 0}));
  EXPECT_EQ(TriangleAt(ring, 447), (Triangle{0, 192, 319}));
  EXPECT_EQ(TriangleAt(ring, 448), (Triangle{129, 128, 320}));
  EXPECT_EQ(TriangleAt(ring, 449), (Triangle{320, 321, 129}));
  EXPECT_EQ(TriangleAt(ring, 574), (Triangle{128, 191, 383}));
  EXPECT_EQ(TriangleAt(ring, 575), (Triangle{383, 320, 128}));
  EXPECT_EQ(TriangleAt(ring, 6336), (Triangle{3072 + 0, 3072 + 1, 3072 + 2}));
  EXPECT_EQ(ring.ExtrudedVertexCount, 3264);
}

TEST(EdgeFlags, DefaultWheel) {
  const int32_t faces = 4352;
  for (int32_t i = 0; i < faces; ++i) {
    uint16_t expected = 0xC001;
    if (i < 64) expected = i % 2 == 0 ? 0xC001 : 0x4001;
    else if (i < 128) expected = i % 2 == 0 ? 0x0001 : 0x8001;
    else if (i >= 4288) expected = i % 2 == 0 ? 0x0001 : 0x4001;
    else if (i >= 4224) expected = i % 2 == 0 ? 0xC001 : 0x8001;
    ASSERT_EQ(EdgeFlagsOf(i, faces, 32, false), expected) << i;
  }
}

TEST(EdgeFlags, WheelWithHole) {
  const int32_t faces = 6528;
  for (int32_t i = 0; i < faces; ++i) {
    uint16_t expected = 0xC001;
    if (i < 64) expected = i % 2 == 0 ? 0xC001 : 0x4001;
    else if (i < 192) expected = i % 4 == 0 ? 0x0001 : 0x8001;
    else if (i >= 6400) expected = i % 4 == 0 ? 0x0001 : 0x4001;
    else if (i >= 6336) expected = i % 2 == 0 ? 0xC001 : 0x8001;
    ASSERT_EQ(EdgeFlagsOf(i, faces, 32, true), expected) << i;
  }
  // An odd tooth count counts the ring's fours from its start.
  for (int32_t i = 6; i < 18; ++i)
    EXPECT_EQ(EdgeFlagsOf(i, 12 * 3 * 2, 3, true), (i - 6) % 4 == 0 ? 0x0001 : 0x8001) << i;
}

// The drawn edges are the outlines of the wheel and the hole on the caps,
// and on the walls the edges between levels and along the rings, never a
// diagonal.
TEST(EdgeFlags, DrawTheOutlinesAndTheRingsOnly) {
  for (const CogSettings& settings : SolidCases()) {
    SCOPED_TRACE(Describe(settings));
    const CogOutline cog = BuildCog(settings);
    ExtrudedMesh mesh;
    ExtrudeMesh(cog, settings, mesh);
    const int32_t g = cog.dots.Count();
    const int32_t g2 = cog.triangles.Count();
    const int32_t faces = mesh.ExtrudedTriangleCount;

    // The cap's outline: the edges that only one outline triangle holds.
    std::map<std::pair<int32_t, int32_t>, int> uses;
    for (const outline::TriangleNode& t : cog.triangles.Nodes()) {
      for (auto [u, v] : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}})
        ++uses[{std::min(u, v), std::max(u, v)}];
    }
    auto onOutline = [&](int32_t u, int32_t v) { return uses[{std::min(u, v), std::max(u, v)}] == 1; };
    const int32_t ring = settings.hole ? g : g - 1;

    for (int32_t i = 0; i < faces; ++i) {
      const Triangle t = TriangleAt(mesh, i);
      const uint16_t flags = EdgeFlagsOf(i, faces, settings.n, settings.hole);
      ASSERT_EQ(flags & 0x1FFF, 1) << i;
      const bool ab = flags & shared::kEdgeAB, bc = flags & shared::kEdgeBC, ca = flags & shared::kEdgeCA;
      if (i < g2 || i >= faces - g2) {
        // Back-cap vertices map back to the outline by their ring position.
        const int32_t base = i < g2 ? 0 : mesh.ExtrudedVertexCount - ring - (settings.hole ? 0 : 1);
        auto point = [&](int32_t v) { return v - base; };
        EXPECT_EQ(ab, onOutline(point(t.a), point(t.b))) << i;
        EXPECT_EQ(bc, onOutline(point(t.b), point(t.c))) << i;
        EXPECT_EQ(ca, onOutline(point(t.c), point(t.a))) << i;
      } else {
        EXPECT_TRUE(ab && bc && !ca) << i;
      }
    }
  }
}

class ModelImage : public ::testing::Test {
 protected:
  // Writes the image as a file and reads it back with the model reader.
  shared::ModelState ReadBack(const std::vector<uint8_t>& image) {
    const std::string path = dir / "wheel.kvx";
    TempDir::Write(path, std::string(image.begin(), image.end()));
    platform::File file;
    EXPECT_TRUE(file.OpenExisting(path, platform::kOpenRead));
    shared::ModelState model;
    EXPECT_EQ(shared::ReadModel(file, model), shared::kSuccess);
    return model;
  }

  TempDir dir;
};

TEST_F(ModelImage, ReadsBackAsTheObjectZahlixWithYUp) {
  for (const CogSettings& settings :
       {CogSettings{}, WithHole(), CogSettings{.d = 0}, WithHole({.n = 3, .z = 1, .d = 32})}) {
    SCOPED_TRACE(Describe(settings));
    const ExtrudedMesh mesh = Extrude(settings);
    const std::vector<uint8_t> image = MakeModelImage(mesh, settings);
    const int32_t vertices = mesh.ExtrudedVertexCount;
    const int32_t faces = mesh.ExtrudedTriangleCount;
    ASSERT_EQ(image.size(), shared::v81::FileSize(vertices, faces));

    const shared::ModelState model = ReadBack(image);
    ASSERT_EQ(model.objectCount, 1);
    EXPECT_EQ(std::string(model.objectNames[0].data()), "Zahlix");
    ASSERT_EQ(model.vertexCount(), vertices);
    ASSERT_EQ(model.polygonCount(), faces);
    for (int32_t i = 0; i < vertices; ++i) {
      const Vertex v = VertexAt(mesh, i);
      const shared::MeshVertex& read = model.vertices[static_cast<size_t>(i)];
      ASSERT_EQ((Vertex{read.x, read.y, read.z}), (Vertex{v.x, -v.y, v.z})) << i;
      ASSERT_EQ(read.raw, (std::array<uint8_t, 4>{1, 0, 0, 0}));
    }
    for (int32_t i = 0; i < faces; ++i) {
      const Triangle t = TriangleAt(mesh, i);
      const shared::MeshPolygon& read = model.polygons[static_cast<size_t>(i)];
      ASSERT_EQ((Triangle{read.a, read.b, read.c}), t) << i;
      ASSERT_EQ(read.edges, int32_t(uint32_t{EdgeFlagsOf(i, faces, settings.n, settings.hole)} << 16)) << i;
    }
  }
}

TEST_F(ModelImage, DefaultWheelFile) {
  const ExtrudedMesh mesh = Extrude({});
  const std::vector<uint8_t> image = MakeModelImage(mesh, {});
  ASSERT_EQ(image.size(), 122986u);
  // V = 2178 and F = 4352 each in its own int16, then one object, current 0.
  const std::vector<uint8_t> counts(image.begin() + 8, image.begin() + 16);
  EXPECT_EQ(counts, (std::vector<uint8_t>{0x08, 0x82, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(shared::LoadBE32(&image[0x188]), 2178u);
  EXPECT_EQ(shared::LoadBE32(&image[0x18C]), 4352u);
  // The tip of tooth 0, (20971520, -327680) in the outline, on the front.
  const size_t vert = 1042 + 4 * 4352 + 16;
  EXPECT_EQ(shared::LoadBE32(&image[vert + 16]), 20971520u);
  EXPECT_EQ(shared::LoadBE32(&image[vert + 16 + 4]), 327680u);
  EXPECT_EQ(shared::LoadBE32(&image[vert + 16 + 8]), 10485760u);
}

class Transfer : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request);
      return platform::MsgResult::Ok;
    });
    TempDir::Write(temp / "kvxin.mrg", "earlier object");
    TempDir::Write(temp / "kvxout.tmp", "modeler");
  }
  void TearDown() override { platform::SetMessageBoxHook({}); }
  std::string Expected() const {
    const std::vector<uint8_t> image = MakeModelImage(Extrude(settings), settings);
    return {image.begin(), image.end()};
  }
  shared::Status Run(int16_t language = 1033) {
    return TransferData(BuildCog(settings), settings, handle, language);
  }

  TempDir dir;
  test::ModelerFolder temp{dir};
  CogSettings settings = WithHole({.n = 7, .z = 4, .d = 5});
  outline::TempFileHandle handle;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(Transfer, HandsTheWheelToTheModeler) {
  EXPECT_EQ(Run(), shared::kSuccess);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), Expected());
  EXPECT_FALSE(temp.Holds("kvxout.tmp"));
  EXPECT_FALSE(temp.Holds("Addzahlix.tmp"));
  EXPECT_FALSE(handle.IsOpen());
}

TEST_F(Transfer, WithoutTheRegistryKeyOnlyTheBoxShows) {
  temp.RemoveKey();
  for (int16_t language : {int16_t{1033}, int16_t{1041}}) {
    boxes.clear();
    EXPECT_EQ(Run(language), shared::kFailure);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, language == 1041 ? "レジストリキーオープン失敗" : "Registry key didn't open.");
    EXPECT_EQ(boxes[0].caption, language == 1041 ? "エラー" : "Error");
    EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  }
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), "earlier object");
  EXPECT_EQ(TempDir::Read(temp / "kvxout.tmp"), "modeler");
  EXPECT_FALSE(temp.Holds("Addzahlix.tmp"));
}

TEST_F(Transfer, FullDiskIsAFailedWriteAndLosesNoModel) {
  {
    FileSizeLimit full(4096);
    EXPECT_EQ(Run(), shared::kFailure);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Data didn't be written in the file.");
  EXPECT_FALSE(handle.IsOpen());
  // The merge file the modeler has not taken yet stays; the incomplete
  // staging file goes; the modeler's file is untouched.
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), "earlier object");
  EXPECT_FALSE(temp.Holds("Addzahlix.tmp"));
  EXPECT_EQ(TempDir::Read(temp / "kvxout.tmp"), "modeler");

  boxes.clear();
  EXPECT_EQ(Run(), shared::kSuccess);  // the next transfer starts afresh
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), Expected());
}

// A second name of a file elsewhere planted at the staging name is not
// written through: the wheel reaches the modeler only.
TEST_F(Transfer, APlantedHardLinkAtTheStagingNameKeepsItsFile) {
  TempDir::Write(dir / "victim", "keep me");
  ASSERT_EQ(::link((dir / "victim").c_str(), (temp / "Addzahlix.tmp").c_str()), 0);
  EXPECT_EQ(Run(), shared::kSuccess);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(TempDir::Read(dir / "victim"), "keep me");
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), Expected());
}

TEST_F(Transfer, FailedCreateAndRenameShowTheirBoxes) {
  std::filesystem::create_directory(temp / "Addzahlix.tmp");
  EXPECT_EQ(Run(1041), shared::kFailure);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "テンポラリファイル作成失敗");
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), "earlier object");
  std::filesystem::remove(temp / "Addzahlix.tmp");

  // A merge file that cannot be deleted blocks the rename: the staging file
  // stays complete and closed.
  std::filesystem::remove(temp / "kvxin.mrg");
  std::filesystem::create_directory(temp / "kvxin.mrg");
  boxes.clear();
  EXPECT_EQ(Run(), shared::kFailure);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Temporary file didn't be renamed.");
  EXPECT_FALSE(handle.IsOpen());
  EXPECT_EQ(TempDir::Read(temp / "Addzahlix.tmp"), Expected());
  EXPECT_EQ(TempDir::Read(temp / "kvxout.tmp"), "modeler");
}

}  // namespace
}  // namespace zahlix
