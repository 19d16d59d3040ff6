/*
 * Tests the temp-file calls in a scratch directory and HandOffNewObject against a scratch settings
 * store whose temp value names the modeler folder. Message boxes go to a hook that records each
 * request and answers OK, so the tests check each box's text, caption, buttons and icon. The cases
 * cover links, FIFOs and existing files at the staging name, and short writes under a file size
 * limit. They also cover failures at each step in both languages, and an exception from the
 * builder.
 */
#include "outline/tempfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/file_size_limit.h"
#include "testing/settings_store.h"
#include "platform/dialogs.h"
#include "testing/temp_dir.h"

namespace {

using namespace outline;
using shared::kFailure;
using shared::kSuccess;

// The object image for HandOffNewObject: the text's bytes without a terminator.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(TempFiles, CreateWriteCloseRenameDelete) {
  TempDir dir;
  TempFileHandle handle;
  const std::string staging = dir / "Addobj.tmp";
  // Longer earlier contents show that create truncates: only "abc" may remain.
  TempDir::Write(staging, "old and longer contents");
  ASSERT_EQ(CreateTempFile(handle, staging), kSuccess);
  EXPECT_EQ(WriteTempFile(handle, "abc", 3), kSuccess);
  EXPECT_EQ(CloseTempFile(handle), kSuccess);
  // The first close left the handle with nothing open, so a second one fails.
  EXPECT_EQ(CloseTempFile(handle), kFailure);  // nothing open any more
  EXPECT_EQ(TempDir::Read(staging), "abc");

  TempDir::Write(dir / "taken", "x");
  // Renaming onto a taken name fails and leaves the target as it was.
  EXPECT_EQ(RenameTempFile(staging, dir / "taken"), kFailure);
  EXPECT_EQ(TempDir::Read(dir / "taken"), "x");
  EXPECT_EQ(RenameTempFile(staging, dir / "kvxin.mrg"), kSuccess);
  EXPECT_EQ(TempDir::Read(dir / "kvxin.mrg"), "abc");

  EXPECT_EQ(DeleteTempFile(dir / "kvxin.mrg"), kSuccess);
  // Deleting a name that is already gone fails.
  EXPECT_EQ(DeleteTempFile(dir / "kvxin.mrg"), kFailure);
}

// A link or another name of a file elsewhere is replaced, never written
// through; only a name that stays taken fails the create.
TEST(TempFiles, CreateMakesANewFileWhateverHadTheName) {
  TempDir dir;
  TempFileHandle handle;
  TempDir::Write(dir / "victim", "keep me");
  // Four kinds of entry take .tmp names: a symlink to an existing file, a dangling symlink, a
  // second hard link to victim, and a FIFO.
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "link.tmp").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "planted").c_str(), (dir / "dangling.tmp").c_str()), 0);
  ASSERT_EQ(::link((dir / "victim").c_str(), (dir / "hard.tmp").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo.tmp").c_str(), 0600), 0);
  for (const char* name : {"link.tmp", "dangling.tmp", "hard.tmp", "fifo.tmp"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(CreateTempFile(handle, dir / name), kSuccess);
    EXPECT_EQ(WriteTempFile(handle, "model", 5), kSuccess);
    EXPECT_EQ(CloseTempFile(handle), kSuccess);
    // symlink_status does not follow links, so this checks that the name itself became a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)));
    EXPECT_EQ(TempDir::Read(dir / name), "model");
    EXPECT_EQ(TempDir::Read(dir / "victim"), "keep me");
  }
  // A create through the dangling link would have made planted; its absence shows the link was
  // replaced.
  EXPECT_FALSE(std::filesystem::exists(dir / "planted"));

  std::filesystem::create_directory(dir / "folder.tmp");
  // A directory keeps its name, so the create fails.
  EXPECT_EQ(CreateTempFile(handle, dir / "folder.tmp"), kFailure);
  EXPECT_EQ(CreateTempFile(handle, ""), kFailure);
  // After the failed creates the handle holds nothing open.
  EXPECT_FALSE(handle.IsOpen());
}

TEST(TempFiles, CreateClosesWhatTheHandleStillHeld) {
  TempDir dir;
  TempFileHandle handle;
  ASSERT_EQ(CreateTempFile(handle, dir / "first.tmp"), kSuccess);
  // The missing subfolder fails this create; the handle must still have let go of first.tmp.
  EXPECT_EQ(CreateTempFile(handle, dir / "missing/second.tmp"), kFailure);
  EXPECT_FALSE(handle.IsOpen());
}

TEST(TempFiles, ShortWriteIsAFailure) {
  TempDir dir;
  TempFileHandle handle;
  ASSERT_EQ(CreateTempFile(handle, dir / "Addobj.tmp"), kSuccess);
  const std::vector<char> data(4096, 'x');
  {
    // The limit lasts only for this block: 4096 bytes under a 1000-byte cap stop short, and
    // WriteTempFile reports that as failure.
    FileSizeLimit full(1000);
    EXPECT_EQ(WriteTempFile(handle, data.data(), data.size()), kFailure);
  }
  CloseTempFile(handle);
}

class ModelerFolder : public ::testing::Test {
 public:
  // Drops the recording hook so later tests get the default box.
  void TearDown() override { platform::SetMessageBoxHook({}); }
  void StoreKey(const std::string& values) { store.WriteModelerValues(values); }
  // The temp folder with its trailing separator, the form the stored temp value takes in most
  // tests.
  std::string Folder() const { return (dir / "temp") + "/"; }
  void WatchBoxes() {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request);
      // Every recorded box counts as answered with OK.
      return platform::MsgResult::Ok;
    });
  }

  ScratchSettingsStore store;
  TempDir dir;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(ModelerFolder, ReadsTheTempValue) {
  std::string folder = "unchanged";
  // Without a stored key the lookup fails and leaves the output string as it was.
  EXPECT_EQ(ReadModelerFolder(folder), kFailure);
  EXPECT_EQ(folder, "unchanged");
  StoreKey("modeldata=/data/\n");
  EXPECT_EQ(ReadModelerFolder(folder), kSuccess);
  // A key without a temp value succeeds with an empty folder, which the hand-off resolves against
  // the current directory.
  EXPECT_EQ(folder, "");
  StoreKey("temp=/home/user/temp/\n");
  EXPECT_EQ(ReadModelerFolder(folder), kSuccess);
  EXPECT_EQ(folder, "/home/user/temp/");
}

