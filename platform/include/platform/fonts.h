#pragma once
// The windows' fonts: a 12-pixel Japanese UI font of proportional pitch for
// everything, and one of fixed pitch where a layout asks for it. Free fonts
// with the metrics the layouts were made for (Debian fonts-ipafont-gothic).

#include <QFont>

namespace platform {

inline constexpr const char* kUiFontFamily = "IPAPGothic";
inline constexpr const char* kFixedPitchUiFontFamily = "IPAGothic";
inline constexpr int kUiFontPixels = 12;

// The application object makes it every window's font.
QFont UiFont();
QFont FixedPitchUiFont();

}  // namespace platform
