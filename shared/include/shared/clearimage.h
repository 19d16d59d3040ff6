#pragma once
#include "platform/canvas.h"
#include "platform/imagecontrol.h"

namespace shared {

// Fills the whole image with one colour: the canvas's brush takes the colour
// (and keeps it), and the rectangle from (0, 0) to (width, height) is filled.
void ClearImage(platform::Canvas& canvas, platform::TColor color);
void ClearImage(platform::ImageControl& image, platform::TColor color);

}  // namespace shared
