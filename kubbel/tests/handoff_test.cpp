/*
 * Runs TransferData end to end in a temp folder stored as the modeler's folder, recording every
 * message box through a hook, and checks the boxes shown and the files left behind. Successful
 * hand-offs are read back at fixed byte offsets and through the modeler's reader. Failures are
 * forced by an unstored folder, a folder at the staging name, a file size limit and a merge file
 * held open exclusively. Links planted at the staging name check that creation does not write
 * through them.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "kubbel/boxmesh.h"
#include "kubbel/handoff.h"
#include "modeler_folders.h"
#include "platform/dialogs.h"
#include "shared/modelfile.h"
#include "shared/modelreader.h"
#include "testing/file_size_limit.h"

namespace kubbel {
namespace {

constexpr char kCreateFailed[] = "テンポラリファイル作成失敗";
constexpr char kWriteFailed[] = "テンポラリファイル書き込み失敗";
constexpr char kRenameFailed[] = "テンポラリファイル名変更失敗";

// Offsets in the canonical file with its 27-character comment.
constexpr size_t kSummPayload = 232 + 16;
constexpr size_t kObjiPayload = 372 + 16;
constexpr size_t kVert = 444;
// Vertex records take 32 bytes each; for the smallest box PolyOffset(24) = 464 + 768 = 1232.
size_t PolyOffset(size_t V) { return 464 + 32 * V; }

int32_t Int32At(const std::string& bytes, size_t offset) {
  return static_cast<int32_t>(shared::LoadLE32(reinterpret_cast<const uint8_t*>(&bytes[offset])));
}
float FloatAt(const std::string& bytes, size_t offset) {
  return shared::LoadLEFloat(reinterpret_cast<const uint8_t*>(&bytes[offset]));
}

// Every message box is recorded and answered with OK.
class HandOff : public ::testing::Test, public ModelerFolders {
 protected:
  void SetUp() override {
    // The hook answers OK at once, so a failing hand-off never waits on a real box.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request);
      return platform::MsgResult::Ok;
    });
  }
  // The hook captures this fixture, so it is removed before the fixture goes away.
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }
  // Name and contents of every file in the temp folder.
  std::set<std::pair<std::string, std::string>> Files() const {
    std::set<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Folder()))
      files.insert({entry.path().filename().string(),
                    entry.is_regular_file() ? TempDir::Read(entry.path().string()) : "<folder>"});
    return files;
  }
  void ExpectOneBox(const char* text) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "エラー");
    EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  }
  // True when nobody holds the file open any more.
  bool Closed(const std::string& path) {
    platform::File probe;
    return probe.OpenExisting(path, platform::kOpenReadWriteExclusive);
  }

  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(HandOff, DefaultBoxBecomesTheMergeFile) {
  StoreTempFolder(temp.Folder());
  // An old merge file that is already present gets overwritten, and the modeler's other file must
  // be left as it is.
  TempDir::Write(temp / "kvxin.mrg", "a merge file the modeler has not taken");
  TempDir::Write(temp / "kvxout.tmp", "the modeler's own");
  TransferData(BoxParameters{});
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(platform::IsRegularFile(temp / "Addbox.tmp"));
  EXPECT_EQ(TempDir::Read(temp / "kvxout.tmp"), "the modeler's own");

  const std::string file = TempDir::Read(temp / "kvxin.mrg");
  // The size is 484 header bytes (457 plus the 27-character comment) and 32 bytes for each of the
  // 1784 vertices and 3564 triangles.
  ASSERT_EQ(file.size(), 457u + 27u + 32u * (1784u + 3564u));
  const int32_t summary[] = {1, 3564, 1784, 1, 1, 0, 0, 0, -1};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Int32At(file, kSummPayload + 4 * i), summary[i]) << i;
  EXPECT_EQ(Int32At(file, kObjiPayload), 1);
  EXPECT_EQ(Int32At(file, kObjiPayload + 4), 0);
  EXPECT_EQ(file.substr(kObjiPayload + 8, 16), std::string("Kubbel\0\0\0\0\0\0\0\0\0\0", 16));
  const int32_t counts[] = {9, 1784, 0, 3564, 0, 0, 0, -1};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Int32At(file, kObjiPayload + 24 + 4 * i), counts[i]) << i;

  // The modeler's reader takes the box as one object with the mesh's values.
  platform::File merged;
  ASSERT_TRUE(merged.OpenExisting(temp / "kvxin.mrg", platform::kOpenRead));
  shared::ModelState model;
  ASSERT_EQ(shared::ReadModel(merged, model), shared::kSuccess);
  EXPECT_EQ(model.ModelVariant, shared::kVariantV91);
  ASSERT_EQ(model.vertexCount(), 1784);
  ASSERT_EQ(model.polygonCount(), 3564);
  // 62 · 65536 + 32768 is vertex 0's 62.5 read back in 16.16 fixed point.
  EXPECT_EQ(model.vertices[0], (shared::MeshVertex{62 * 65536 + 32768, 62 * 65536 + 32768, 0}));
  EXPECT_EQ(model.polygons[0].a, 11);
  EXPECT_EQ(static_cast<uint32_t>(model.polygons[0].edges), 0xC0010000u);
  // Triangle 0 sets edges AB and BC. Triangle 162, a corner-fan triangle, also sets CA, so its
  // word differs by one bit.
  EXPECT_EQ(static_cast<uint32_t>(model.polygons[162].edges), 0xE0010000u);
}

TEST_F(HandOff, SmallestBoxRecords) {
  StoreTempFolder(temp.Folder());
  TransferData({50, 1, 1, 1, 1});
  ASSERT_TRUE(boxes.empty());
  const std::string file = TempDir::Read(temp / "kvxin.mrg");
  ASSERT_EQ(file.size(), 484u + 32u * (24u + 44u));
  EXPECT_EQ(Int32At(file, kVert), 772);
  EXPECT_EQ(file.substr(kVert + 4, 12), "----VERT----");
  // Vertex 0: position, unit normal, 0, 1.
  const size_t vertex0 = kVert + 16;
  EXPECT_EQ(FloatAt(file, vertex0), 62.5f);
  EXPECT_EQ(FloatAt(file, vertex0 + 8), 0.0f);
  EXPECT_EQ(Int32At(file, vertex0 + 24), 0);
  EXPECT_EQ(Int32At(file, vertex0 + 28), 1);

  const size_t poly = PolyOffset(24);
  EXPECT_EQ(Int32At(file, poly), 1412);
  EXPECT_EQ(file.substr(poly + 4, 12), "----POLY----");
  const size_t first = poly + 16;
  // Polygon 0 of the smallest box holds the indices 3, 1, 0, the face normal (0, 0, −1), then a
  // zero word and the flag word.
  EXPECT_EQ(Int32At(file, first), 3);
  EXPECT_EQ(Int32At(file, first + 4), 1);
  EXPECT_EQ(Int32At(file, first + 8), 0);
  EXPECT_EQ(FloatAt(file, first + 12), 0.0f);
  EXPECT_EQ(FloatAt(file, first + 16), 0.0f);
  EXPECT_EQ(FloatAt(file, first + 20), -1.0f);
  EXPECT_EQ(Int32At(file, first + 24), 0);
  EXPECT_EQ(Int32At(file, first + 28), 0xC001);
  EXPECT_EQ(Int32At(file, first + 2 * 32 + 28), 0xE001);  // a corner-fan triangle
  EXPECT_EQ(Int32At(file, file.size() - 4), -1);
}

TEST_F(HandOff, WithoutTheRegistryKeyNothingChanges) {
  TempDir::Write(temp / "kvxin.mrg", "old");
  // No folder is stored here, so the folder cannot be read, nothing is created and the old merge
  // file stays.
  const auto before = Files();
  TransferData(BoxParameters{});
  ExpectOneBox(kCreateFailed);
  EXPECT_EQ(Files(), before);
}

TEST_F(HandOff, StagingFileThatCannotBeCreated) {
  StoreTempFolder(temp.Folder());
  TempDir::Write(temp / "kvxin.mrg", "old");
  std::filesystem::create_directory(temp / "Addbox.tmp");  // a folder where the file should go
  const auto before = Files();
  TransferData(BoxParameters{});
  ExpectOneBox(kCreateFailed);
  EXPECT_EQ(Files(), before);
}

TEST_F(HandOff, ShortWriteIsAWriteFailure) {
  StoreTempFolder(temp.Folder());
  TempDir::Write(temp / "kvxin.mrg", "old");
  {
    // The limit falls inside a field: its write comes back short.
    FileSizeLimit nearlyFull(1001);
    TransferData(BoxParameters{});
  }
  // The staging file is removed and the old merge file is kept. Once the limit is lifted, the next
  // hand-off writes the full file.
  ExpectOneBox(kWriteFailed);
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), "old");
  EXPECT_FALSE(std::filesystem::exists(temp / "Addbox.tmp"));  // no partial model stays

  boxes.clear();
  TransferData(BoxParameters{});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg").size(), 484u + 32u * (1784u + 3564u));
}

// The writer stops at the first field not written in full; what was written
// is the start of the whole file.
TEST_F(HandOff, TheWriterStopsAtTheFirstShortField) {
  BoxMesh mesh = AllocateBoxMesh(1784, 3564);
  BuildBoxMesh(BoxParameters{}, mesh);
  platform::File whole, partial;
  ASSERT_TRUE(whole.Create(temp / "whole"));
  ASSERT_EQ(WriteModelFile(mesh, whole), shared::kSuccess);
  ASSERT_TRUE(partial.Create(temp / "partial"));
  {
    FileSizeLimit nearlyFull(1001);
    EXPECT_EQ(WriteModelFile(mesh, partial), shared::kFailure);
  }
  whole.Close();
  partial.Close();
  const std::string written = TempDir::Read(temp / "partial");
  EXPECT_EQ(written.size(), 1001u);
  EXPECT_EQ(TempDir::Read(temp / "whole").substr(0, written.size()), written);
}

// A link, or a second name of a file elsewhere, planted at the staging name
// is replaced: the box reaches the modeler and nothing else is written.
TEST_F(HandOff, APlantedLinkAtTheStagingNameIsNeverWrittenThrough) {
  StoreTempFolder(temp.Folder());
  TempDir elsewhere;
  const std::string victim = elsewhere / "victim";
  struct Case {
    const char* what;
    std::function<int()> plant;
  };
  const std::string staging = temp / "Addbox.tmp";
  const Case cases[] = {
      {"symbolic link", [&] { return ::symlink(victim.c_str(), staging.c_str()); }},
      {"dangling link", [&] { return ::symlink((elsewhere / "planted").c_str(), staging.c_str()); }},
      {"hard link", [&] { return ::link(victim.c_str(), staging.c_str()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::Write(victim, "keep me");
    // Each case removes the previous merge file, so the checks below see only this case's file.
    std::filesystem::remove(temp / "kvxin.mrg");
    ASSERT_EQ(c.plant(), 0);
    TransferData({50, 1, 1, 1, 1});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(TempDir::Read(victim), "keep me");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "planted"));
    // symlink_status does not follow links, so these checks show that the staging name itself is
    // gone and that the merge file is not a link.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(staging)));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(temp / "kvxin.mrg")));
    EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg").size(), 484u + 32u * (24u + 44u));
  }
}

// The store's value without its trailing separator still names the folder:
// the merge file goes where the other generators put it.
TEST_F(HandOff, TheFolderWithoutItsSeparatorTakesTheMergeFileItself) {
  std::string folder = temp.Folder();
  folder.pop_back();
  // The folder is stored with a space on each side and no trailing separator. A plain
  // concatenation would put the merge file beside the folder, under the folder's name plus
  // "kvxin.mrg", which the last check rules out.
  StoreTempFolder(" " + folder + " ");
  TransferData({50, 1, 1, 1, 1});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg").size(), 484u + 32u * (24u + 44u));
  EXPECT_FALSE(std::filesystem::exists(folder + "kvxin.mrg"));
}

TEST_F(HandOff, FailedRenameKeepsTheOldMergeFile) {
  StoreTempFolder(temp.Folder());
  TempDir::Write(temp / "kvxin.mrg", "old");
  {
    platform::File modeler;  // the modeler holds it and lets nobody replace it
    ASSERT_TRUE(modeler.OpenExisting(temp / "kvxin.mrg", platform::kOpenReadWriteExclusive));
    // The rename cannot replace the held merge file, so the hand-off ends with the rename error.
    TransferData(BoxParameters{});
  }
  ExpectOneBox(kRenameFailed);
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg"), "old");
  // The complete staging file is left in place, but closed.
  EXPECT_EQ(TempDir::Read(temp / "Addbox.tmp").size(), 484u + 32u * (1784u + 3564u));
  EXPECT_TRUE(Closed(temp / "Addbox.tmp"));

  // The next hand-off starts afresh and succeeds.
  boxes.clear();
  // A leftover staging file does not stop the next hand-off, which replaces it and then renames it
  // away.
  TransferData(BoxParameters{});
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(platform::IsRegularFile(temp / "Addbox.tmp"));
  EXPECT_EQ(TempDir::Read(temp / "kvxin.mrg").size(), 484u + 32u * (1784u + 3564u));
}

}  // namespace
}  // namespace kubbel