class HandOff : public ModelerFolder {
 public:
  void SetUp() override {
    ModelerFolder::SetUp();
    // The folder exists and is stored before any Run, and boxes are recorded from the start.
    std::filesystem::create_directory(dir / "temp");
    StoreKey("temp=" + Folder() + "\n");
    WatchBoxes();
  }
  Status Run(const std::string& contents, int16_t language = 1033) {
    // Staging name Addobj.tmp; the builder returns the given contents as bytes.
    return HandOffNewObject(handle, "Addobj.tmp", [&] { return Bytes(contents); }, language);
  }
  std::string InTemp(const std::string& name) const { return Folder() + name; }

  TempFileHandle handle;
};

TEST_F(HandOff, ReplacesTheMergeFileAndTakesTheModelersFile) {
  TempDir::Write(InTemp("kvxin.mrg"), "earlier object");
  TempDir::Write(InTemp("kvxout.tmp"), "modeler");
  // Both earlier files exist, so success means the merge file was replaced and the modeler's
  // output removed.
  EXPECT_EQ(Run("new object"), kSuccess);
  EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "new object");
  EXPECT_FALSE(std::filesystem::exists(InTemp("kvxout.tmp")));
  EXPECT_FALSE(std::filesystem::exists(InTemp("Addobj.tmp")));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Run("again"), kSuccess);  // without kvxout.tmp it still succeeds
  EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "again");
}

TEST_F(HandOff, EachFailedStepShowsItsBox) {
  struct Case {
    const char* step;
    std::function<void(HandOff&)> arrange;
    const char* english;
    const char* japanese;
  };
  // Each case breaks one step. An empty store fails the folder lookup, and a directory at
  // Addobj.tmp fails the create. A directory at kvxin.mrg fails the rename after the staging file
  // was written.
  const std::vector<Case> cases = {
      {"registry", [](HandOff& t) { t.store.Write(""); },
       "Registry key didn't open.", "レジストリキーオープン失敗"},
      {"create", [](HandOff& t) { std::filesystem::create_directory(t.InTemp("Addobj.tmp")); },
       "Temporary file didn't be created.", "テンポラリファイル作成失敗"},
      {"rename", [](HandOff& t) { std::filesystem::create_directory(t.InTemp("kvxin.mrg")); },
       "Temporary file didn't be renamed.", "テンポラリファイル名変更失敗"},
  };
  for (const Case& c : cases) {
    // 1041 selects the Japanese texts and 1033 the English ones.
    for (int16_t language : {int16_t{1033}, int16_t{1041}}) {
      SCOPED_TRACE(c.step);
      // Each run starts from a fresh temp folder with the key restored, because a case may empty
      // the store or leave a directory behind.
      std::filesystem::remove_all(dir / "temp");
      std::filesystem::create_directory(dir / "temp");
      StoreKey("temp=" + Folder() + "\n");
      TempDir::Write(InTemp("kvxout.tmp"), "modeler");
      c.arrange(*this);
      boxes.clear();
      EXPECT_EQ(Run("object", language), kFailure);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, language == 1041 ? c.japanese : c.english);
      EXPECT_EQ(boxes[0].caption, language == 1041 ? "エラー" : "Error");
      EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::Ok);
      EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
      // kvxout.tmp is deleted only after a successful rename, so every failure keeps it.
      EXPECT_EQ(TempDir::Read(InTemp("kvxout.tmp")), "modeler");
      EXPECT_FALSE(handle.IsOpen());
      // Only the registry case stops before the staging file is created.
      if (std::string(c.step) == "registry") {
        EXPECT_FALSE(std::filesystem::exists(InTemp("Addobj.tmp")));
      }
    }
  }
  // A failed rename leaves the staging file complete.
  EXPECT_EQ(TempDir::Read(InTemp("Addobj.tmp")), "object");
}

