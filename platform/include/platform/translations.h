#pragma once
// Qt's own texts (the standard buttons of boxes and dialogs) in the language
// that the programs' captions use.

#include <cstdint>

namespace platform {

// Installs Qt's translations for the language id (1041 Japanese) or removes
// them (any other id: Qt's English). Each program calls it where it stores
// its language id, so that captions and buttons never disagree. False when
// the language's translations are not installed on the system.
bool SelectQtTranslations(int16_t languageId);

}  // namespace platform
