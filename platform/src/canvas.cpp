#include "platform/canvas.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Products of two coordinate differences reach 2^65: the exact arithmetic of
// the rasterisers runs in 128 bits.
using Wide = __int128;

Wide FloorDiv(Wide numerator, Wide denominator) {  // denominator > 0
  Wide q = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --q;
  return q;
}

Wide CeilDiv(Wide numerator, Wide denominator) {  // denominator > 0
  return -FloorDiv(-numerator, denominator);
}

int64_t Clamp(Wide value, int64_t low, int64_t high) {
  return value < low ? low : value > high ? high : static_cast<int64_t>(value);
}

}  // namespace

Canvas::Canvas(int width, int height) { SetSize(width, height); }

void Canvas::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  if (width == Width() && height == Height()) return;
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(ToQRgb(0xFFFFFF));
  const int keepWidth = std::min(width, Width());
  const int keepHeight = std::min(height, Height());
  for (int y = 0; y < keepHeight; ++y)
    std::memcpy(resized.scanLine(y), image_.constScanLine(y), size_t(keepWidth) * 4);
  image_ = std::move(resized);
  Changed();
}

TColor Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kNoColor;
  return FromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Canvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(color);
  Changed();
}

void Canvas::FillSpan(int y, int64_t left, int64_t right) {
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, Width());
  if (y < 0 || y >= Height() || left >= right) return;
  QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
  std::fill(row + left, row + right, ToQRgb(brushColor_));
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, Height());
  for (int y = y0; y < y1; ++y) FillSpan(y, left, right);
  Changed();
}

// One pixel of a line's path: the pixel itself for a 1-pixel pen, else the
// pen's square around it. `rows` is the first row of the raster and `stride`
// the pixels from one row to the next, taken once per segment: asking the
// image for a writable row detaches it, which costs a test on every call.
void Canvas::Stamp(QRgb* rows, qsizetype stride, int x, int y) {
  const QRgb pen = ToQRgb(penColor_);
  if (penWidth_ == 1) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) rows[y * stride + x] = pen;
    return;
  }
  const int64_t left = std::max<int64_t>(int64_t{x} - penWidth_ / 2, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} - penWidth_ / 2 + penWidth_, Width());
  const int64_t top = std::max<int64_t>(int64_t{y} - penWidth_ / 2, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{y} - penWidth_ / 2 + penWidth_, Height());
  for (int64_t row = top; row < bottom; ++row) {
    QRgb* line = rows + row * stride;
    std::fill(line + left, line + std::max(left, right), pen);
  }
}

// The line rule of the header. Step i (0 <= i <= n, n the major distance)
// lies at major offset i and minor offset floor((2 i m + n) / (2 n)), m the
// minor distance: i m / n rounded, halves toward B. Only the steps whose
// major coordinate can touch the raster are visited, so a line reaching far
// outside costs no more than one across the raster.
void Canvas::DrawSegment(QPoint from, QPoint to) {
  const int64_t dx = int64_t{to.x()} - from.x();
  const int64_t dy = int64_t{to.y()} - from.y();
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t m = xMajor ? std::abs(dy) : std::abs(dx);
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorStart = xMajor ? from.x() : from.y();
  const int64_t minorStart = xMajor ? from.y() : from.x();
  const int64_t lastStep = penWidth_ == 1 ? n - 1 : n;
  if (lastStep < 0) return;  // a 1-pixel line of length 0

  // Major coordinates whose pixel or pen square can reach the raster.
  const int64_t extent = xMajor ? Width() : Height();
  const int64_t reachLow = penWidth_ / 2 - penWidth_ + 1;
  const int64_t reachHigh = extent - 1 + penWidth_ / 2;
  const int64_t first = std::max<int64_t>(
      0, majorStep > 0 ? reachLow - majorStart : majorStart - reachHigh);
  const int64_t last = std::min<int64_t>(
      lastStep, majorStep > 0 ? reachHigh - majorStart : majorStart - reachLow);
  if (first > last) return;

  QRgb* rows = reinterpret_cast<QRgb*>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
  if (n == 0) {  // a wide pen's dot
    Stamp(rows, stride, from.x(), from.y());
    return;
  }
  // Minor offset q and remainder r of step `first`; then one step at a time.
  // 2 first m + n fits 64 bits unless the line reaches far beyond 2^30.
  int64_t q;
  int64_t r;
  if (first < (int64_t{1} << 30) && m < (int64_t{1} << 31)) {
    const int64_t numerator = 2 * first * m + n;
    q = numerator / (2 * n);
    r = numerator % (2 * n);
  } else {
    const Wide numerator = Wide{2} * first * m + n;
    q = static_cast<int64_t>(numerator / (Wide{2} * n));
    r = static_cast<int64_t>(numerator % (Wide{2} * n));
  }
  for (int64_t i = first; i <= last; ++i) {
    const int64_t major = majorStart + majorStep * i;
    const int64_t minor = minorStart + minorStep * q;
    const int64_t x = xMajor ? major : minor;
    const int64_t y = xMajor ? minor : major;
    // Far outside in the minor direction: nothing to paint.
    if (x >= -penWidth_ && y >= -penWidth_ && x <= Width() + penWidth_ &&
        y <= Height() + penWidth_)
      Stamp(rows, stride, int(x), int(y));
    r += 2 * m;
    if (r >= 2 * n) {
      r -= 2 * n;
      ++q;
    }
  }
}

