/*
 * Checks the shared temp-file helpers: reading the temp and model-data folders from the modeler's
 * settings key, building file paths in them, and finding which output file is waiting. It also
 * covers holding the working and backup files open so that other opens fail, and the plain open,
 * close, copy, rename, delete, create and cleanup calls, each reporting kSuccess or kFailure.
 */
#include "shared/tempfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"

namespace {

using namespace shared;

// A temp folder named in a settings store of its own, and every message box
// recorded instead of shown.
class TempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each box is recorded and answered with Ok, so no call that asks the user waits for an
    // answer.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request);
      return platform::MsgResult::Ok;
    });
  }
  void TearDown() override {
    // The hook captures this, so it must be removed before the fixture is destroyed.
    platform::SetMessageBoxHook(nullptr);
  }
  // Writes the key with the given temp folder and "/models/" as the model-data folder.
  void StoreFolders(const std::string& temp) { store.WriteModelerKey(temp, "/models/"); }
  ScratchSettingsStore store;
  TempDir dir;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(TempFiles, MissingKeyFailsEveryLookupAndLockShowsTheBox) {
  std::string folder = "untouched";
  EXPECT_EQ(ReadModelerFolder(folder, kTempFolder), kFailure);
  EXPECT_EQ(folder, "untouched");
  // With no key, CheckPendingInput gives -1, the same answer as when no output file is waiting.
  EXPECT_EQ(CheckPendingInput(), -1);

  TempFileLock lock;
  // The second argument picks the box's language: 1033 gives the English text and 1041 the other.
  // Each failed lock shows exactly one box.
  EXPECT_EQ(LockTempFiles(lock, 1033), kFailure);
  EXPECT_EQ(LockTempFiles(lock, 1041), kFailure);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Registry key didn't open.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::Ok);
  EXPECT_EQ(boxes[1].text, "レジストリキーオープン失敗");
  EXPECT_EQ(boxes[1].caption, "エラー");
}

TEST_F(TempFiles, ReadsTheChosenFolder) {
  StoreFolders(dir.Folder());
  std::string folder = "x";
  EXPECT_EQ(ReadModelerFolder(folder, kTempFolder), kSuccess);
  EXPECT_EQ(folder, dir.Folder());
  EXPECT_EQ(ReadModelerFolder(folder, kModelDataFolder), kSuccess);
  EXPECT_EQ(folder, "/models/");
  folder = "kept";
  // 2 is neither kind read here: the call succeeds and leaves folder as it was.
  EXPECT_EQ(ReadModelerFolder(folder, 2), kSuccess);  // reads nothing
  EXPECT_EQ(folder, "kept");

  for (const char* values : {"", "temp=\n", "temp= \t\n"}) {
    store.WriteModelerValues(values);
    folder = "x";
    EXPECT_EQ(ReadModelerFolder(folder, kTempFolder), kSuccess);
    EXPECT_EQ(folder, "") << values;  // a missing or empty value is an empty folder
  }
}

TEST(TempFilePath, AddsTheSeparatorOnlyWhereItIsMissing) {
  struct Case {
    const char* folder;
    const char* path;
  };
  // A separator is added only when the folder is non-empty and does not already end in one.
  const Case cases[] = {
      {"/home/user/temp/", "/home/user/temp/kvxin.mrg"},
      {"/home/user/temp", "/home/user/temp/kvxin.mrg"},
      {"relative/", "relative/kvxin.mrg"},
      {"/", "/kvxin.mrg"},
      {"", "kvxin.mrg"},  // no value: the current folder
  };
  for (const Case& c : cases) EXPECT_EQ(TempFilePath(c.folder, kMergeFile), c.path) << c.folder;
}

// The store's value as the user wrote it: blanks around it, no trailing
// separator. The files still go into the folder itself.
TEST_F(TempFiles, TheFolderAsWrittenInTheStoreIsTheFolderUsed) {
  std::filesystem::create_directory(dir / "temp");
  // All three forms of the value, with blanks and a trailing separator, must lead to files inside
  // dir/temp.
  for (const std::string& value : {dir / "temp", " " + dir / "temp" + "/ ", "\t" + dir / "temp"}) {
    SCOPED_TRACE(value);
    store.WriteModelerValues("temp=" + value + "\n");
    std::string folder;
    ASSERT_EQ(ReadModelerFolder(folder, kTempFolder), kSuccess);
    EXPECT_EQ(TempFilePath(folder, kModelerOutputFile), dir / "temp/kvxout.tmp");
    // Named as if the separator had been dropped; it must not count as pending input.
    TempDir::Write(dir / "tempkvxout.tmp", "beside the folder");
    EXPECT_EQ(CheckPendingInput(), -1);
    TempDir::Write(dir / "temp/kvxout.tmp", "model");
    EXPECT_EQ(CheckPendingInput(), 0);
    std::filesystem::remove(dir / "temp/kvxout.tmp");
  }
}

TEST_F(TempFiles, PendingInputPrefersTheModelersFile) {
  StoreFolders(dir.Folder());
  EXPECT_EQ(CheckPendingInput(), -1);
  TempDir::Write(dir / "Mvout.tmp", "again");
  // -1 means nothing is waiting, 1 means only Mvout.tmp is there, and 0 means kvxout.tmp is there,
  // even alongside Mvout.tmp.
  EXPECT_EQ(CheckPendingInput(), 1);
  TempDir::Write(dir / "kvxout.tmp", "new");
  EXPECT_EQ(CheckPendingInput(), 0);
}

