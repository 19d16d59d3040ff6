#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "testing/temp_dir.h"

namespace {

using platform::File;

// Runs `probe` in a child process and returns what it returned.
bool InOtherProcess(const std::function<bool()>& probe) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(probe() ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(File, OpensExistingFilesOnlyAndReadsWritesSeeks) {
  TempDir dir;
  File f;
  EXPECT_FALSE(f.OpenExisting(dir / "missing", platform::kOpenRead));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(platform::IsRegularFile(dir / "missing"));

  TempDir::Write(dir / "a", "0123456789");
  ASSERT_TRUE(f.OpenExisting(dir / "a", platform::kOpenReadWrite));
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(f.Tell(), 4);
  ASSERT_TRUE(f.Seek(8));
  EXPECT_EQ(f.Read(buf, 16), 2);  // short at the end, not an error
  EXPECT_TRUE(f.AtEnd());
  ASSERT_TRUE(f.Seek(-3, platform::SeekFrom::End));
  EXPECT_TRUE(f.Write("XY", 2));
  EXPECT_FALSE(f.Seek(-1));
  EXPECT_EQ(f.Size(), 10);
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.Close());  // nothing held any more
  EXPECT_EQ(TempDir::Read(dir / "a"), "0123456XY9");
}

TEST(File, RefusesUnknownModesAndFolders) {
  TempDir dir;
  TempDir::Write(dir / "a", "x");
  File f;
  EXPECT_FALSE(f.OpenExisting(dir / "a", 1));
  EXPECT_FALSE(f.OpenExisting(dir.Folder(), platform::kOpenRead));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(f.OpenExisting(dir / "fifo", platform::kOpenRead));  // does not block
}

TEST(File, CreateTruncatesAndCanRefuseLinks) {
  TempDir dir;
  TempDir::Write(dir / "target", "old contents");
  ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  File f;
  EXPECT_FALSE(f.Create(dir / "link", {.followLinks = false}));
  EXPECT_EQ(TempDir::Read(dir / "target"), "old contents");
  ASSERT_TRUE(f.Create(dir / "target"));
  EXPECT_EQ(f.Size(), 0);
  EXPECT_TRUE(f.Write("new", 3));
  f.Close();
  EXPECT_EQ(TempDir::Read(dir / "target"), "new");
}

TEST(File, ExclusiveHoldShutsOutEveryOtherUseInThisProcess) {
  TempDir dir;
  TempDir::Write(dir / "held", "held bytes");
  TempDir::Write(dir / "other", "other");
  File holder;
  ASSERT_TRUE(holder.OpenExisting(dir / "held", platform::kOpenReadWriteExclusive));

  File f;
  for (int mode : {platform::kOpenRead, platform::kOpenReadWrite, platform::kOpenReadWriteExclusive})
    EXPECT_FALSE(f.OpenExisting(dir / "held", mode)) << mode;
  EXPECT_FALSE(f.Create(dir / "held"));
  EXPECT_FALSE(platform::RemoveFile(dir / "held"));
  EXPECT_FALSE(platform::RenameReplace(dir / "other", dir / "held"));
  EXPECT_FALSE(platform::RenameReplace(dir / "held", dir / "moved"));
  EXPECT_FALSE(platform::RenameNoReplace(dir / "held", dir / "moved"));
  EXPECT_FALSE(platform::CopyFileReplace(dir / "other", dir / "held"));
  EXPECT_FALSE(platform::CopyFileReplace(dir / "held", dir / "copy"));
  EXPECT_EQ(TempDir::Read(dir / "held"), "held bytes");

  holder.Close();
  EXPECT_TRUE(f.OpenExisting(dir / "held", platform::kOpenRead));
}

TEST(File, ExclusiveHoldShutsOutOtherProcesses) {
  TempDir dir;
  TempDir::Write(dir / "held", "held bytes");
  TempDir::Write(dir / "other", "other");
  File holder;
  ASSERT_TRUE(holder.OpenExisting(dir / "held", platform::kOpenReadWriteExclusive));

  EXPECT_FALSE(InOtherProcess([&] { File f; return f.OpenExisting(dir / "held", platform::kOpenRead); }));
  EXPECT_FALSE(InOtherProcess([&] { return platform::RemoveFile(dir / "held"); }));
  EXPECT_FALSE(InOtherProcess([&] { return platform::CopyFileReplace(dir / "other", dir / "held"); }));
  EXPECT_FALSE(InOtherProcess([&] { return platform::RenameReplace(dir / "other", dir / "held"); }));
  EXPECT_EQ(TempDir::Read(dir / "held"), "held bytes");

  holder.Close();
  EXPECT_TRUE(InOtherProcess([&] { File f; return f.OpenExisting(dir / "held", platform::kOpenRead); }));
}

TEST(File, SharedOpensCoexist) {
  TempDir dir;
  TempDir::Write(dir / "a", "x");
  File reader, writer, exclusive;
  ASSERT_TRUE(reader.OpenExisting(dir / "a", platform::kOpenRead));
  EXPECT_TRUE(writer.OpenExisting(dir / "a", platform::kOpenReadWrite));
  EXPECT_FALSE(exclusive.OpenExisting(dir / "a", platform::kOpenReadWriteExclusive));
}

TEST(File, RenameNoReplaceFailsOnExistingTarget) {
  TempDir dir;
  TempDir::Write(dir / "from", "from");
  TempDir::Write(dir / "to", "to");
  EXPECT_FALSE(platform::RenameNoReplace(dir / "from", dir / "to"));
  EXPECT_EQ(TempDir::Read(dir / "from"), "from");
  EXPECT_EQ(TempDir::Read(dir / "to"), "to");
  EXPECT_FALSE(platform::RenameNoReplace(dir / "missing", dir / "new"));
  EXPECT_TRUE(platform::RenameNoReplace(dir / "from", dir / "new"));
  EXPECT_FALSE(platform::IsRegularFile(dir / "from"));
  EXPECT_EQ(TempDir::Read(dir / "new"), "from");
}

TEST(File, RenameReplaceAndCopyReplaceTheTarget) {
  TempDir dir;
  TempDir::Write(dir / "a", "aaa");
  TempDir::Write(dir / "b", "bbbbbb");
  EXPECT_TRUE(platform::CopyFileReplace(dir / "a", dir / "b"));
  EXPECT_EQ(TempDir::Read(dir / "b"), "aaa");
  EXPECT_EQ(TempDir::Read(dir / "a"), "aaa");
  EXPECT_TRUE(platform::RenameReplace(dir / "a", dir / "b"));
  EXPECT_FALSE(platform::IsRegularFile(dir / "a"));
  EXPECT_FALSE(platform::CopyFileReplace(dir / "missing", dir / "b"));
  EXPECT_EQ(TempDir::Read(dir / "b"), "aaa");
}

TEST(File, CopyOntoItselfKeepsTheFile) {
  TempDir dir;
  std::string big(3 << 20, 'z');
  big[12345] = 'q';
  TempDir::Write(dir / "a", big);
  EXPECT_TRUE(platform::CopyFileReplace(dir / "a", dir / "a"));
  EXPECT_EQ(TempDir::Read(dir / "a"), big);
  EXPECT_TRUE(platform::CopyFileReplace(dir / "a", dir.Folder() + "./a"));
  EXPECT_EQ(TempDir::Read(dir / "a"), big);
}

TEST(File, CopyLeavesNoStagingFileBehind) {
  TempDir dir;
  TempDir::Write(dir / "a", "aaa");
  ASSERT_TRUE(platform::CopyFileReplace(dir / "a", dir / "b"));
  int entries = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.Folder())) (void)entry, ++entries;
  EXPECT_EQ(entries, 2);
}

TEST(File, RemoveFailsForMissingFiles) {
  TempDir dir;
  EXPECT_FALSE(platform::RemoveFile(dir / "missing"));
  TempDir::Write(dir / "a", "a");
  EXPECT_TRUE(platform::RemoveFile(dir / "a"));
  EXPECT_FALSE(platform::IsRegularFile(dir / "a"));
}

}  // namespace