void Canvas::LineTo(int x, int y) {
  DrawSegment(penPos_, QPoint(x, y));
  penPos_ = QPoint(x, y);
  Changed();
}

void Canvas::Polyline(std::span<const QPoint> points) {
  for (size_t i = 1; i < points.size(); ++i) DrawSegment(points[i - 1], points[i]);
  Changed();
}

void Canvas::Polygon(std::span<const QPoint> points) {
  const size_t count = points.size();
  if (count == 0) return;
  auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                         [](QPoint a, QPoint b) { return a.y() < b.y(); });
  const int64_t rowFirst = std::max<int64_t>(low->y(), 0);
  const int64_t rowLast = std::min<int64_t>(int64_t{high->y()} - 1, Height() - 1);

  // Pixels are sampled at their own coordinates, the points the lines run
  // through. An edge from (x0, y0) to (x1, y1) crosses row y when
  // min(y0, y1) <= y < max(y0, y1) (so a horizontal edge never does), at
  // c = x0 + (y - y0) (x1 - x0) / (y1 - y0); pixel x lies right of it when
  // x >= ceil(c). Even-odd: a pixel is inside when an odd number of crossings
  // lie left of it or on it.
  std::vector<int64_t> starts;
  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    starts.clear();
    for (size_t i = 0; i < count; ++i) {
      const QPoint a = points[i];
      const QPoint b = points[(i + 1) % count];
      if (y < std::min(a.y(), b.y()) || y >= std::max(a.y(), b.y())) continue;
      Wide denominator = Wide{b.y()} - a.y();
      Wide numerator = Wide{a.x()} * denominator + (Wide{y} - a.y()) * (Wide{b.x()} - a.x());
      if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
      }
      starts.push_back(Clamp(CeilDiv(numerator, denominator), -1, int64_t{Width()} + 1));
    }
    std::sort(starts.begin(), starts.end());
    for (size_t k = 0; k + 1 < starts.size(); k += 2) FillSpan(int(y), starts[k], starts[k + 1]);
  }

  for (size_t i = 0; i < count; ++i) DrawSegment(points[i], points[(i + 1) % count]);
  Changed();
}

void Canvas::TextOut(int x, int y, const QString& text) {
  if (image_.isNull()) return;
  QFont font = font_;
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font, &image_);
  FillRect(x, y, x + metrics.horizontalAdvance(text), y + metrics.height());
  {
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(ToQColor(fontColor_));
    painter.drawText(x, y + metrics.ascent(), text);
  }
  Changed();
}

bool Canvas::LoadFromFile(const QString& path) {
  QImageReader reader(path, "bmp");
  reader.setDecideFormatFromContent(false);
  QImage picture = reader.read();
  if (picture.isNull()) return false;
  Assign(picture);
  return true;
}

void Canvas::Assign(const QImage& picture) {
  image_ = picture.convertToFormat(QImage::Format_RGB32);
  Changed();
}

void Canvas::Changed() {
  if (onChange_) onChange_();
}

}  // namespace platform