TEST_F(TempFiles, LockShutsOutOpensUntilUnlocked) {
  StoreFolders(dir.Folder());
  TempDir::Write(dir / "Morvane.tmp", "working");
  TempDir::Write(dir / "Mvbkup.tmp", "backup");
  TempFileLock lock;
  // Locking holds both Morvane.tmp and Mvbkup.tmp, so opening, deleting or copying either fails
  // until UnlockTempFiles.
  ASSERT_EQ(LockTempFiles(lock, 1033), kSuccess);
  EXPECT_EQ(CanOpenFile(dir / "Morvane.tmp"), kFailure);
  EXPECT_EQ(CanOpenFile(dir / "Mvbkup.tmp"), kFailure);
  EXPECT_EQ(DeleteTempFile(dir / "Morvane.tmp"), kFailure);
  EXPECT_EQ(CopyTempFile(dir / "Mvbkup.tmp", dir / "kvxin.lod"), kFailure);

  EXPECT_EQ(UnlockTempFiles(lock), kSuccess);
  // Unlocking with nothing open fails, so each lock is released once.
  EXPECT_EQ(UnlockTempFiles(lock), kFailure);  // nothing held any more
  EXPECT_EQ(CanOpenFile(dir / "Morvane.tmp"), kSuccess);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TempFiles, LockWithoutBackupKeepsTheWorkingFileHeld) {
  StoreFolders(dir.Folder());
  TempDir::Write(dir / "Morvane.tmp", "working");
  TempFileLock lock;
  // Without the backup the lock fails but keeps the working file open, so the caller must still
  // call UnlockTempFiles to let it go.
  EXPECT_EQ(LockTempFiles(lock, 1033), kFailure);
  EXPECT_TRUE(lock.working.IsOpen());
  EXPECT_FALSE(lock.backup.IsOpen());
  EXPECT_EQ(CanOpenFile(dir / "Morvane.tmp"), kFailure);
  EXPECT_EQ(UnlockTempFiles(lock), kSuccess);
  EXPECT_EQ(CanOpenFile(dir / "Morvane.tmp"), kSuccess);
  EXPECT_TRUE(boxes.empty());  // only a failed lookup shows a box
}

TEST_F(TempFiles, FileOperationsReportFailureAndLeaveFilesAlone) {
  TempDir::Write(dir / "a", "aaa");
  TempDir::Write(dir / "b", "bbb");
  platform::File handle;
  EXPECT_EQ(OpenTempFile(dir / "missing", handle, platform::kOpenRead), kFailure);
  EXPECT_FALSE(handle.IsOpen());
  // Closing a handle that never opened fails.
  EXPECT_EQ(CloseTempFile(handle), kFailure);
  EXPECT_EQ(DeleteTempFile(dir / "missing"), kFailure);
  // Renaming onto an existing file fails and leaves both files, while copying over one replaces
  // its contents.
  EXPECT_EQ(RenameTempFile(dir / "a", dir / "b"), kFailure);
  EXPECT_EQ(TempDir::Read(dir / "a"), "aaa");
  EXPECT_EQ(TempDir::Read(dir / "b"), "bbb");
  EXPECT_EQ(CopyTempFile(dir / "a", dir / "b"), kSuccess);
  EXPECT_EQ(TempDir::Read(dir / "b"), "aaa");
  EXPECT_EQ(OpenTempFile(dir / "b", handle, platform::kOpenReadWrite), kSuccess);
  EXPECT_EQ(CloseTempFile(handle), kSuccess);
  EXPECT_EQ(RenameTempFile(dir / "a", dir / "c"), kSuccess);
  EXPECT_EQ(DeleteTempFile(dir / "c"), kSuccess);
  EXPECT_EQ(CanOpenFile(dir / "c"), kFailure);
}

TEST_F(TempFiles, AStagingFileIsCreatedAfreshAndDiscardedWhole) {
  TempDir::Write(dir / "victim", "keep me");
  // Add.tmp starts as a symbolic link to another file.
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "Add.tmp").c_str()), 0);
  platform::File handle;
  ASSERT_EQ(CreateTempFile(dir / "Add.tmp", handle), kSuccess);
  // The handle must name Add.tmp alone, and after the discard the victim keeps its contents, so
  // writes go to a new file and not through the link.
  EXPECT_TRUE(handle.IsOnlyNameOf(dir / "Add.tmp"));
  ASSERT_TRUE(handle.Write("partial", 7));
  DiscardTempFile(handle, dir / "Add.tmp");
  EXPECT_FALSE(handle.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(dir / "Add.tmp"));
  EXPECT_EQ(TempDir::Read(dir / "victim"), "keep me");
  // A directory in the way makes creation fail and leaves the handle closed.
  std::filesystem::create_directory(dir / "Add.tmp");
  EXPECT_EQ(CreateTempFile(dir / "Add.tmp", handle), kFailure);
  EXPECT_FALSE(handle.IsOpen());
}

TEST_F(TempFiles, StaleCopiesGoFromTheTempFolderOnly) {
  std::filesystem::create_directory(dir / "temp");
  TempDir::Write(dir / "temp/.copy-AbC123", "cut short");
  TempDir::Write(dir / "temp/kvxout.tmp", "model");
  TempDir::Write(dir / ".copy-AbC123", "not in the temp folder");
  RemoveStaleCopies();  // no key: nothing happens
  EXPECT_TRUE(std::filesystem::exists(dir / "temp/.copy-AbC123"));
  StoreFolders(dir / "temp");
  // Only the ".copy-" file in the temp folder goes; kvxout.tmp there and the copy outside it stay.
  RemoveStaleCopies();
  EXPECT_FALSE(std::filesystem::exists(dir / "temp/.copy-AbC123"));
  EXPECT_EQ(TempDir::Read(dir / "temp/kvxout.tmp"), "model");
  EXPECT_EQ(TempDir::Read(dir / ".copy-AbC123"), "not in the temp folder");
}

}  // namespace
