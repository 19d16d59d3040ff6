/*
 * Fills a whole canvas, or an image control's canvas, with one colour through its brush.
 */
#include "shared/clearimage.h"

namespace shared {

void ClearImage(platform::Canvas& canvas, platform::TColor color) {
  canvas.SetBrushColor(color);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
}

void ClearImage(platform::ImageControl& image, platform::TColor color) {
  ClearImage(image.Canvas(), color);
}

}  // namespace shared
