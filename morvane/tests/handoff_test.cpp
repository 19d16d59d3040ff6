#include "morvane/handoff.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model_files.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "shared/modelreader.h"
#include "testing/file_size_limit.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"

namespace {

using namespace morvane;
using model_files::Bytes;
using model_files::CanRead;
using model_files::ReadFile;
using model_files::WriteFile;
using shared::kFailure;
using shared::kSuccess;

constexpr const char* kCopyFailed = "Temporary file didn't be created.";
constexpr const char* kCopyWriteFailed = "Data didn't be written in the temporary file.";
constexpr const char* kWorkingWriteFailed = "Data doesn't be written in the file.";

// A temp folder and a model-data folder named in a settings store of their
// own; every box recorded instead of shown; every window effect recorded.
class Handoff : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "temp");
    store.WriteModelerKey(temp, dir.Folder());
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return platform::MsgResult::Ok;
    });
    window.restartPolling = [this] { ++restarts; };
    window.setStatusText = [this](const std::string& text) { status.push_back(text); };
    window.clearView = [this] { ++clears; };
    window.resetDeformControls = [this] { ++resets; };
  }
  void TearDown() override {
    platform::SetMessageBoxHook(nullptr);
  }

  HandoffContext Context() { return {model, lock, 1033, window}; }
  // The import of the input a poll would find now, tried even where the
  // poll would wait for the next try.
  shared::Status Import() {
    HandoffContext context = Context();
    const int16_t which = shared::CheckPendingInput();
    ImportDue(failed, which, std::chrono::steady_clock::now());
    return ImportModel(context, which, failed);
  }
  // The poll's part of an import: the working files unlocked and the mesh
  // released, as the timer does before the import.
  shared::Status Poll(uint8_t mode = 0) {
    shared::UnlockTempFiles(lock);
    shared::ReleaseMesh(model, mode);
    return Import();
  }
  // A model imported from the modeler: the working files locked.
  void Imported(const Bytes& bytes) {
    WriteFile(In("kvxout.tmp"), bytes);
    ASSERT_EQ(Poll(), kSuccess);
    ASSERT_TRUE(lock.working.IsOpen());
    status.clear();
  }
  std::string In(const std::string& name) const { return temp + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(In(name)); }
  // The current object of a file, as the reader sees it.
  static shared::ModelState ReadBack(const std::string& path) {
    shared::ModelState read;
    platform::File file;
    EXPECT_TRUE(file.OpenExisting(path, platform::kOpenRead));
    EXPECT_EQ(shared::ReadModel(file, read), kSuccess);
    return read;
  }

  ScratchSettingsStore store;
  TempDir dir;
  const std::string temp = dir.Folder() + "temp/";
  shared::ModelState model;
  shared::TempFileLock lock;
  WindowEffects window;
  std::optional<FailedImport> failed;
  std::vector<std::string> boxes, status;
  int restarts = 0, clears = 0, resets = 0;
};

TEST_F(Handoff, ImportFromTheModelerMakesTheWorkingFileAndItsBackupAndLocksBoth) {
  const Bytes input = model_files::ModelV81();
  WriteFile(In("Morvane.tmp"), {1, 2, 3});  // an old working file
  WriteFile(In("Mvout.tmp"), model_files::ModelV81(1));  // a re-import of the older model
  WriteFile(In("kvxout.tmp"), input);

  EXPECT_EQ(Import(), kSuccess);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(Exists("kvxout.tmp"));
  EXPECT_FALSE(Exists("Mvout.tmp"));  // it would bring the older model back
  EXPECT_EQ(ReadFile(In("Morvane.tmp")), input);
  EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), input);
  EXPECT_FALSE(CanRead(In("Morvane.tmp")));
  EXPECT_FALSE(CanRead(In("Mvbkup.tmp")));
  EXPECT_EQ(status, std::vector<std::string>{"tri  F:1 V:3"});
  EXPECT_EQ(model.vertexCount(), 3);
  EXPECT_EQ(model.baseVertices, model.vertices);
}

