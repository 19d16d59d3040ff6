#pragma once
// The registry, realised as a settings store: a text file with one section
// per key path and `name=value` lines, read only.
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quendrix\Brimlow\path]
//   temp=/home/user/modeler/temp/
//   modeldata=/home/user/modeler/data/
//
// A value runs from after the '=' to the end of its line; blanks (spaces and
// tabs) around names and values and a trailing carriage return are dropped,
// and a value left empty counts as missing. Lines starting with '#' or ';' and
// blank lines are ignored. Key paths and value names compare without regard
// to ASCII case, as the registry's do. The store lives at $MODELER_REGISTRY
// when that is set, else at $XDG_CONFIG_HOME/modeler-registry.ini (~/.config
// when unset); a store of more than 1 MiB is refused as too large.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the settings store is looked for.
std::string SettingsStorePath();

// Why a key did not open.
enum class KeyOpenProblem {
  kNoStore,   // the store is missing or cannot be read
  kTooLarge,  // the store is larger than a settings store can be
  kNoKey,     // the store holds no such section
};

class RegistryKey {
 public:
  // Opens `root\path` for reading values; nullopt when the key does not open,
  // with the reason in `problem` when one is passed.
  static std::optional<RegistryKey> OpenReadOnly(std::string_view root, std::string_view path,
                                                 KeyOpenProblem* problem = nullptr);

  // The string value `name`; nullopt when the key has no such value or it is
  // empty.
  std::optional<std::string> ReadString(std::string_view name) const;

 private:
  std::map<std::string, std::string> values_;  // names in lower case
};

}  // namespace platform
