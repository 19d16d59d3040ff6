#include "shared/tempfiles.h"

#include <gtest/gtest.h>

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
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request);
      return platform::MsgResult::Ok;
    });
  }
  void TearDown() override {
    platform::SetMessageBoxHook(nullptr);
  }
  void StoreFolders(const std::string& temp) { store.WriteModelerKey(temp, "/models/"); }
  ScratchSettingsStore store;
  TempDir dir;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(TempFiles, MissingKeyFailsEveryLookupAndLockShowsTheBox) {
  std::string folder = "untouched";
  EXPECT_EQ(ReadModelerFolder(folder, kTempFolder), kFailure);
  EXPECT_EQ(folder, "untouched");
  EXPECT_EQ(CheckPendingInput(), -1);

  TempFileLock lock;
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
  EXPECT_EQ(ReadModelerFolder(folder, 2), kSuccess);  // reads nothing
  EXPECT_EQ(folder, "kept");

  store.WriteModelerValues("");
  EXPECT_EQ(ReadModelerFolder(folder, kTempFolder), kSuccess);
  EXPECT_EQ(folder, "");  // a missing value is an empty folder
}

TEST_F(TempFiles, FolderWithoutSeparatorRunsIntoTheFileName) {
  StoreFolders(dir / "temp");  // no trailing '/'
  TempDir::Write(dir / "tempkvxout.tmp", "model");
  EXPECT_EQ(CheckPendingInput(), 0);
}

TEST_F(TempFiles, PendingInputPrefersTheModelersFile) {
  StoreFolders(dir.Folder());
  EXPECT_EQ(CheckPendingInput(), -1);
  TempDir::Write(dir / "Mvout.tmp", "again");
  EXPECT_EQ(CheckPendingInput(), 1);
  TempDir::Write(dir / "kvxout.tmp", "new");
  EXPECT_EQ(CheckPendingInput(), 0);
}

TEST_F(TempFiles, LockShutsOutOpensUntilUnlocked) {
  StoreFolders(dir.Folder());
  TempDir::Write(dir / "Morvane.tmp", "working");
  TempDir::Write(dir / "Mvbkup.tmp", "backup");
  TempFileLock lock;
  ASSERT_EQ(LockTempFiles(lock, 1033), kSuccess);
  EXPECT_EQ(CanOpenFile(dir / "Morvane.tmp"), kFailure);
  EXPECT_EQ(CanOpenFile(dir / "Mvbkup.tmp"), kFailure);
  EXPECT_EQ(DeleteTempFile(dir / "Morvane.tmp"), kFailure);
  EXPECT_EQ(CopyTempFile(dir / "Mvbkup.tmp", dir / "kvxin.lod"), kFailure);

  EXPECT_EQ(UnlockTempFiles(lock), kSuccess);
  EXPECT_EQ(UnlockTempFiles(lock), kFailure);  // nothing held any more
  EXPECT_EQ(CanOpenFile(dir / "Morvane.tmp"), kSuccess);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TempFiles, LockWithoutBackupKeepsTheWorkingFileHeld) {
  StoreFolders(dir.Folder());
  TempDir::Write(dir / "Morvane.tmp", "working");
  TempFileLock lock;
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
  EXPECT_EQ(CloseTempFile(handle), kFailure);
  EXPECT_EQ(DeleteTempFile(dir / "missing"), kFailure);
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

}  // namespace
