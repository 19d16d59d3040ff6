#include "platform/registry.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

constexpr const char* kRoot = "HKEY_LOCAL_MACHINE";
constexpr const char* kPath = "SOFTWARE\\Quendrix\\Brimlow\\path";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("MODELER_REGISTRY", (dir / "store.ini").c_str(), 1); }
  void TearDown() override { ::unsetenv("MODELER_REGISTRY"); }
  void Store(const std::string& text) { TempDir::Write(dir / "store.ini", text); }
  TempDir dir;
};

TEST_F(Registry, ReadsValuesOfItsSectionVerbatim) {
  Store("# the modeler's folders\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
        "temp=/wrong/\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\n"
        "temp=/home/user/modeler/temp/\r\n"
        "modeldata= /with spaces/ and = sign \n"
        "empty=\n");
  auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("temp"), "/home/user/modeler/temp/");
  EXPECT_EQ(key->ReadString("MODELDATA"), " /with spaces/ and = sign ");
  EXPECT_EQ(key->ReadString("empty"), "");
  EXPECT_EQ(key->ReadString("missing"), std::nullopt);
}

TEST_F(Registry, KeyDoesNotOpenWithoutStoreOrSection) {
  EXPECT_FALSE(platform::RegistryKey::OpenReadOnly(kRoot, kPath));
  Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix]\ntemp=/x/\n");
  EXPECT_FALSE(platform::RegistryKey::OpenReadOnly(kRoot, kPath));
  Store("[hkey_local_machine\\software\\quendrix\\brimlow\\PATH]\n");
  auto key = platform::RegistryKey::OpenReadOnly(kRoot, kPath);
  ASSERT_TRUE(key);  // an empty key opens; its values are missing
  EXPECT_EQ(key->ReadString("temp"), std::nullopt);
}

TEST_F(Registry, StoreLocationFollowsTheEnvironment) {
  EXPECT_EQ(platform::SettingsStorePath(), dir / "store.ini");
  ::unsetenv("MODELER_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(platform::SettingsStorePath(), "/cfg/modeler-registry.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(platform::SettingsStorePath(), "/home/u/.config/modeler-registry.ini");
}

}  // namespace
