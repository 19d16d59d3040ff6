/*
 * Picks Japanese or US English from the first non-empty of LC_ALL, LC_MESSAGES and LANG. If none
 * of them is set, it returns US English.
 */
#include "platform/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {

int16_t GetSystemDefaultLangID() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty value falls through, so LC_ALL="" with LANG=ja_JP gives Japanese.
    if (!value || !*value) continue;
    // "ja", "ja_JP.UTF-8", "ja_JP@..." are Japanese; "jav..." is not.
    bool japanese = std::strncmp(value, "ja", 2) == 0 &&
                    (value[2] == '\0' || value[2] == '_' || value[2] == '.' || value[2] == '@');
    return japanese ? kLangJapanese : kLangEnglishUS;
  }
  return kLangEnglishUS;
}

}  // namespace platform