TEST_F(Handoff, ReimportKeepsTheBackupAndTheControls) {
  Imported(model_files::ModelV81());
  shared::UnlockTempFiles(lock);
  WriteFile(In("Mvout.tmp"), model_files::ModelV91(1));

  EXPECT_EQ(Poll(1), kSuccess);
  EXPECT_EQ(resets, 1);  // only the first import reset them
  EXPECT_FALSE(Exists("Mvout.tmp"));
  EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), model_files::ModelV81());
  EXPECT_EQ(ReadFile(In("Morvane.tmp")), model_files::ModelV91(1));
  EXPECT_EQ(status, std::vector<std::string>{"pyramid  F:6 V:5"});
}

TEST_F(Handoff, WithBothInputsWaitingTheModelersComesFirst) {
  WriteFile(In("kvxout.tmp"), model_files::ModelV81(1));
  WriteFile(In("Mvout.tmp"), model_files::ModelV81(0));
  EXPECT_EQ(Import(), kSuccess);
  EXPECT_EQ(model.currentObject, 1);
}

// A file that is no model is deleted, whichever input it was, without a box.
TEST_F(Handoff, AnInputThatIsNoModelIsDeletedAndTheViewCleared) {
  for (const char* input : {"kvxout.tmp", "Mvout.tmp"}) {
    SCOPED_TRACE(input);
    status.clear();
    clears = 0;
    WriteFile(In(input), {'K', 'V', 'X', ' ', 'v', '8', '2', 0, 0, 0});
    EXPECT_EQ(Poll(), kFailure);
    EXPECT_FALSE(Exists(input));
    EXPECT_FALSE(Exists("Morvane.tmp"));
    EXPECT_EQ(status, std::vector<std::string>{""});
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(model.vertexCount(), 0);
  }
  EXPECT_TRUE(boxes.empty());
}

// An input that is a link, or a file with another name elsewhere, would
// become a working file whose patches land outside the temp folder. It is
// refused like a file that does not read: its name goes, nothing else.
TEST_F(Handoff, AnInputThatIsALinkOrHasAnotherNameIsRefused) {
  const std::string victim = dir / "victim.kvx";
  struct Case {
    const char* input;
    int (*plant)(const char*, const char*);
  };
  for (const Case& c : {Case{"kvxout.tmp", ::symlink}, Case{"kvxout.tmp", ::link},
                        Case{"Mvout.tmp", ::symlink}}) {
    SCOPED_TRACE(std::string(c.input) + (c.plant == ::link ? " hard link" : " link"));
    WriteFile(victim, model_files::ModelV81());
    ASSERT_EQ(c.plant(victim.c_str(), In(c.input).c_str()), 0);
    status.clear();
    clears = 0;
    EXPECT_EQ(Poll(), kFailure);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(In(c.input))));
    EXPECT_EQ(ReadFile(victim), model_files::ModelV81());
    EXPECT_FALSE(Exists("Morvane.tmp"));
    EXPECT_FALSE(Exists("Mvbkup.tmp"));
    EXPECT_EQ(status, std::vector<std::string>{""});
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(model.vertexCount(), 0);
    EXPECT_FALSE(lock.working.IsOpen());
  }
  EXPECT_TRUE(boxes.empty());
}

// The store's folder without its trailing separator is still the folder
// that holds every file of the hand-off.
TEST_F(Handoff, TheFolderWithoutItsSeparatorHoldsTheFiles) {
  store.WriteModelerKey(" " + dir / "temp" + " ");
  Imported(model_files::ModelV81());
  EXPECT_TRUE(Exists("Morvane.tmp"));
  EXPECT_TRUE(Exists("Mvbkup.tmp"));
  HandoffContext context = Context();
  EXPECT_EQ(TransferToModeler(context), kSuccess);
  EXPECT_EQ(ReadFile(In("kvxin.lod")), model_files::ModelV81());
  EXPECT_FALSE(std::filesystem::exists(dir / "tempkvxin.lod"));
  EXPECT_TRUE(boxes.empty());
}

