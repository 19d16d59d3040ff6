#pragma once
// A raster of 32-bit pixels with the drawing conventions of the programs'
// image controls. Lines, rectangles and polygons are rasterised here, pixel
// by pixel, by the rules below; QPainter is used for text only.
//
// Coordinates are pixels, x to the right and y downwards; lines and fills
// sample pixel (x, y) at the point (x, y). Drawing may reach outside the
// raster: what falls outside is clipped, pixel by pixel, and never changes
// the pixels inside.
//
// - FillRect(left, top, right, bottom) fills left <= x < right and
//   top <= y < bottom with the brush colour: the right and bottom edges are
//   excluded; an empty or inverted rectangle fills nothing.
// - A line from A to B (LineTo, each segment of Polyline and of a polygon's
//   outline) steps one pixel at a time along its major axis (the axis of the
//   larger distance, x when both are equal) and takes, for each step, the
//   pixel of the minor axis nearest the ideal line; at an exact half it takes
//   the one nearer to B. The pixels form an 8-connected path.
//   With a pen of width 1 the path excludes B itself, so joined segments never
//   paint a pixel twice and a segment of length 0 paints nothing. A pen of
//   width w > 1 paints a w x w square at every pixel of the path, B included
//   (the square's left and top are x - w / 2 and y - w / 2, integer halving).
// - Polygon(points) fills the closed polygon with the brush colour by the
//   alternate (even-odd) rule: pixel (x, y) is filled when the point (x, y)
//   lies inside; a point on the boundary counts as inside on a left or top
//   edge and outside on a right or bottom edge, so the fill of a rectangle is
//   what FillRect fills. Then the closed outline (the segments from each
//   point to the next and from the last point back to the first) is drawn
//   with the pen by the line rule above, which covers the right and bottom
//   edges too.
// - TextOut(x, y, text) fills the text's cell, the text width by the font's
//   line height from (x, y), with the brush colour and draws the text in the
//   font colour, without antialiasing, so every pixel is either the brush or
//   the font colour.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace platform {

// A colour value 0x00BBGGRR: red in the low byte, green in the second, blue
// in the third (0x00FFFF is yellow, 0xFFFF00 aqua). The high byte is ignored.
using TColor = std::uint32_t;

// What Pixel() gives for a position outside the raster: no colour.
constexpr TColor kNoColor = 0xFFFFFFFF;

constexpr QRgb ToQRgb(TColor color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr TColor FromQRgb(QRgb rgb) {
  return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
inline QColor ToQColor(TColor color) { return QColor::fromRgb(ToQRgb(color)); }

class Canvas {
 public:
  // An empty raster (0 x 0). Pen: black, width 1; brush: white; font: the
  // application's font in black.
  Canvas() = default;
  // A raster of the given size, every pixel white.
  Canvas(int width, int height);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  // A new size; the pixels the old and the new size share keep their
  // colour, the others become white. A size without pixels (a width or
  // height of 0 or less) makes the raster empty, 0 x 0.
  void SetSize(int width, int height);

  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor color) { penColor_ = color; }
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }  // 0 draws as 1
  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor color) { brushColor_ = color; }
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color) { fontColor_ = color; }
  const QFont& Font() const { return font_; }
  void SetFont(const QFont& font) { font_ = font; }

  QPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
  // A line from the pen position to (x, y), which becomes the pen position.
  void LineTo(int x, int y);
  // Segments from each point to the next; the pen position is not used or moved.
  void Polyline(std::span<const QPoint> points);
  void Polygon(std::span<const QPoint> points);
  void FillRect(int left, int top, int right, int bottom);
  void TextOut(int x, int y, const QString& text);

  TColor Pixel(int x, int y) const;  // kNoColor outside the raster
  void SetPixel(int x, int y, TColor color);  // ignored outside the raster

  // Replaces the raster with the picture of a BMP file, taking its size.
  // False, with the raster unchanged, when the file cannot be read as one.
  bool LoadFromFile(const QString& path);
  // Replaces the raster with a copy of the picture, taking its size.
  void Assign(const QImage& picture);

  // The pixels (format RGB32); a copy is a cheap snapshot.
  const QImage& Image() const { return image_; }

  // Called after every change of the pixels or the size.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void DrawSegment(QPoint from, QPoint to);
  void Stamp(QRgb* rows, qsizetype stride, int x, int y);
  void FillSpan(int y, int64_t left, int64_t right);  // left <= x < right, clipped
  void Changed();

  QImage image_{0, 0, QImage::Format_RGB32};
  TColor penColor_ = 0x000000;
  int penWidth_ = 1;
  TColor brushColor_ = 0xFFFFFF;
  TColor fontColor_ = 0x000000;
  QFont font_;
  QPoint penPos_;
  std::function<void()> onChange_;
};

}  // namespace platform
