#include "stelvik/bitmap.h"

#include <QFile>
#include <QImageReader>

#include <cstdlib>
#include <utility>

namespace stelvik {

namespace {

constexpr int64_t kFileHeaderSize = 14;
constexpr int64_t kLargestInfoHeader = 124;

uint32_t U16(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8;
}

uint32_t U32(std::span<const uint8_t> bytes, size_t at) {
  return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

int32_t I32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int32_t>(U32(bytes, at));  // two's complement, as stored
}

bool KnownInfoHeader(uint32_t size) {
  switch (size) {
    case 12:   // the old core header: 16-bit width and height
    case 40:   // the common info header
    case 52:   // with RGB masks
    case 56:   // with RGBA masks
    case 64:   // the second OS/2 header
    case 108:  // version 4
    case 124:  // version 5
      return true;
    default:
      return false;
  }
}

}  // namespace

BitmapStatus CheckBitmapHeader(std::span<const uint8_t> head, int64_t fileSize, BitmapSize& size) {
  if (fileSize < 2 || head.size() < 2 || head[0] != 'B' || head[1] != 'M')
    return BitmapStatus::NotBitmap;
  if (head.size() < kFileHeaderSize + 4) return BitmapStatus::Truncated;
  const uint32_t infoSize = U32(head, 14);
  if (!KnownInfoHeader(infoSize)) return BitmapStatus::NotBitmap;
  const int64_t headersEnd = kFileHeaderSize + infoSize;
  if (fileSize < headersEnd || static_cast<int64_t>(head.size()) < headersEnd)
    return BitmapStatus::Truncated;

  int64_t width = 0, height = 0;
  uint32_t bitCount = 0, compression = 0, imageSize = 0;
  if (infoSize == 12) {
    width = U16(head, 18);
    height = U16(head, 20);
    bitCount = U16(head, 24);
  } else {
    width = I32(head, 18);
    height = I32(head, 22);  // negative: stored top row first
    bitCount = U16(head, 28);
    compression = U32(head, 30);
    imageSize = U32(head, 34);
  }
  if (width <= 0 || height == 0) return BitmapStatus::NotBitmap;
  height = std::llabs(height);
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) return BitmapStatus::TooLarge;
  if (width * height > kMaxBitmapPixels) return BitmapStatus::TooManyPixels;

  switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return BitmapStatus::NotBitmap;
  }
  const bool rle = compression == 1 || compression == 2;
  switch (compression) {
    case 0: break;                                            // uncompressed
    case 1: if (bitCount != 8) return BitmapStatus::NotBitmap; break;   // RLE8
    case 2: if (bitCount != 4) return BitmapStatus::NotBitmap; break;   // RLE4
    case 3: if (bitCount != 16 && bitCount != 32) return BitmapStatus::NotBitmap; break;
    default: return BitmapStatus::NotBitmap;
  }

  const int64_t pixelsAt = U32(head, 10);
  if (pixelsAt < headersEnd) return BitmapStatus::NotBitmap;
  // Run-length data has the length the header gives; rows are padded to
  // whole 32-bit words. Both stay far below 2^63 with the sides limited.
  const int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
  const int64_t pixelBytes = rle ? imageSize : rowBytes * height;
  if (pixelsAt > fileSize || pixelBytes > fileSize - pixelsAt) return BitmapStatus::Truncated;

  size = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return BitmapStatus::Loaded;
}

BitmapStatus LoadBitmap(QIODevice& device, QImage& picture) {
  const QByteArray head = device.peek(kFileHeaderSize + kLargestInfoHeader);
  BitmapSize size;
  const BitmapStatus status = CheckBitmapHeader(
      std::span(reinterpret_cast<const uint8_t*>(head.constData()), static_cast<size_t>(head.size())),
      device.size(), size);
  if (status != BitmapStatus::Loaded) return status;

  // The largest picture the bounds allow, as 32-bit pixels, must not be
  // refused by the decoder's own allocation limit (in MiB).
  constexpr int kLimitMiB = int(kMaxBitmapPixels * 4 / (1024 * 1024)) + 1;
  if (QImageReader::allocationLimit() < kLimitMiB) QImageReader::setAllocationLimit(kLimitMiB);
  QImageReader reader(&device, "bmp");
  reader.setDecideFormatFromContent(false);
  QImage decoded = reader.read();
  if (decoded.isNull() || decoded.width() != size.width || decoded.height() != size.height)
    return BitmapStatus::NotBitmap;
  picture = std::move(decoded);  // the one decoded copy, not widened to 32 bits
  return BitmapStatus::Loaded;
}

BitmapStatus LoadBitmapFile(const QString& path, QImage& picture) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return BitmapStatus::NotBitmap;
  return LoadBitmap(file, picture);
}

}  // namespace stelvik
