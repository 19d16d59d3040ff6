/*
 * Checks platform::File and the free file functions. It covers opening existing files only,
 * reading, writing and seeking, Create truncating and refusing links when asked, CreateNew
 * replacing whatever holds a name, IsOnlyNameOf, exclusive holds against this and other processes,
 * renames and copies, and clean-up of stale ".copy-" staging files. Each test works in its own
 * TempDir. InOtherProcess forks so a probe can run as another process would.
 */
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/temp_dir.h"

namespace {

using platform::File;

// Runs `probe` in a child process and returns what it returned.
bool InOtherProcess(const std::function<bool()>& probe) {
  pid_t pid = ::fork();
  // The child reports the probe's result as its exit status. _exit skips atexit handlers and the
  // flushing of stdio buffers copied from the parent.
  if (pid == 0) ::_exit(probe() ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that a signal killed, or that exited non-zero, counts as false.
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
  // From offset 8 of a 10-byte file only 2 bytes are left, so asking for 16 returns 2.
  EXPECT_EQ(f.Read(buf, 16), 2);  // short at the end, not an error
  EXPECT_TRUE(f.AtEnd());
  // -3 from the end of 10 bytes is offset 7, so "XY" overwrites the '7' and '8' and gives
  // "0123456XY9".
  ASSERT_TRUE(f.Seek(-3, platform::SeekFrom::End));
  EXPECT_TRUE(f.Write("XY", 2));
  // A negative absolute offset is refused, and the size stays 10.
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
  // A folder is refused, and so is the FIFO below, so only regular files open.
  EXPECT_FALSE(f.OpenExisting(dir.Folder(), platform::kOpenRead));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(f.OpenExisting(dir / "fifo", platform::kOpenRead));  // does not block
}

TEST(File, CreateTruncatesAndCanRefuseLinks) {
  TempDir dir;
  TempDir::Write(dir / "target", "old contents");
  ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  File f;
  // With followLinks off, a name that is a symlink is refused and the target's contents are left
  // as they were.
  EXPECT_FALSE(f.Create(dir / "link", {.followLinks = false}));
  EXPECT_EQ(TempDir::Read(dir / "target"), "old contents");
  // Create on an existing file truncates it to 0 bytes.
  ASSERT_TRUE(f.Create(dir / "target"));
  EXPECT_EQ(f.Size(), 0);
  EXPECT_TRUE(f.Write("new", 3));
  f.Close();
  EXPECT_EQ(TempDir::Read(dir / "target"), "new");
}

// Whatever has the name goes; the new file is the handle's alone, and no other
// file changes.
TEST(File, CreateNewReplacesWhateverHasTheNameAndWritesNowhereElse) {
  struct Case {
    const char* what;
    // plant puts something at the staging name before CreateNew runs.
    std::function<void(const TempDir&, const std::string&)> plant;
  };
  const Case cases[] = {
      {"nothing", [](const TempDir&, const std::string&) {}},
      {"an old file", [](const TempDir&, const std::string& at) { TempDir::Write(at, "old and longer"); }},
      {"a link to a file", [](const TempDir& dir, const std::string& at) {
         ASSERT_EQ(::symlink((dir / "victim").c_str(), at.c_str()), 0);
       }},
      {"a dangling link", [](const TempDir& dir, const std::string& at) {
         ASSERT_EQ(::symlink((dir / "planted").c_str(), at.c_str()), 0);
       }},
      {"a hard link", [](const TempDir& dir, const std::string& at) {
         // The hard link shares the victim's inode, so writing into the existing file would change
         // the victim too; a later check expects the victim to still read "keep me".
         ASSERT_EQ(::link((dir / "victim").c_str(), at.c_str()), 0);
       }},
      {"a pipe", [](const TempDir&, const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir::Write(dir / "victim", "keep me");
    const std::string at = dir / "Staging.tmp";
    c.plant(dir, at);
    File f;
    ASSERT_TRUE(f.CreateNew(at));
    EXPECT_EQ(f.Size(), 0);
    EXPECT_TRUE(f.Write("new", 3));
    // True only when the open file is reached by this name and by no other.
    EXPECT_TRUE(f.IsOnlyNameOf(at));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(TempDir::Read(at), "new");
    EXPECT_EQ(TempDir::Read(dir / "victim"), "keep me");
    // Creating through the dangling link would have made "planted".
    EXPECT_FALSE(std::filesystem::exists(dir / "planted"));
    struct stat st {};
    ASSERT_EQ(::lstat(at.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // A regular file with one link count is new and shared with nothing.
    EXPECT_EQ(st.st_nlink, 1u);
  }
}

TEST(File, CreateNewFailsWhereTheNameStaysTaken) {
  TempDir dir;
  File f;
  std::filesystem::create_directory(dir / "folder");
  // A folder at the name is neither removed nor replaced.
  EXPECT_FALSE(f.CreateNew(dir / "folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  TempDir::Write(dir / "held", "held bytes");
  File holder;
  ASSERT_TRUE(holder.OpenExisting(dir / "held", platform::kOpenReadWriteExclusive));
  // Another handle's exclusive hold keeps the name, and its bytes are kept.
  EXPECT_FALSE(f.CreateNew(dir / "held"));
  EXPECT_EQ(TempDir::Read(dir / "held"), "held bytes");
  // A missing parent folder and an empty name both fail, and the handle stays closed.
  EXPECT_FALSE(f.CreateNew(dir / "missing/new"));
  EXPECT_FALSE(f.CreateNew(""));
  EXPECT_FALSE(f.IsOpen());
}

TEST(File, OnlyAFileOfOneNameOpenedThereIsTheOnlyNameOfIt) {
  TempDir dir;
  TempDir::Write(dir / "file", "x");
  ASSERT_EQ(::symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
  File f;
  ASSERT_TRUE(f.OpenExisting(dir / "file", platform::kOpenRead));
  EXPECT_TRUE(f.IsOnlyNameOf(dir / "file"));
  EXPECT_FALSE(f.IsOnlyNameOf(dir / "link"));  // the link is a name of its own
  File throughLink;
  ASSERT_TRUE(throughLink.OpenExisting(dir / "link", platform::kOpenRead));
  // Opened through the link, the file is reached by another name, so the link is not its only
  // name.
  EXPECT_FALSE(throughLink.IsOnlyNameOf(dir / "link"));
  ASSERT_EQ(::link((dir / "file").c_str(), (dir / "second name").c_str()), 0);
  // A second hard link makes the name no longer the only one; unlinking it makes it the only one
  // again.
  EXPECT_FALSE(f.IsOnlyNameOf(dir / "file"));
  ASSERT_EQ(::unlink((dir / "second name").c_str()), 0);
  EXPECT_TRUE(f.IsOnlyNameOf(dir / "file"));
  TempDir::Write(dir / "other", "y");
  ASSERT_EQ(::rename((dir / "other").c_str(), (dir / "file").c_str()), 0);
  EXPECT_FALSE(f.IsOnlyNameOf(dir / "file"));  // the name went to another file
  f.Close();
  // A closed handle is the only name of nothing.
  EXPECT_FALSE(f.IsOnlyNameOf(dir / "file"));
}

TEST(File, RemovingALinkRemovesTheLinkOnly) {
  TempDir dir;
  TempDir::Write(dir / "target", "kept");
  File holder;
  ASSERT_TRUE(holder.OpenExisting(dir / "target", platform::kOpenReadWriteExclusive));
  ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  // The target is held exclusively, yet removing the link succeeds, because only the link is
  // touched.
  EXPECT_TRUE(platform::RemoveFile(dir / "link"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
  holder.Close();
  EXPECT_EQ(TempDir::Read(dir / "target"), "kept");
  ASSERT_EQ(::symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  EXPECT_TRUE(platform::RemoveFile(dir / "dangling"));
}

// A copy cut short by the death of its process leaves its staging file; the
// next clean-up takes it, and nothing else.
TEST(File, StaleCopiesAreRemovedAndNothingElse) {
  TempDir dir;
  TempDir::Write(dir / "source", std::string(1 << 20, 's'));
  pid_t pid = ::fork();
  if (pid == 0) {
    // As a full disk would, but the process dies of it mid-copy.
    std::signal(SIGXFSZ, SIG_DFL);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; the
    // 4096-byte cap against a 1 MiB source kills the child mid-copy.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    platform::CopyFileReplace(dir / "source", dir / "target");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The child must have been killed by the signal, not have returned from the copy.
  ASSERT_TRUE(WIFSIGNALED(status));
  std::set<std::string> left;
  for (auto& entry : std::filesystem::directory_iterator(dir.Folder()))
    left.insert(entry.path().filename().string());
  ASSERT_EQ(left.size(), 2u);  // the source and the cut copy
  // Of the two names left, takes whichever starts with ".copy-".
  const std::string cut = *std::next(left.begin(), left.begin()->starts_with(".copy-") ? 0 : 1);
  ASSERT_TRUE(cut.starts_with(".copy-"));

  // Names like ours that are not a copy's, or copies still written.
  const std::vector<std::string> kept = {".copy-abc", ".copy-abcdefg", "copy-abcdef", ".copy-ab_def",
                                         "x.copy-abcdef", ".Copy-abcdef"};
  for (const std::string& name : kept) TempDir::Write(dir / name, "other");
  std::filesystem::create_directory(dir / ".copy-folder");
  ASSERT_EQ(::symlink((dir / "source").c_str(), (dir / ".copy-link01").c_str()), 0);
  // Held open read-write while the clean-up runs, as a copy being written is, so the clean-up is
  // expected to leave it.
  TempDir::Write(dir / ".copy-Writ3n", "in progress");
  File writing;
  ASSERT_TRUE(writing.OpenExisting(dir / ".copy-Writ3n", platform::kOpenReadWrite));
  TempDir::Write(dir / ".copy-0ther2", "stale");

  // 2 is the cut copy plus ".copy-0ther2"; the near-miss names, the folder, the link, the open
  // file and the copy's target all stay.
  EXPECT_EQ(platform::RemoveStaleCopies(dir.Folder()), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / cut));
  EXPECT_FALSE(std::filesystem::exists(dir / ".copy-0ther2"));
  for (const std::string& name : kept) EXPECT_EQ(TempDir::Read(dir / name), "other") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".copy-folder"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ".copy-link01"));
  EXPECT_EQ(TempDir::Read(dir / ".copy-Writ3n"), "in progress");
  EXPECT_EQ(TempDir::Read(dir / "source").size(), 1u << 20);
  EXPECT_FALSE(std::filesystem::exists(dir / "target"));

  // The folder given as the settings store keeps it, or none: the current one.
  writing.Close();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Folder());
  // An empty folder means the current one; ".copy-Writ3n" is closed by now and is the one stale
  // copy left, so 1.
  EXPECT_EQ(platform::RemoveStaleCopies(""), 1);
  std::filesystem::current_path(previous);
  // A folder that does not exist yields 0 rather than failing.
  EXPECT_EQ(platform::RemoveStaleCopies(dir / "missing"), 0);
}

// The clean-up at a program's start may meet a copy that another program is
// making, and a reader of the copy's target: the copy's staging file is held
// from the moment it has a name until it has the target's, and the
// clean-up's look never makes the copy's hold fail, nor, once the file is the
// target, a reader's; however the three interleave.
TEST(File, CopiesMadeWhileTheCleanUpRunsAllSucceedAndStayReadable) {
  TempDir dir;
  TempDir::Write(dir / "source", "a model");
  TempDir::Write(dir / "kvxout.tmp", "the model before");
  std::atomic<bool> copying{true};
  // Summed over every clean-up pass; it stays 0 only if no pass ever takes a live staging file.
  std::atomic<int> removed{0};
  std::thread cleanUp([&] {
    while (copying) removed += platform::RemoveStaleCopies(dir.Folder());
  });
  std::atomic<int> refused{0};
  std::thread reader([&] {
    while (copying) refused += !File().OpenExisting(dir / "kvxout.tmp", platform::kOpenRead);
  });
  int failed = 0;
  // 5000 copies onto the same target, interleaving with both threads.
  for (int i = 0; i < 5000; ++i) failed += !platform::CopyFileReplace(dir / "source", dir / "kvxout.tmp");
  copying = false;
  cleanUp.join();
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(TempDir::Read(dir / "kvxout.tmp"), "a model");
  // Only the source and the target are left, so no staging file outlived its copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Folder()), {}), 2);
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
  // Closing the holder releases the file at once.
  EXPECT_TRUE(f.OpenExisting(dir / "held", platform::kOpenRead));
}

TEST(File, ExclusiveHoldShutsOutOtherProcesses) {
  TempDir dir;
  TempDir::Write(dir / "held", "held bytes");
  TempDir::Write(dir / "other", "other");
  File holder;
  ASSERT_TRUE(holder.OpenExisting(dir / "held", platform::kOpenReadWriteExclusive));

  // The same hold is expected to stop a forked process's open, remove, copy and rename.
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
  // Exclusive is refused while shared opens of the file exist.
  EXPECT_FALSE(exclusive.OpenExisting(dir / "a", platform::kOpenReadWriteExclusive));
}

TEST(File, RenameNoReplaceFailsOnExistingTarget) {
  TempDir dir;
  TempDir::Write(dir / "from", "from");
  TempDir::Write(dir / "to", "to");
  EXPECT_FALSE(platform::RenameNoReplace(dir / "from", dir / "to"));
  EXPECT_EQ(TempDir::Read(dir / "from"), "from");
  EXPECT_EQ(TempDir::Read(dir / "to"), "to");
  // A missing source fails without creating the new name.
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
  // A missing source leaves the existing target as it was.
  EXPECT_FALSE(platform::CopyFileReplace(dir / "missing", dir / "b"));
  EXPECT_EQ(TempDir::Read(dir / "b"), "aaa");
}

TEST(File, CopyOntoItselfKeepsTheFile) {
  TempDir dir;
  std::string big(3 << 20, 'z');
  big[12345] = 'q';
  TempDir::Write(dir / "a", big);
  // A copy that truncated the target first would lose the data. The 3 MiB file with a 'q' at
  // offset 12345 checks that every byte survives.
  EXPECT_TRUE(platform::CopyFileReplace(dir / "a", dir / "a"));
  EXPECT_EQ(TempDir::Read(dir / "a"), big);
  // The same file under a differently spelled path must be kept too.
  EXPECT_TRUE(platform::CopyFileReplace(dir / "a", dir.Folder() + "./a"));
  EXPECT_EQ(TempDir::Read(dir / "a"), big);
}

TEST(File, CopyLeavesNoStagingFileBehind) {
  TempDir dir;
  TempDir::Write(dir / "a", "aaa");
  ASSERT_TRUE(platform::CopyFileReplace(dir / "a", dir / "b"));
  int entries = 0;
  // Exactly two entries, the source and the copy, so no staging file remains.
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
