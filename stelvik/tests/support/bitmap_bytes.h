#pragma once
// Bitmap files built byte by byte for the tests of the background's bounds.

#include <cstdint>
#include <string>

namespace testing_support {

inline void PutLE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A run-length coded 8-bit bitmap of any size in 64 bytes: two palette
// entries and the end-of-bitmap code, so every pixel is colour 0.
inline std::string RunLengthBitmap(uint32_t width, uint32_t height) {
  std::string bytes(64, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLE32(bytes, 2, 64);   // file size
  PutLE32(bytes, 10, 62);  // pixels at
  PutLE32(bytes, 14, 40);  // info header
  PutLE32(bytes, 18, width);
  PutLE32(bytes, 22, height);
  bytes[26] = 1;           // planes
  bytes[28] = 8;           // bits a pixel
  PutLE32(bytes, 30, 1);   // RLE8
  PutLE32(bytes, 34, 2);   // coded size
  PutLE32(bytes, 46, 2);   // colours used
  PutLE32(bytes, 54, 0x800000);  // palette: dark blue, then white
  PutLE32(bytes, 58, 0xFFFFFF);
  bytes[63] = 1;           // 00 01: end of bitmap
  return bytes;
}

}  // namespace testing_support
