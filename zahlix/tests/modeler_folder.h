#pragma once
// A settings store in a scratch folder whose key names <scratch>/temp/ as the
// modeler's temp folder; $MODELER_REGISTRY points at it while this lives.

#include <filesystem>
#include <string>

#include "testing/settings_store.h"
#include "testing/temp_dir.h"

namespace zahlix::test {

class ModelerFolder {
 public:
  explicit ModelerFolder(const TempDir& scratch) : folder_((scratch / "temp") + "/") {
    std::filesystem::create_directory(scratch / "temp");
    store_.WriteModelerKey(folder_);
  }

  // Empties the store: the key no longer opens.
  void RemoveKey() const { store_.Write(""); }

  std::string Store() const { return store_.Path(); }
  // The temp folder, ending in a separator.
  const std::string& Folder() const { return folder_; }
  std::string operator/(const std::string& name) const { return folder_ + name; }
  bool Holds(const std::string& name) const { return std::filesystem::exists(folder_ + name); }

 private:
  ScratchSettingsStore store_;
  std::string folder_;
};

}  // namespace zahlix::test
