/*
 * Checks how a built cap is handed to the modeler. TransferData writes a model file into the
 * folder the settings store names, and the tests read it back with the shared model reader. They
 * compare it with the mesh that CountVerticesFaces and ExtrudeMesh produce from the same document.
 * Each test gets a fresh settings key and temp folder, and a hook catches message boxes instead of
 * showing them; other tests call MakeModelImage directly to pin down the fixed-point coordinates
 * and count fields, or empty the key to reach the failure path.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/dialogs.h"
#include "platform/file.h"
#include "shared/modelfile.h"
#include "shared/modelreader.h"
#include "stelvik/solid.h"
#include "test_raster.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"

namespace {

using namespace stelvik;

shared::ModelState ReadBack(const std::string& path) {
  platform::File file;
  // These are EXPECT rather than ASSERT, so a failed open or read is reported and the model,
  // possibly empty, is still returned.
  EXPECT_TRUE(file.OpenExisting(path, platform::kOpenRead));
  shared::ModelState model;
  EXPECT_EQ(shared::ReadModel(file, model), shared::kSuccess);
  return model;
}

std::string NameOf(const shared::ObjectName& name) {
  // strnlen stops at the array's end, so a name that fills the array without a terminator still
  // reads whole.
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

class Transfer : public ::testing::Test {
 public:
  void SetUp() override {
    // Points the modeler key at the temp folder, where the transfer writes its output and removes
    // the modeler's leftovers.
    store.WriteModelerKey(dir.Folder());
    // Each box is recorded and answered Ok at once, so no transfer blocks on a modal box.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request);
      return platform::MsgResult::Ok;
    });
  }
  // Clearing the hook keeps later tests from writing into this fixture's vector after it is
  // destroyed.
  void TearDown() override { platform::SetMessageBoxHook({}); }

  // A cap built from an octagon on the 417 x 329 image.
  static OutlineDocument BuiltOctagon() {
    OutlineDocument doc = testing_support::ClosedDocument(testing_support::Circle(8, 60, 200, 150));
    // The flag is never set, so the build runs to completion.
    std::atomic<bool> never{false};
    BuildMonitor monitor(never);
    EXPECT_EQ(RunCapBuild(doc, testing_support::DrawBuildRaster(doc.dots, 417, 329), monitor),
              BuildResult::Completed);
    return doc;
  }

  ScratchSettingsStore store;
  TempDir dir;
  outline::TempFileHandle handle;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(Transfer, WritesTheSolidTheModelerMerges) {
  for (int32_t depth : {16, 0}) {
    SCOPED_TRACE(depth);
    OutlineDocument doc = BuiltOctagon();
    // A stale file from the modeler, which the transfer must remove.
    TempDir::Write(dir / "kvxout.tmp", "from the modeler");
    ASSERT_EQ(TransferData(doc, handle, 417, 329, 16, depth, 1033), shared::kSuccess);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "kvxout.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Addobj.tmp"));

    int32_t v = 0, f = 0;
    // The expected mesh is rebuilt here with the same 16 divisions and depth; ExtrudeMesh takes
    // depth before divisions.
    CountVerticesFaces(doc, 16, depth, v, f);
    EXPECT_EQ(std::filesystem::file_size(dir / "kvxin.mrg"), shared::v81::FileSize(v, f));
    std::vector<float> vertices(3 * v);
    std::vector<int32_t> triangles(3 * f);
    ExtrudeMesh(doc, vertices, triangles, depth, 16);

    const shared::ModelState model = ReadBack(dir / "kvxin.mrg");
    ASSERT_EQ(model.vertexCount(), v);
    ASSERT_EQ(model.polygonCount(), f);
    ASSERT_EQ(model.objectNames.size(), 1u);
    EXPECT_EQ(NameOf(model.objectNames[0]), "Stelvik");
    for (int32_t i = 0; i < v; ++i) {
      // Centred on the image, y up, one pixel per model unit.
      EXPECT_EQ(model.vertices[i].x, static_cast<int32_t>((vertices[3 * i] - 208) * 65536));
      EXPECT_EQ(model.vertices[i].y, static_cast<int32_t>((164 - vertices[3 * i + 1]) * 65536));
      EXPECT_EQ(model.vertices[i].z, static_cast<int32_t>(vertices[3 * i + 2] * 65536.0));
      if (depth == 0) {
        EXPECT_EQ(model.vertices[i].z, 0);
      }
    }
    const int32_t caps = doc.triangles.Count();
    for (int32_t t = 0; t < f; ++t) {
      EXPECT_EQ(model.polygons[t].a, triangles[3 * t]);
      EXPECT_EQ(model.polygons[t].b, triangles[3 * t + 1]);
      EXPECT_EQ(model.polygons[t].c, triangles[3 * t + 2]);
      // The first and the last doc.triangles.Count() faces are the two caps, and the faces between
      // them are the sides.
      const bool cap = t < caps || t >= f - caps;
      EXPECT_EQ(static_cast<uint32_t>(model.polygons[t].edges) >> 16, cap ? 0xE001u : 0xC001u) << t;
    }
    // The cap survives the hand-off for another one.
    EXPECT_EQ(doc.triangles.Count(), caps);
  }
}

TEST_F(Transfer, CoordinatesAreTruncatedFixedPoint) {
  OutlineDocument doc;
  doc.ExtrudedVertexCount = 4;
  doc.ExtrudedTriangleCount = 1;
  const std::vector<float> vertices{208, 164, 0, 0, 0, 160, 5, 7, 6.6666665f, 416, 328, 3.3333333f};
  const std::vector<int32_t> triangles{0, 1, 2};
  const std::vector<uint8_t> image = MakeModelImage(doc, 417, 329, vertices, triangles);
  TempDir::Write(dir / "image.kvx", std::string(image.begin(), image.end()));
  const shared::ModelState model = ReadBack(dir / "image.kvx");
  ASSERT_EQ(model.vertexCount(), 4);
  EXPECT_EQ(model.vertices[0].x, 0);
  EXPECT_EQ(model.vertices[0].y, 0);
  // Worked example: vertex 1 is (0, 0, 160), so x = (0 - 208) * 65536 = -13631488 and y = (164 -
  // 0) * 65536 = 10747904; vertex 0 at (208, 164) lands on the origin.
  EXPECT_EQ(model.vertices[1].x, -13631488);
  EXPECT_EQ(model.vertices[1].y, 10747904);
  EXPECT_EQ(model.vertices[1].z, 160 * 65536);
  // 6.6666665 * 65536 is about 436906.6, which is cut to 436906; 3.3333333 gives 218453 the same
  // way.
  EXPECT_EQ(model.vertices[2].z, 436906);
  EXPECT_EQ(model.vertices[3].x, 208 * 65536);
  EXPECT_EQ(model.vertices[3].y, -164 * 65536);
  EXPECT_EQ(model.vertices[3].z, 218453);
}

TEST_F(Transfer, CountsBeyondSixteenBitsKeepTheirOwnFields) {
  // 600 outline points at 32 divisions: 76800 triangles.
  OutlineDocument doc;
  for (int32_t k = 0; k <= 600; ++k) doc.dots.AddDot(k % 600, 0);
  for (int32_t k = 0; k < 1200; ++k) doc.vertices.AddVertex(k, 0);
  doc.FirstMidpoint = 600;
  int32_t v = 0, f = 0;
  CountVerticesFaces(doc, 32, 1, v, f);
  ASSERT_EQ(v, 39600);
  ASSERT_EQ(f, 76800);
  std::vector<float> vertices(3 * v);
  std::vector<int32_t> triangles(3 * f);
  ExtrudeMesh(doc, vertices, triangles, 1, 32);
  const std::vector<uint8_t> image = MakeModelImage(doc, 417, 329, vertices, triangles);
  EXPECT_EQ(shared::LoadBE16(&image[0x008]), 39600);
  // Only the low 16 bits fit here, so 76800 & 0xFFFF is 11264, while 39600 still fits whole; the
  // 32-bit fields below hold both counts in full.
  EXPECT_EQ(shared::LoadBE16(&image[0x00A]), 76800 & 0xFFFF);
  EXPECT_EQ(shared::LoadBE32(&image[0x188]), 39600u);
  EXPECT_EQ(shared::LoadBE32(&image[0x18C]), 76800u);
}

TEST_F(Transfer, FailureShowsTheStepAndKeepsTheDocument) {
  OutlineDocument doc = BuiltOctagon();
  store.Write("");  // the key does not open
  // The language id 1041 selects the Japanese text expected in the box below.
  EXPECT_EQ(TransferData(doc, handle, 417, 329, 16, 16, 1041), shared::kFailure);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "レジストリキーオープン失敗");
  EXPECT_FALSE(std::filesystem::exists(dir / "kvxin.mrg"));
  EXPECT_FALSE(doc.triangles.Empty());
}

}  // namespace
