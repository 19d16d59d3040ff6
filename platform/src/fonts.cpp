#include "platform/fonts.h"

namespace platform {

namespace {

QFont Font(const char* family) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(kUiFontPixels);
  font.setStyleHint(QFont::SansSerif);  // where the family is missing, a sans serif stands in
  return font;
}

}  // namespace

QFont UiFont() { return Font(kUiFontFamily); }

QFont FixedPitchUiFont() { return Font(kFixedPitchUiFontFamily); }

}  // namespace platform
