/*
 * Checks that ClearImage fills every pixel with the given colour, both on an image control's
 * canvas and on a bare canvas.
 */
#include "shared/clearimage.h"

#include <gtest/gtest.h>

namespace {

TEST(ClearImage, FillsEveryPixelOfTheImageIncludingTheLastRowAndColumn) {
  platform::ImageControl image(384, 288);
  // Setting the far corner first means a fill that stops one row or column short leaves a pixel
  // that the loop catches.
  image.Canvas().SetPixel(383, 287, 0x123456);
  shared::ClearImage(image, 0x000000);
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 384; ++x) ASSERT_EQ(image.Canvas().Pixel(x, y), 0u) << x << "," << y;
  EXPECT_EQ(image.Canvas().BrushColor(), 0u);  // the brush keeps the colour

  platform::Canvas hidden(5, 3);
  shared::ClearImage(hidden, 0x00FFFF);
  EXPECT_EQ(hidden.Pixel(0, 0), 0x00FFFFu);
  EXPECT_EQ(hidden.Pixel(4, 2), 0x00FFFFu);
}

}  // namespace
