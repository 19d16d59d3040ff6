#pragma once
// A settings store in a scratch folder whose key names <scratch>/temp/ as the
// modeler's temp folder; $MODELER_REGISTRY points at it while this lives.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/temp_dir.h"

namespace zahlix::test {

class ModelerFolder {
 public:
  explicit ModelerFolder(const TempDir& scratch)
      : store_(scratch / "store.ini"), folder_((scratch / "temp") + "/") {
    std::filesystem::create_directory(scratch / "temp");
    ::setenv("MODELER_REGISTRY", store_.c_str(), 1);
    TempDir::Write(store_, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=" + folder_ + "\n");
  }
  ~ModelerFolder() { ::unsetenv("MODELER_REGISTRY"); }
  ModelerFolder(const ModelerFolder&) = delete;
  ModelerFolder& operator=(const ModelerFolder&) = delete;

  // Empties the store: the key no longer opens.
  void RemoveKey() const { TempDir::Write(store_, ""); }

  const std::string& Store() const { return store_; }
  // The temp folder, ending in a separator.
  const std::string& Folder() const { return folder_; }
  std::string operator/(const std::string& name) const { return folder_ + name; }
  bool Holds(const std::string& name) const { return std::filesystem::exists(folder_ + name); }

 private:
  std::string store_;
  std::string folder_;
};

}  // namespace zahlix::test
