#pragma once
// The modeler's side of a test: a temp folder, and a settings store that
// names it once StoreTempFolder is called (until then there is no store).
#include <string>

#include "testing/settings_store.h"
#include "testing/temp_dir.h"

class ModelerFolders {
 public:
  void StoreTempFolder(const std::string& folder) { store.WriteModelerKey(folder); }

  ScratchSettingsStore store;
  TempDir temp;
};
