#pragma once
// A settings store of a test's own. While it lives, $MODELER_REGISTRY names
// its file, so every lookup of this process (and of the programs it starts)
// reads it. Until something is written there is no store: the key does not
// open.

#include <cstdlib>
#include <string>

#include "testing/temp_dir.h"

class ScratchSettingsStore {
 public:
  ScratchSettingsStore() { ::setenv("MODELER_REGISTRY", Path().c_str(), 1); }
  ~ScratchSettingsStore() { ::unsetenv("MODELER_REGISTRY"); }
  ScratchSettingsStore(const ScratchSettingsStore&) = delete;
  ScratchSettingsStore& operator=(const ScratchSettingsStore&) = delete;

  // The modeler's key with its temp folder and, when not empty, its
  // model-data folder, both as given (a folder ends in a separator).
  void WriteModelerKey(const std::string& temp, const std::string& modeldata = "") const {
    WriteModelerValues("temp=" + temp + "\n" + (modeldata.empty() ? "" : "modeldata=" + modeldata + "\n"));
  }
  // The modeler's key with the given `name=value` lines.
  void WriteModelerValues(const std::string& lines) const {
    Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\n" + lines);
  }
  void Write(const std::string& text) const { TempDir::Write(Path(), text); }
  std::string Path() const { return dir_ / "store.ini"; }

 private:
  TempDir dir_;
};