// An import that cannot finish after its read leaves no half-loaded model:
// no base vertices, no counts, no status.
TEST_F(Handoff, AnImportFailingAfterTheReadReleasesTheMesh) {
  struct Case {
    const char* blocked;  // a folder where the import writes a file
    const char* box;
  };
  for (const Case& c : {Case{"Mvbkup.tmp", kCopyFailed},
                        Case{"Morvane.tmp", "Temporary file didn't be renamed."}}) {
    SCOPED_TRACE(c.blocked);
    std::filesystem::create_directory(In(c.blocked));
    WriteFile(In("kvxout.tmp"), model_files::ModelV81());
    boxes.clear();
    status.clear();
    EXPECT_EQ(Poll(), kFailure);
    EXPECT_EQ(boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(model.vertexCount(), 0);
    EXPECT_TRUE(model.baseVertices.empty());
    EXPECT_EQ(status, std::vector<std::string>{""});
    EXPECT_FALSE(lock.working.IsOpen());
    std::filesystem::remove_all(In(c.blocked));
    std::filesystem::remove(In("kvxout.tmp"));
  }
}

// An input whose import failed is tried again, quietly, while neither it nor
// the folder changes: a try that fails the same way shows no box, one that
// fails another way does, and the waits between the tries grow to the
// longest. A change of the input makes it new again.
TEST_F(Handoff, TriesOfAnUnchangedInputStayQuietUnlessTheyFailAnotherWay) {
  using std::chrono::milliseconds;
  std::filesystem::create_directory(In("Mvbkup.tmp"));  // no backup can be made
  WriteFile(In("kvxout.tmp"), model_files::ModelV81());
  HandoffContext context = Context();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(ImportDue(failed, kInputFromModeler, start));
  std::vector<milliseconds> waits;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ImportModel(context, kInputFromModeler, failed), kFailure);
    ASSERT_TRUE(failed);
    waits.push_back(failed->wait);
    EXPECT_FALSE(ImportDue(failed, kInputFromModeler, failed->nextTry - milliseconds(1)));
    EXPECT_TRUE(ImportDue(failed, kInputFromModeler, failed->nextTry));
  }
  EXPECT_EQ(waits, (std::vector<milliseconds>{milliseconds(2000), milliseconds(4000), milliseconds(8000),
                                              milliseconds(10000), milliseconds(10000)}));
  EXPECT_EQ(boxes, std::vector<std::string>{kCopyFailed});

  // The same input failing at another step.
  std::filesystem::remove(In("Mvbkup.tmp"));
  std::filesystem::create_directory(In("Morvane.tmp"));
  EXPECT_EQ(ImportModel(context, kInputFromModeler, failed), kFailure);
  EXPECT_EQ(boxes, (std::vector<std::string>{kCopyFailed, "Temporary file didn't be renamed."}));

  // The modeler writes the input again: it is new, and its failure says so.
  WriteFile(In("kvxout.tmp"), model_files::ModelV81(1));
  EXPECT_TRUE(ImportDue(failed, kInputFromModeler, start));
  EXPECT_FALSE(failed);
  EXPECT_EQ(ImportModel(context, kInputFromModeler, failed), kFailure);
  EXPECT_EQ(boxes.size(), 3u);

  std::filesystem::remove(In("Morvane.tmp"));
  EXPECT_EQ(ImportModel(context, kInputFromModeler, failed), kSuccess);
  EXPECT_FALSE(failed);
}

TEST_F(Handoff, WithoutTheSettingsStoreEveryOperationShowsTheRegistryBox) {
  std::filesystem::remove(store.Path());
  HandoffContext context = Context();
  EXPECT_EQ(ImportModel(context, kInputFromModeler, failed), kFailure);
  EXPECT_EQ(TransferToModeler(context), kFailure);
  EXPECT_EQ(LoadModelFile(context, dir / "m.kvx"), kFailure);
  EXPECT_EQ(ReloadWithObject(context, 1), kFailure);
  EXPECT_EQ(boxes, std::vector<std::string>(4, "Registry key didn't open."));
}

TEST_F(Handoff, TransferOfAnUndeformedModelHandsBackTheInputByteForByte) {
  for (const Bytes& input : {model_files::ModelV81(), model_files::ModelV81(1)}) {
    Imported(input);
    WriteFile(In("kvxin.lod"), {9});  // an older hand-off not taken yet
    HandoffContext context = Context();
    EXPECT_EQ(TransferToModeler(context), kSuccess);
    EXPECT_EQ(ReadFile(In("kvxin.lod")), input);
    EXPECT_FALSE(lock.working.IsOpen());  // the caller locks again
    EXPECT_TRUE(CanRead(In("Morvane.tmp")));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(Poll(), kFailure);  // nothing waits: clean up for the next round
  }
}