TEST_F(HandOff, FailedWriteKeepsTheEarlierMergeFile) {
  TempDir::Write(InTemp("kvxin.mrg"), "earlier object");
  {
    FileSizeLimit full(100);
    // A 100-byte cap under a 4096-byte image makes the write fail after the file was created.
    EXPECT_EQ(Run(std::string(4096, 'x')), kFailure);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Data didn't be written in the file.");
  EXPECT_FALSE(handle.IsOpen());
  EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "earlier object");
  EXPECT_FALSE(std::filesystem::exists(InTemp("Addobj.tmp")));  // no partial model stays
}

// Planted at the staging name, a link or a second name of a file elsewhere
// is replaced by the staging file: the model goes to the modeler only.
TEST_F(HandOff, APlantedLinkAtTheStagingNameIsNeverWrittenThrough) {
  TempDir::Write(dir / "victim", "keep me");
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    std::filesystem::remove(InTemp("Addobj.tmp"));
    std::filesystem::remove(InTemp("kvxin.mrg"));
    // Plants either a hard link or a symlink to victim at the staging name.
    ASSERT_EQ((hard ? ::link : ::symlink)((dir / "victim").c_str(), InTemp("Addobj.tmp").c_str()), 0);
    EXPECT_EQ(Run("new object"), kSuccess);
    EXPECT_EQ(TempDir::Read(dir / "victim"), "keep me");
    // The merge file must be a regular file, not the planted link renamed into place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(InTemp("kvxin.mrg"))));
    EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "new object");
  }
}

// The store's value without its trailing separator and with blanks around
// it still names the folder the files go into.
TEST_F(HandOff, TheFolderWithoutItsSeparatorTakesTheFilesItself) {
  // Blanks around the value and no trailing separator; the file must land inside temp, not beside
  // it as tempkvxin.mrg.
  StoreKey("temp = " + (dir / "temp") + " \n");
  EXPECT_EQ(Run("new object"), kSuccess);
  EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "new object");
  EXPECT_FALSE(std::filesystem::exists(dir / "tempkvxin.mrg"));
}

// Until the rename the modeler keeps the earlier merge file: a build that
// fails or never ends (a crash) does not lose it.
TEST_F(HandOff, TheEarlierMergeFileStaysThroughTheBuild) {
  TempDir::Write(InTemp("kvxin.mrg"), "earlier object");
  bool mergeFileThereDuringBuild = false;
  auto build = [&] {
    // Checked from inside the build, while the staging file is open but not yet written.
    mergeFileThereDuringBuild = TempDir::Read(InTemp("kvxin.mrg")) == "earlier object";
    return Bytes("new object");
  };
  EXPECT_EQ(HandOffNewObject(handle, "Addobj.tmp", build, 1033), kSuccess);
  EXPECT_TRUE(mergeFileThereDuringBuild);
  EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "new object");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HandOff, MissingTempValueUsesTheCurrentFolder) {
  StoreKey("modeldata=/data/\n");
  const auto previous = std::filesystem::current_path();
  // The empty folder resolves against the current directory, so the files land in temp.
  std::filesystem::current_path(dir / "temp");
  EXPECT_EQ(Run("relative"), kSuccess);
  // Restored so that later tests run in the original directory.
  std::filesystem::current_path(previous);
  EXPECT_EQ(TempDir::Read(InTemp("kvxin.mrg")), "relative");
}

TEST_F(HandOff, AnExceptionWhileBuildingClosesTheStagingFile) {
  // The builder throws before anything is written; the same exception type must reach the caller.
  EXPECT_THROW(HandOffNewObject(handle, "Addobj.tmp",
                                []() -> std::vector<uint8_t> { throw std::bad_alloc(); }, 1033),
               std::bad_alloc);
  EXPECT_FALSE(handle.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(InTemp("Addobj.tmp")));
  // No box: the exception itself goes to the caller.
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
