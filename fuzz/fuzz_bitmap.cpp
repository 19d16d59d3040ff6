// The background bitmap reader: any bytes give a clean refusal or a picture
// of the size its headers declare.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "stelvik/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                             static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImage picture;
  if (stelvik::LoadBitmap(buffer, picture) == stelvik::BitmapStatus::Loaded) {
    if (picture.isNull() || picture.width() > stelvik::kMaxBitmapSide ||
        picture.height() > stelvik::kMaxBitmapSide ||
        int64_t{picture.width()} * picture.height() > stelvik::kMaxBitmapPixels)
      std::abort();
  }
  return 0;
}