TEST_F(Handoff, TransferWritesTheDeformedVerticesOfEitherVariant) {
  for (const Bytes& input : {model_files::ModelV81(1), model_files::ModelV91(1)}) {
    Imported(input);
    model.vertices[4].y = 3 * model_files::kOne;  // the pyramid's apex raised
    HandoffContext context = Context();
    ASSERT_EQ(TransferToModeler(context), kSuccess);
    const shared::ModelState handedBack = ReadBack(In("kvxin.lod"));
    EXPECT_EQ(handedBack.vertices, model.vertices);
    EXPECT_EQ(ReadFile(In("Morvane.tmp")), ReadFile(In("kvxin.lod")));
    ASSERT_EQ(Poll(), kFailure);
  }
}

// The patch-writers never write through a handle the deformer does not hold.
TEST_F(Handoff, TransferAndReloadNeedALoadedModelAndTheWorkingFile) {
  HandoffContext context = Context();
  EXPECT_EQ(TransferToModeler(context), kFailure);  // no model
  EXPECT_EQ(ReloadWithObject(context, 0), kFailure);
  EXPECT_EQ(boxes, (std::vector<std::string>{kCopyWriteFailed, kWorkingWriteFailed}));

  // A model whose working handle was closed: it is locked once more.
  Imported(model_files::ModelV81());
  lock.working.Close();
  boxes.clear();
  EXPECT_EQ(TransferToModeler(context), kSuccess);
  EXPECT_EQ(ReadFile(In("kvxin.lod")), model_files::ModelV81());

  // ... unless someone else holds the working file now.
  platform::File other;
  ASSERT_TRUE(other.OpenExisting(In("Morvane.tmp"), platform::kOpenReadWriteExclusive));
  std::filesystem::remove(In("kvxin.lod"));
  EXPECT_EQ(TransferToModeler(context), kFailure);
  EXPECT_EQ(ReloadWithObject(context, 1), kFailure);
  EXPECT_EQ(boxes, (std::vector<std::string>{kCopyWriteFailed, kWorkingWriteFailed}));
  EXPECT_FALSE(Exists("kvxin.lod"));
  EXPECT_FALSE(Exists("Mvout.tmp"));
  EXPECT_EQ(model.currentObject, 0);
}

// An object without vertices is a current object like any other, whether
// the modeler hands it over or a change of object reaches it: the model goes
// back to the modeler, is saved and is left for another object, and what was
// done to the other objects goes with it.
TEST_F(Handoff, AnObjectWithoutVerticesIsHandedOnLikeAnyOther) {
  for (const bool v91 : {false, true}) {
    SCOPED_TRACE(v91 ? "v91" : "v81");
    const auto modelWith = [v91](int16_t current) {
      return v91 ? model_files::ModelV91(current, model_files::EmptyAndTri())
                 : model_files::ModelV81(current, model_files::EmptyAndTri());
    };
    HandoffContext context = Context();
    Imported(modelWith(0));
    EXPECT_EQ(CountsText(model), "nothing  F:0 V:0");
    EXPECT_EQ(TransferToModeler(context), kSuccess);
    EXPECT_EQ(ReadFile(In("kvxin.lod")), modelWith(0));
    shared::LockTempFiles(lock, 1033);  // as File > Transfer does after it
    EXPECT_EQ(SaveModelFile(context, dir / "saved.kvx"), kSuccess);
    EXPECT_EQ(ReadFile(dir / "saved.kvx"), modelWith(0));

    EXPECT_EQ(ReloadWithObject(context, 1), kSuccess);
    ASSERT_EQ(Poll(1), kSuccess);
    EXPECT_EQ(CountsText(model), "tri  F:1 V:3");
    model.vertices[1].x = 7;  // deformed
    EXPECT_EQ(ReloadWithObject(context, 0), kSuccess);
    ASSERT_EQ(Poll(1), kSuccess);
    EXPECT_EQ(CountsText(model), "nothing  F:0 V:0");
    EXPECT_EQ(ReloadWithObject(context, 1), kSuccess);
    ASSERT_EQ(Poll(1), kSuccess);
    EXPECT_EQ(model.vertices[1].x, 7);
    EXPECT_EQ(TransferToModeler(context), kSuccess);
    EXPECT_EQ(ReadBack(In("kvxin.lod")).vertices, model.vertices);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    shared::UnlockTempFiles(lock);
  }
}

