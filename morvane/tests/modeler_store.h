#pragma once
// A settings store of a test's own that names the modeler's folders.

#include <cstdlib>
#include <string>

#include "testing/temp_dir.h"

// Writes the modeler's key with the two folders into `store` and makes it
// the store every lookup of this process and its children reads.
inline void UseModelerStore(const std::string& store, const std::string& temp,
                            const std::string& modeldata = "") {
  TempDir::Write(store, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=" + temp +
                            "\nmodeldata=" + modeldata + "\n");
  ::setenv("MODELER_REGISTRY", store.c_str(), 1);
}
