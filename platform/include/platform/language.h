#pragma once
#include <cstdint>

namespace platform {

constexpr int16_t kLangJapanese = 1041;
constexpr int16_t kLangEnglishUS = 1033;

// The system default language id: 1041 when the language of the process
// locale (the first set of LC_ALL, LC_MESSAGES, LANG) is Japanese, else 1033.
int16_t GetSystemDefaultLangID();

}  // namespace platform