// A patch that cannot be written (a full disk) is reported, and nothing is
// handed to the modeler.
TEST_F(Handoff, AFailedTransferPatchShowsTheWriteFailure) {
  Imported(model_files::ModelV81());
  model.vertices[0].x = 7;
  HandoffContext context = Context();
  {
    FileSizeLimit full(shared::v81::kHeaderSize);  // the vertex records lie beyond
    EXPECT_EQ(TransferToModeler(context), kFailure);
  }
  EXPECT_EQ(boxes, std::vector<std::string>{kCopyWriteFailed});
  EXPECT_FALSE(Exists("kvxin.lod"));
  EXPECT_FALSE(lock.working.IsOpen());
}

TEST_F(Handoff, SaveWritesAPatchedCopyAndLeavesTheWorkingFileAsImported) {
  const Bytes input = model_files::ModelV91(1);
  Imported(input);
  model.vertices[0].x = -2 * model_files::kOne;
  const std::string saved = dir / "saved.kvx";
  WriteFile(saved, {1, 2, 3});
  HandoffContext context = Context();
  EXPECT_EQ(SaveModelFile(context, saved), kSuccess);
  EXPECT_EQ(ReadBack(saved).vertices, model.vertices);
  EXPECT_EQ(ReadFile(In("Morvane.tmp")), input);
  EXPECT_TRUE(lock.working.IsOpen());
  EXPECT_TRUE(lock.backup.IsOpen());

  // A copy that cannot be made: the box, and the working files locked again.
  EXPECT_EQ(SaveModelFile(context, dir / "missing/folder.kvx"), kFailure);
  EXPECT_EQ(boxes, std::vector<std::string>{kCopyFailed});
  EXPECT_TRUE(lock.working.IsOpen());
  EXPECT_TRUE(lock.backup.IsOpen());
}

TEST_F(Handoff, ReloadWithObjectQueuesThePatchedWorkingFileWithTheNewCurrentObject) {
  for (const Bytes& input : {model_files::ModelV81(), model_files::ModelV91()}) {
    Imported(input);
    model.vertices[2].z = 5 * model_files::kOne;
    const shared::MeshArray<shared::MeshVertex> deformed = model.vertices;
    HandoffContext context = Context();
    EXPECT_EQ(ReloadWithObject(context, 1), kSuccess);
    EXPECT_EQ(model.currentObject, 1);
    EXPECT_TRUE(lock.working.IsOpen());
    EXPECT_EQ(ReadFile(In("Mvout.tmp")), ReadFile(In("Morvane.tmp")));

    // The poll re-imports it: the new object, and the old one's deformation
    // kept in the file.
    ASSERT_EQ(Poll(1), kSuccess);
    EXPECT_EQ(model.currentObject, 1);
    EXPECT_EQ(model.vertexCount(), 5);
    EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), input);
    ASSERT_EQ(ReloadWithObject(context, 0), kSuccess);
    EXPECT_EQ(ReadBack(In("Mvout.tmp")).vertices, deformed);
    std::filesystem::remove(In("Mvout.tmp"));
    EXPECT_TRUE(boxes.empty());
  }
}

// A deformation may drive coordinates to the ends of the Fixed16 range; the
// change of object carries them through the v91 working file and back.
TEST_F(Handoff, AChangeOfObjectReadsBackCoordinatesAtTheEndsOfTheRange) {
  Imported(model_files::ModelV91(1));
  model.vertices[0] = {INT32_MAX, INT32_MIN, INT32_MAX - 50, {}};
  HandoffContext context = Context();
  ASSERT_EQ(ReloadWithObject(context, 1), kSuccess);
  ASSERT_EQ(Poll(1), kSuccess);
  EXPECT_EQ(model.vertices[0], (shared::MeshVertex{INT32_MAX, INT32_MIN, INT32_MAX, {}}));
  EXPECT_TRUE(boxes.empty());
}

