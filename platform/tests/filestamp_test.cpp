#include "platform/filestamp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "testing/temp_dir.h"

namespace {

using platform::PathStamp;
using platform::StampOf;

// Every change of a file or of the entries and rights of its folder gives
// another stamp. Before each case the file and the folder are dated back, as
// they would be between the tries of a program, so that a change within one
// tick of the file system's clock still shows.
TEST(PathStamp, ChangesWithTheFileOrItsFolderAndNothingElse) {
  TempDir dir;
  const std::string folder = dir / "temp";
  const std::string file = folder + "/kvxout.tmp";
  std::filesystem::create_directory(folder);
  TempDir::Write(file, "model");
  const auto dateBack = [](const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
  };

  struct Case {
    const char* what;
    std::function<void()> change;
    bool fileChanges, folderChanges;
  };
  const Case cases[] = {
      {"nothing", [] {}, false, false},
      {"read", [&] { (void)TempDir::Read(file); }, false, false},
      {"the file rewritten", [&] { TempDir::Write(file, "model"); }, true, false},
      {"the file replaced", [&] {
         TempDir::Write(folder + "/new", "model");
         std::filesystem::rename(folder + "/new", file);
       }, true, true},
      {"another file added", [&] { TempDir::Write(folder + "/other", ""); }, false, true},
      {"the folder made read-only", [&] { ::chmod(folder.c_str(), 0555); }, false, true},
  };
  for (const Case& c : cases) {
    dateBack(file);
    dateBack(folder);
    const PathStamp fileBefore = StampOf(file), folderBefore = StampOf(folder);
    c.change();
    EXPECT_EQ(StampOf(file) != fileBefore, c.fileChanges) << c.what;
    EXPECT_EQ(StampOf(folder) != folderBefore, c.folderChanges) << c.what;
  }
  ::chmod(folder.c_str(), 0755);

  EXPECT_TRUE(StampOf(file).exists);
  EXPECT_FALSE(StampOf(folder + "/missing").exists);
  EXPECT_EQ(StampOf(folder + "/missing"), PathStamp{});
}

}  // namespace
