/*
 * Checks the raster rules of Canvas pixel by pixel: the byte order of colour values, clipping,
 * which end points lines and rectangles include, wide pens, polygon fill and outline, text cells,
 * resizing, and taking pictures from a file or an image. Picture turns a canvas into rows of
 * characters, so each expectation reads as a small drawing.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace {

using platform::Canvas;
using platform::TColor;

// TColor keeps red in the low byte and blue in the high byte, so 0x0000FF is red and 0x00FFFF, red
// plus green, is yellow.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;

// The canvas as rows of characters: '.' white, '#' black, 'R' red, 'Y'
// yellow, '?' anything else.
std::vector<std::string> Picture(const Canvas& canvas) {
  // Any colour outside the legend shows as '?', so an unexpected shade cannot pass for a known
  // one.
  const std::map<TColor, char> legend = {
      {kWhite, '.'}, {kBlack, '#'}, {kRed, 'R'}, {kYellow, 'Y'}};
  std::vector<std::string> rows;
  for (int y = 0; y < canvas.Height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.Width(); ++x) {
      auto found = legend.find(canvas.Pixel(x, y));
      row += found == legend.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Canvas, ColourValuesKeepRedInTheLowByte) {
  EXPECT_EQ(platform::ToQColor(kYellow), QColor(255, 255, 0));
  EXPECT_EQ(platform::ToQColor(0xFFFF00), QColor(0, 255, 255));  // aqua
  EXPECT_EQ(platform::ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(platform::FromQRgb(qRgb(0x56, 0x34, 0x12)), 0x123456u);

  Canvas canvas(3, 2);
  // A new canvas starts white.
  EXPECT_EQ(canvas.Pixel(2, 1), kWhite);
  canvas.SetPixel(2, 1, 0x123456);
  EXPECT_EQ(canvas.Pixel(2, 1), 0x123456u);
  EXPECT_EQ(canvas.Image().pixel(2, 1), qRgb(0x56, 0x34, 0x12));
  // Outside the raster: no colour to read, nothing to write.
  canvas.SetPixel(3, 0, kBlack);
  canvas.SetPixel(-1, 0, kBlack);
  // kNoColor is what a read outside the raster returns, as opposed to any real colour.
  EXPECT_EQ(canvas.Pixel(3, 0), platform::kNoColor);
  EXPECT_EQ(canvas.Pixel(0, -1), platform::kNoColor);
  EXPECT_EQ(canvas.Pixel(0, 2), platform::kNoColor);
}

TEST(Canvas, FillRectExcludesTheRightAndBottomEdgesAndClips) {
  Canvas canvas(6, 4);
  canvas.SetBrushColor(kBlack);
  // Covers x from 1 to 3 and y from 1 to 2: the right edge at x 4 and the bottom edge at y 3 are
  // excluded.
  canvas.FillRect(1, 1, 4, 3);
  // Left equals right, so the width is zero.
  canvas.FillRect(5, 3, 5, 4);  // empty
  canvas.FillRect(4, 2, 2, 1);  // inverted: empty
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{
                                 "......",
                                 ".###..",
                                 ".###..",
                                 "......",
                             }));
  canvas.SetBrushColor(kRed);
  // Clipped to the canvas, this fills all of it.
  canvas.FillRect(-100, -100, 100, 100);
  EXPECT_EQ(Picture(canvas), std::vector<std::string>(4, "RRRRRR"));
}

TEST(Canvas, OnePixelLinesExcludeTheirLastPoint) {
  Canvas canvas(6, 5);
  canvas.MoveTo(0, 0);
  // Paints x from 0 to 4 and leaves the pen at (5, 0). The next line starts there and paints (5,
  // 0) to (5, 3), so the corner is painted once and (5, 4) stays white.
  canvas.LineTo(5, 0);
  EXPECT_EQ(canvas.PenPos(), QPoint(5, 0));
  canvas.LineTo(5, 4);
  canvas.MoveTo(2, 2);
  canvas.LineTo(2, 2);  // length 0: nothing
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{
                                 "######",
                                 ".....#",
                                 ".....#",
                                 ".....#",
                                 "......",
                             }));
}

TEST(Canvas, SlantedLinesTakeTheNearestPixelAndHalvesTowardTheEnd) {
  struct Case {
    QPoint from, to;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      // Shallow: y = x / 2, halves at x = 1 and x = 3 go toward the end point.
      {{0, 0}, {4, 2}, {"#....", ".##..", "...#."}},
      {{4, 2}, {0, 0}, {".#...", "..##.", "....#"}},
      // Steep, with the same rule on the other axis.
      {{0, 0}, {2, 4}, {"#..", ".#.", ".#.", "..#", "..."}},
      // Diagonal: x is the major axis, one pixel per step.
      {{4, 4}, {0, 0}, {".....", ".#...", "..#..", "...#.", "....#"}},
      // y = x / 3: thirds round to the nearer pixel.
      {{0, 0}, {6, 2}, {"##.....", "..###..", ".....#."}},
  };
  for (const Case& c : cases) {
    const int width = int(c.picture[0].size());
    const int height = int(c.picture.size());
    // Each canvas takes its size from the expected picture.
    Canvas canvas(width, height);
    canvas.MoveTo(c.from.x(), c.from.y());
    canvas.LineTo(c.to.x(), c.to.y());
    EXPECT_EQ(Picture(canvas), c.picture) << "from " << c.from.x() << "," << c.from.y();
  }
}

TEST(Canvas, PolylinePaintsEveryJoinOnceAndLeavesThePenPosition) {
  Canvas canvas(5, 5);
  canvas.SetPenColor(kYellow);
  canvas.MoveTo(4, 4);
  const QPoint points[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  // The segments run (0,0) to (3,0) to (3,3) to (0,3). Each excludes its end point, which the next
  // segment paints, so the final point (0, 3) stays white, and the pen stays at (4, 4).
  canvas.Polyline(points);
  EXPECT_EQ(canvas.PenPos(), QPoint(4, 4));
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{
                                 "YYYY.",
                                 "...Y.",
                                 "...Y.",
                                 ".YYY.",
                                 ".....",
                             }));
}

TEST(Canvas, ThreePixelPenPaintsASquareAtEveryPointEndIncluded) {
  Canvas canvas(8, 5);
  canvas.SetPenWidth(3);
  canvas.SetPenColor(kRed);
  canvas.MoveTo(2, 2);
  // A square of 3 × 3 is drawn at each of x 2 to 5, so the red covers x 1 to 6 and y 1 to 3.
  canvas.LineTo(5, 2);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{
                                 "........",
                                 ".RRRRRR.",
                                 ".RRRRRR.",
                                 ".RRRRRR.",
                                 "........",
                             }));
  // A dot of the wide pen, clipped at the corner.
  Canvas dot(3, 3);
  dot.SetPenWidth(3);
  dot.MoveTo(0, 0);
  // A zero-length line with the wide pen still paints its square, here x and y from -1 to 1, of
  // which only 0 to 1 is on the canvas.
  dot.LineTo(0, 0);
  EXPECT_EQ(Picture(dot), (std::vector<std::string>{"##.", "##.", "..."}));
  dot.SetPenWidth(0);  // draws as width 1
  EXPECT_EQ(dot.PenWidth(), 1);
}

TEST(Canvas, PolygonFillsThePixelCentresInsideThenOutlinesWithThePen) {
  Canvas canvas(6, 5);
  canvas.SetBrushColor(kYellow);
  const QPoint rectangle[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  // The default pen is black: the outline covers the rectangle's edges, and the yellow fill shows
  // only at the two pixels inside them.
  canvas.Polygon(rectangle);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{
                                 "......",
                                 ".####.",
                                 ".#YY#.",
                                 ".####.",
                                 "......",
                             }));

  // The fill alone covers what FillRect covers: seen with a pen of the
  // brush's colour.
  Canvas same(6, 5);
  same.SetBrushColor(kYellow);
  same.SetPenColor(kYellow);
  same.Polygon(rectangle);
  Canvas filled(6, 5);
  filled.SetBrushColor(kYellow);
  // FillRect(1, 1, 5, 4) covers x 1 to 4 and y 1 to 3, which is the fill and the outline together;
  // a pen in the brush's colour makes the two indistinguishable.
  filled.FillRect(1, 1, 5, 4);
  EXPECT_EQ(Picture(same), Picture(filled));
}

TEST(Canvas, PolygonFillOfATriangleAndTheAlternateRule) {
  Canvas triangle(7, 5);
  triangle.SetBrushColor(kYellow);
  triangle.SetPenColor(kYellow);
  const QPoint corners[] = {{0, 0}, {6, 0}, {0, 4}};
  triangle.Polygon(corners);
  // Fill: row y up to x < 6 - 1.5 y; outline: the three edges by the line rule.
  EXPECT_EQ(Picture(triangle), (std::vector<std::string>{
                                   "YYYYYYY",
                                   "YYYYYY.",
                                   "YYYY...",
                                   "YYY....",
                                   "Y......",
                               }));

  // Two overlapping squares drawn as one self-crossing outline: the overlap
  // is crossed twice and stays unfilled.
  Canvas twice(8, 8);
  twice.SetBrushColor(kYellow);
  // A white pen leaves the outline invisible on the white canvas, so only the fill shows.
  twice.SetPenColor(kWhite);
  const QPoint path[] = {{0, 0}, {5, 0}, {5, 5}, {2, 5}, {2, 2}, {7, 2},
                         {7, 7}, {2, 7}, {2, 5}, {0, 5}};
  twice.Polygon(path);
  EXPECT_EQ(Picture(twice), (std::vector<std::string>{
                                "........",
                                ".YYYY...",
                                ".Y......",
                                ".Y....Y.",
                                ".Y....Y.",
                                "......Y.",
                                "...YYYY.",
                                "........",
                            }));
}

TEST(Canvas, DegeneratePolygonsPaintNothing) {
  Canvas canvas(4, 4);
  canvas.SetBrushColor(kBlack);
  const QPoint dot[] = {{2, 2}, {2, 2}, {2, 2}};
  // Three equal corners give edges of length zero, which paint nothing, and no area.
  canvas.Polygon(dot);
  // The outline in the default black pen paints (0,1) to (2,1), then (3,1) to (2,1), then (1,1),
  // so the whole of row 1.
  const QPoint flat[] = {{0, 1}, {3, 1}, {1, 1}};  // no area: only its outline
  canvas.Polygon(flat);
  // An empty list of corners paints nothing.
  canvas.Polygon({});
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"....", "####", "....", "...."}));
}

TEST(Canvas, ShapesReachingFarOutsideAreClipped) {
  Canvas canvas(8, 6);
  canvas.SetBrushColor(kYellow);
  // Corners near the limits of int. The fill covers rows 0 to 3, the bottom edge at y 4 is drawn
  // in the default black pen, and the two lines cross the whole canvas.
  const QPoint huge[] = {{-2147483647, -2147483647}, {2147483647, -2147483647},
                         {2147483647, 4}, {-2147483647, 4}};
  canvas.Polygon(huge);
  canvas.MoveTo(-2000000000, 2);
  canvas.LineTo(2000000000, 2);
  canvas.MoveTo(3, 2000000000);
  canvas.LineTo(3, -2000000000);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{
                                 "YYY#YYYY",
                                 "YYY#YYYY",
                                 "########",
                                 "YYY#YYYY",
                                 "########",
                                 "...#....",
                             }));
}

TEST(Canvas, TextFillsItsCellWithTheBrushAndDrawsInTheFontColour) {
  Canvas canvas(80, 30);
  canvas.SetBrushColor(kBlack);
  canvas.SetFontColor(kWhite);
  // The red pen must not show: text uses only the brush and the font colour.
  canvas.SetPenColor(kRed);
  canvas.TextOut(2, 3, "Front");
  int white = 0;
  int black = 0;
  int cellRight = 0;
  int cellBottom = 0;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const TColor pixel = canvas.Pixel(x, y);
      // Exactly two colours means the glyphs are drawn without shades between them and the pen is
      // not used.
      ASSERT_TRUE(pixel == kWhite || pixel == kBlack) << x << "," << y;
      if (pixel == kBlack) {
        ++black;
        cellRight = std::max(cellRight, x);
        cellBottom = std::max(cellBottom, y);
      }
      // The cell starts at the given point (2, 3).
      if (x < 2 || y < 3) {
        ASSERT_EQ(pixel, kWhite) << "outside the cell at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(black, 0);
  // Some glyph pixels in white inside the black cell.
  for (int y = 3; y <= cellBottom; ++y)
    for (int x = 2; x <= cellRight; ++x) white += canvas.Pixel(x, y) == kWhite;
  // White pixels inside the bounding box of the black cell are the glyph strokes.
  EXPECT_GT(white, 5);
}

TEST(Canvas, ResizingKeepsTheSharedPixelsAndReportsChanges) {
  Canvas canvas(3, 2);
  int changes = 0;
  canvas.SetOnChange([&] { ++changes; });
  canvas.SetBrushColor(kBlack);
  canvas.FillRect(0, 0, 3, 2);
  // The pixels of the shared area keep their colour, and the new column is white.
  canvas.SetSize(4, 1);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"###."}));
  canvas.SetSize(2, 3);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"##", "..", ".."}));
  // One change for FillRect and one for each of the two resizes.
  EXPECT_EQ(changes, 3);
  // A negative width leaves no pixels, so both sizes read 0.
  canvas.SetSize(-1, 5);  // no pixels: empty
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_EQ(canvas.Height(), 0);
}

TEST(Canvas, LoadsABmpFileAndRefusesOtherBytes) {
  TempDir dir;
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 0));
  picture.setPixel(1, 1, qRgb(0, 0, 255));
  ASSERT_TRUE(picture.save(QString::fromStdString(dir / "p.bmp"), "BMP"));
  TempDir::Write(dir / "bad.bmp", "BM this is no bitmap");
  ASSERT_TRUE(picture.save(QString::fromStdString(dir / "p.png"), "PNG"));

  Canvas canvas(5, 5);
  EXPECT_TRUE(canvas.LoadFromFile(QString::fromStdString(dir / "p.bmp")));
  // Blue is not in the legend, so it shows as '?'.
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"RRR", "R?R"}));
  // In TColor, blue is the high byte.
  EXPECT_EQ(canvas.Pixel(1, 1), 0xFF0000u);  // blue

  EXPECT_FALSE(canvas.LoadFromFile(QString::fromStdString(dir / "bad.bmp")));
  EXPECT_FALSE(canvas.LoadFromFile(QString::fromStdString(dir / "p.png")));
  EXPECT_FALSE(canvas.LoadFromFile(QString::fromStdString(dir / "missing.bmp")));
  // Each failed load leaves the canvas's size and pixels as the last good load left them.
  EXPECT_EQ(canvas.Width(), 3);
  EXPECT_EQ(canvas.Pixel(0, 0), kRed);
}

TEST(Canvas, AssignTakesACopyOfThePictureAndItsSize) {
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(qRgb(255, 0, 0));
  Canvas canvas(5, 5);
  int changes = 0;
  canvas.SetOnChange([&] { ++changes; });
  canvas.Assign(picture);
  // Assign reports one change.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"RRR", "RRR"}));
  canvas.SetPixel(0, 0, 0xFF0000);
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));  // the picture itself is untouched
}

}  // namespace