// While a re-import waits, the working file is the model's other copy; a
// re-import that does not read leaves it in place.
TEST_F(Handoff, AReimportThatDoesNotReadKeepsTheWorkingFile) {
  Imported(model_files::ModelV81());
  model.vertices[1].x = 3 * model_files::kOne;
  HandoffContext context = Context();
  ASSERT_EQ(ReloadWithObject(context, 0), kSuccess);
  const Bytes working = ReadFile(In("Morvane.tmp"));
  WriteFile(In("Mvout.tmp"), {'K', 'V', 'X', ' ', 'v', '8', '2', 0});  // damaged on the way
  EXPECT_EQ(Poll(1), kFailure);
  EXPECT_FALSE(Exists("Mvout.tmp"));  // the poll does not read it again
  EXPECT_EQ(ReadFile(In("Morvane.tmp")), working);
  EXPECT_EQ(ReadBack(In("Morvane.tmp")).vertices[1].x, 3 * model_files::kOne);
  EXPECT_EQ(model.vertexCount(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Handoff, LoadPlacesTheChosenFileForThePoll) {
  const std::string chosen = dir / "chosen.kvx";
  WriteFile(chosen, model_files::ModelV91());
  HandoffContext context = Context();
  EXPECT_EQ(LoadModelFile(context, chosen), kSuccess);
  EXPECT_EQ(ReadFile(In("kvxout.tmp")), model_files::ModelV91());

  // The temp folder's own "kvxout.tmp" chosen: it stays whole.
  EXPECT_EQ(LoadModelFile(context, In("kvxout.tmp")), kSuccess);
  EXPECT_EQ(ReadFile(In("kvxout.tmp")), model_files::ModelV91());

  EXPECT_EQ(LoadModelFile(context, dir / "none.kvx"), kFailure);
  EXPECT_EQ(boxes, std::vector<std::string>{kCopyFailed});
}

TEST_F(Handoff, RestoreBackupBringsBackTheReceivedModel) {
  Imported(model_files::ModelV81());
  HandoffContext context = Context();
  EXPECT_EQ(RestoreBackup(context), kSuccess);
  EXPECT_EQ(ReadFile(In("kvxout.tmp")), model_files::ModelV81());
  EXPECT_TRUE(lock.backup.IsOpen());

  // A model re-imported without a backup: the box, and the files unlocked.
  shared::UnlockTempFiles(lock);
  std::filesystem::remove(In("kvxout.tmp"));
  std::filesystem::remove(In("Mvbkup.tmp"));
  std::filesystem::rename(In("Morvane.tmp"), In("Mvout.tmp"));
  ASSERT_EQ(Poll(1), kSuccess);
  EXPECT_EQ(RestoreBackup(context), kFailure);
  EXPECT_EQ(boxes, std::vector<std::string>{kCopyFailed});
  EXPECT_FALSE(lock.working.IsOpen());
  EXPECT_FALSE(Exists("kvxout.tmp"));
}

TEST_F(Handoff, RemovingTheWorkingFilesLeavesTheModelersFiles) {
  Imported(model_files::ModelV81());
  for (const char* name : {"kvxin.lod", "kvxout.tmp", "Mvout.tmp"}) WriteFile(In(name), {1});
  RemoveWorkingFiles(model, lock);
  EXPECT_FALSE(Exists("Morvane.tmp"));
  EXPECT_FALSE(Exists("Mvbkup.tmp"));
  for (const char* name : {"kvxin.lod", "kvxout.tmp", "Mvout.tmp"}) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_EQ(model.vertexCount(), 0);
}

TEST(CountsText, NameUpToItsFirstNulAndAtMostSixteenBytes) {
  shared::ModelState model;
  model.vertices.resize(8);
  model.polygons.resize(12);
  model.objectCount = 2;
  model.objectNames = {{'C', 'u', 'b', 'e'}, {}};
  for (char& c : model.objectNames[1]) c = 'x';
  EXPECT_EQ(CountsText(model), "Cube  F:12 V:8");
  model.currentObject = 1;
  EXPECT_EQ(CountsText(model), "xxxxxxxxxxxxxxxx  F:12 V:8");
}

TEST(SavePath, KvxIsAppendedUnlessThePathEndsInIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/model.kvx", "/d/model.kvx"},        {"/d/model", "/d/model.kvx"},
      {"/d/model.KVX", "/d/model.KVX.kvx"},    {"/d/model.kvxb", "/d/model.kvxb.kvx"},
      {"/d/a.kvx.kvx", "/d/a.kvx.kvx"},        {"/m.kvx/model", "/m.kvx/model.kvx"},
      {"/m.kvx/model.kvx", "/m.kvx/model.kvx"},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(SavePathWithExtension(chosen), saved) << chosen;
}

}  // namespace
