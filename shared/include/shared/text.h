#pragma once
// A text the programs show, in both of their languages. The window layouts
// hold the Japanese texts; every other language id gets the English ones.

#include <cstdint>

#include "platform/language.h"

namespace shared {

struct Text {
  const char* japanese;  // UTF-8
  const char* english;

  const char* In(int16_t languageId) const {
    return languageId == platform::kLangJapanese ? japanese : english;
  }
};

}  // namespace shared
