#pragma once
// The background bitmap: a BMP file chosen by the user, outside input. Its
// headers are checked against the file's length before anything is decoded,
// it is decoded once and kept as decoded (a bitmap of 1 or 8 bits a pixel
// stays that small), and the editor repaints its background from that
// picture in memory.
//
// What a background costs grows with its pixels: its decoded picture, the
// 32-bit surface drawn over it, the hidden image and the hit map of the same
// size (4 bytes a pixel each), and during a build a copy of the hidden
// image and the distance map. The pixel count is bounded so that this stays
// a few hundred MB.

#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

class QIODevice;

namespace stelvik {

// The largest background the editor takes: in pixels a side, and in pixels
// in all (4096 x 4096).
inline constexpr int32_t kMaxBitmapSide = 8192;
inline constexpr int64_t kMaxBitmapPixels = int64_t{4096} * 4096;

enum class BitmapStatus {
  Loaded,
  NotBitmap,  // not a BMP file, or one that cannot be decoded
  Truncated,  // the headers promise more bytes than the file has
  TooLarge,   // wider or higher than kMaxBitmapSide
  TooManyPixels,  // more than kMaxBitmapPixels in all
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
// start). `picture`, in the pixel format the decoder chose for the file
// (1-bit, 8-bit indexed or 32-bit), is set only when Loaded.
BitmapStatus LoadBitmap(QIODevice& device, QImage& picture);
BitmapStatus LoadBitmapFile(const QString& path, QImage& picture);

}  // namespace stelvik
