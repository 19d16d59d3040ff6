#pragma once
// The background bitmap: a BMP file chosen by the user, outside input. Its
// headers are checked against the file's length before anything is decoded,
// it is decoded once, and the editor repaints its background from the
// picture in memory.

#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

class QIODevice;

namespace stelvik {

// The largest background the editor takes, in pixels a side.
inline constexpr int32_t kMaxBitmapSide = 8192;

enum class BitmapStatus {
  Loaded,
  NotBitmap,  // not a BMP file, or one that cannot be decoded
  Truncated,  // the headers promise more bytes than the file has
  TooLarge,   // wider or higher than kMaxBitmapSide
};

struct BitmapSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Checks the file and info headers of a BMP file of `fileSize` bytes whose
// first bytes are `head` (the first 138 bytes or the whole file when it is
// shorter): the signature, a known header, the size, the bit depth and
// compression, and that the pixel data the headers describe lies within the
// file. Sets `size` when Loaded.
BitmapStatus CheckBitmapHeader(std::span<const uint8_t> head, int64_t fileSize, BitmapSize& size);

// Checks and decodes the BMP file on `device` (open for reading, at its
// start). `picture` (32-bit RGB) is set only when Loaded.
BitmapStatus LoadBitmap(QIODevice& device, QImage& picture);
BitmapStatus LoadBitmapFile(const QString& path, QImage& picture);

}  // namespace stelvik
