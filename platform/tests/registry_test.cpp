/*
 * Checks a read-only key opened from a text store whose sections are named by root and path, with
 * the store's file given by the MODELER_REGISTRY variable. Each test writes the store into its own
 * temporary folder and opens the key from it. The tests cover which section and line count,
 * blanks, line ends and case, why a key fails to open, the size limit, and how the store's path
 * follows the environment.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

constexpr const char* kRoot = "HKEY_LOCAL_MACHINE";
// Section headers name the root and this path joined by a backslash.
constexpr const char* kPath = "SOFTWARE\\Quendrix\\Brimlow\\path";

class Registry : public ::testing::Test {
 protected:
  // Every test points the store at a file in its own folder; TearDown unsets the variable so other
  // code falls back to the default location.
  void SetUp() override { ::setenv("MODELER_REGISTRY", (dir / "store.ini").c_str(), 1); }
  void TearDown() override { ::unsetenv("MODELER_REGISTRY"); }
  void Store(const std::string& text) { TempDir::Write(dir / "store.ini", text); }
  TempDir dir;
};

TEST_F(Registry, ReadsValuesOfItsSection) {
  Store("# the modeler's folders\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
        "temp=/wrong/\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\n"
        "temp=/home/user/modeler/temp/\r\n"
        "modeldata=/with spaces/ and = sign\n");
  auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("temp"), "/home/user/modeler/temp/");
  // Names match regardless of case, and a value may hold blanks and '='; only the first '='
  // separates. A trailing \r is dropped, and the same name in another section is not read.
  EXPECT_EQ(key->ReadString("MODELDATA"), "/with spaces/ and = sign");
  EXPECT_EQ(key->ReadString("missing"), std::nullopt);
}

// Blanks around a name or a value are no part of it; a value that is empty,
// or blank, is no value at all.
TEST_F(Registry, BlanksAroundNamesAndValuesAndEmptyValues) {
  struct Case {
    const char* line;
    std::optional<std::string> temp;
  };
  const Case cases[] = {
      {"temp = /x/", "/x/"},
      {"\t temp\t=\t/x/ \t\r", "/x/"},
      {"temp=  /with inner  blanks/  ", "/with inner  blanks/"},
      {"temp=", std::nullopt},
      {"temp=   \t", std::nullopt},
      {"temp=/x/\ntemp=", std::nullopt},  // the last line of a name counts
      {"temp=\ntemp= /y/", "/y/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case writes a store holding only this section and the case's lines.
    Store(std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\n") + c.line + "\n");
    auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("temp"), c.temp);
  }
}

// A store as editors save it: line ends of either kind, a byte-order mark,
// the key's name in any case.
TEST_F(Registry, StoresAsEditorsSaveThem) {
  // A byte-order mark, CRLF ends, a last line without a newline, and a section in lower case all
  // give the same value.
  const char* const stores[] = {
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=/x/\n",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\r\ntemp=/x/\r\n",
      "\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=/x/",
      "\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\r\ntemp=/x/\r\n",
      "[hkey_local_machine\\software\\quendrix\\brimlow\\PATH]\r\nTEMP=/x/\r\n",
  };
  for (const char* text : stores) {
    SCOPED_TRACE(text);
    Store(text);
    auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("temp"), "/x/");
  }
}

TEST_F(Registry, KeyDoesNotOpenWithoutStoreOrSection) {
  // The problem tells a missing file (kNoStore) from a file without the section (kNoKey); a
  // section for a shorter path does not count.
  platform::KeyOpenProblem problem{};
  EXPECT_FALSE(platform::RegistryKey::OpenReadOnly(kRoot, kPath, &problem));
  EXPECT_EQ(problem, platform::KeyOpenProblem::kNoStore);
  Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix]\ntemp=/x/\n");
  EXPECT_FALSE(platform::RegistryKey::OpenReadOnly(kRoot, kPath, &problem));
  EXPECT_EQ(problem, platform::KeyOpenProblem::kNoKey);
  Store("[hkey_local_machine\\software\\quendrix\\brimlow\\PATH]\n");
  auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath);
  ASSERT_TRUE(key);  // an empty key opens; its values are missing
  EXPECT_EQ(key->ReadString("temp"), std::nullopt);
}

TEST_F(Registry, AStoreOverOneMebibyteIsTooLarge) {
  const std::string section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=/x/\n";
  // Pads with a '#' comment line to exactly 1 << 20 = 1048576 bytes; one byte more gives
  // kTooLarge.
  std::string text = section + std::string((1 << 20) - section.size(), '#');
  Store(text);  // exactly 1 MiB: still a store
  platform::KeyOpenProblem problem{};
  auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath, &problem);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("temp"), "/x/");
  Store(text + "#");
  EXPECT_FALSE(platform::RegistryKey::OpenReadOnly(kRoot, kPath, &problem));
  EXPECT_EQ(problem, platform::KeyOpenProblem::kTooLarge);
}

TEST_F(Registry, StoreLocationFollowsTheEnvironment) {
  // MODELER_REGISTRY comes first; without it the store is XDG_CONFIG_HOME/modeler-registry.ini,
  // and without that HOME/.config/modeler-registry.ini.
  EXPECT_EQ(platform::SettingsStorePath(), dir / "store.ini");
  ::unsetenv("MODELER_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(platform::SettingsStorePath(), "/cfg/modeler-registry.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(platform::SettingsStorePath(), "/home/u/.config/modeler-registry.ini");
}

}  // namespace
