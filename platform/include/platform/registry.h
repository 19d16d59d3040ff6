#pragma once
// The registry, realised as a settings store: a text file with one section
// per key path and `name=value` lines, read only.
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quendrix\Brimlow\path]
//   temp=/home/user/modeler/temp/
//   modeldata=/home/user/modeler/data/
//
// A value runs verbatim from after the '=' to the end of its line (a trailing
// carriage return is dropped); lines starting with '#' or ';' and blank lines
// are ignored. Key paths and value names compare without regard to ASCII case,
// as the registry's do. The store lives at $MODELER_REGISTRY when that is set,
// else at $XDG_CONFIG_HOME/modeler-registry.ini (~/.config when unset).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the settings store is looked for.
std::string SettingsStorePath();

class RegistryKey {
 public:
  // Opens `root\path` for reading values; nullopt when the store is missing or
  // unreadable or holds no such section (the key does not open).
  static std::optional<RegistryKey> OpenReadOnly(std::string_view root, std::string_view path);

  // The string value `name`; nullopt when the key has no such value.
  std::optional<std::string> ReadString(std::string_view name) const;

 private:
  std::map<std::string, std::string> values_;  // names in lower case
};

}  // namespace platform
