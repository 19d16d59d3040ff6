#pragma once
// The modeler's side of a test: a temp folder, and a settings store that
// names it once StoreTempFolder is called (until then there is no store).
#include <cstdlib>
#include <string>

#include "testing/temp_dir.h"

class ModelerFolders {
 public:
  ModelerFolders() { ::setenv("MODELER_REGISTRY", (store / "store.ini").c_str(), 1); }
  ~ModelerFolders() { ::unsetenv("MODELER_REGISTRY"); }
  ModelerFolders(const ModelerFolders&) = delete;
  ModelerFolders& operator=(const ModelerFolders&) = delete;

  void StoreTempFolder(const std::string& folder) {
    TempDir::Write(store / "store.ini",
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=" + folder + "\n");
  }

  TempDir store;
  TempDir temp;
};
