/*
 * Converts floats to and from fixed-point values scaled by 65536 and writes models in two layouts.
 * MakeModelImageV81 sizes a zeroed big-endian image from the object totals up front and fills it
 * in order through ImageCursor, whose final AtEnd check ties the size formula to the fields
 * written. WriteModelFileV91 streams little-endian sections through FieldWriter, which gathers
 * fields into 1 MiB pieces and offers them to a FieldSink: FileFieldSink for a file,
 * BufferFieldSink for MakeModelImageV91. Both layouts number vertices and polygons across objects
 * in the order given and turn each object's local triangle indices into global ones.
 */
#include "shared/modelfile.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>

#include "platform/file.h"

namespace shared {

float LoadLEFloat(const uint8_t* p) { return std::bit_cast<float>(LoadLE32(p)); }
void StoreLEFloat(uint8_t* p, float v) { StoreLE32(p, std::bit_cast<uint32_t>(v)); }

// 32767.99 scales to just below 2^31 and fits; 32768.0 scales to exactly 2^31 and does not.
bool FitsFixed16(float value) {
  float scaled = value * 65536.0f;
  // -2^31 and 2^31 are exact floats; NaN fails both comparisons.
  return scaled >= -2147483648.0f && scaled < 2147483648.0f;
}

// In range the cast truncates toward zero: 1.5 gives 98304 and -0.00001 gives 0. Above that range
// but within int64 the low 32 bits are kept, so 32768.0 gives -2^31. Values beyond int64, and NaN,
// give 0.
Fixed16 FloatToFixed16(float value) {
  float scaled = value * 65536.0f;
  if (scaled >= -2147483648.0f && scaled < 2147483648.0f) return static_cast<Fixed16>(scaled);
  if (scaled > -9223372036854775808.0f && scaled < 9223372036854775808.0f) {
    // Keep the low 32 bits, wrapping in unsigned arithmetic.
    auto wide = static_cast<uint64_t>(static_cast<int64_t>(scaled));
    return static_cast<Fixed16>(static_cast<uint32_t>(wide));
  }
  return 0;
}

float Fixed16ToFloat(Fixed16 value) {
  // Exact in double; the one rounding is to single precision.
  return static_cast<float>(static_cast<double>(value) * 0x1p-16);
}

// Accepts what FitsFixed16 accepts, plus exactly 32768.0. That is the value Fixed16ToFloat returns
// for INT32_MAX, since 32767.99998 rounds up in single precision, so such a position goes back to
// INT32_MAX. Anything above it, anything below -32768, and NaN give false and leave `out`
// untouched.
bool V91PositionToFixed16(float value, Fixed16& out) {
  if (FitsFixed16(value)) {
    out = FloatToFixed16(value);
    return true;
  }
  if (value == 32768.0f) {  // the top of the range, rounded up
    out = INT32_MAX;
    return true;
  }
  return false;
}

namespace {

// Fills a zeroed image front to back.
class ImageCursor {
 public:
  // The image must already have its final size and be zeroed: Skip relies on the zeros, and each
  // Take asserts that the field stays before the end.
  explicit ImageCursor(std::vector<uint8_t>& image) : p_(image.data()), end_(p_ + image.size()) {}
  void Int16(uint16_t v) { StoreBE16(Take(2), v); }
  void Int32(uint32_t v) { StoreBE32(Take(4), v); }
  void Bytes(const void* bytes, size_t size) { std::memcpy(Take(size), bytes, size); }
  void Fill(uint8_t byte, size_t size) { std::memset(Take(size), byte, size); }
  void Skip(size_t size) { Take(size); }  // zeros, as allocated
  // A section header is the payload length as a big-endian int32, cut to 32 bits, followed by the
  // tag.
  void Section(const char* tag, uint64_t length) {
    Int32(static_cast<uint32_t>(length));
    Bytes(tag, kTagSize);
  }
  // A longer name is cut to the field and a shorter one leaves zeros after it, so a name that
  // exactly fills the field has no zero after it.
  void Name(std::string_view name) {
    uint8_t* field = Take(kObjectNameSize);
    std::memcpy(field, name.data(), std::min(name.size(), kObjectNameSize));
  }
  bool AtEnd() const { return p_ == end_; }

 private:
  // Returns the current position and moves past `size` bytes; the caller writes exactly that many
  // bytes there.
  uint8_t* Take(size_t size) {
    assert(static_cast<size_t>(end_ - p_) >= size);
    uint8_t* at = p_;
    p_ += size;
    return at;
  }
  uint8_t* p_;
  uint8_t* end_;
};

struct Totals {
  uint64_t vertices = 0;
  uint64_t polygons = 0;
};

// Totals are 64-bit so that the sums cannot overflow. Each vertex takes three position values and
// each triangle takes three indices and one edge flag; the asserts hold callers to those shapes.
template <typename Object>
Totals CountAll(std::span<const Object> objects) {
  Totals totals;
  for (const Object& object : objects) {
    assert(object.positions.size() % 3 == 0 && object.triangles.size() % 3 == 0);
    assert(object.edgeFlags.size() == object.triangles.size() / 3);
    totals.vertices += object.positions.size() / 3;
    totals.polygons += object.triangles.size() / 3;
  }
  return totals;
}

}  // namespace

std::vector<uint8_t> MakeModelImageV81(std::span<const ModelObjectV81> objects,
                                       int16_t currentObject) {
  // At most 32767 objects, so the count fits its int16 field.
  assert(!objects.empty() && objects.size() <= 32767);
  const Totals total = CountAll(objects);
  const uint64_t n = objects.size();
  // Fixed 1058 bytes, plus 40 per object, 16 per vertex, and 20 per triangle (its 16-byte POLY
  // record and its 4-byte OBJW entry). One object with 4 vertices and 2 triangles gives 1058 + 40
  // + 64 + 40 = 1202 bytes.
  std::vector<uint8_t> image(1058 + 40 * n + 16 * total.vertices + 20 * total.polygons);
  ImageCursor out(image);

  // Header. The int16 counts hold the low 16 bits of each total, each in its
  // own field; the int32 copies hold the full counts.
  out.Bytes(kMagicV81, kMagicSize);
  out.Fill(v81::kMarker, 1);
  out.Int16(static_cast<uint16_t>(total.vertices));
  out.Int16(static_cast<uint16_t>(total.polygons));
  out.Int16(static_cast<uint16_t>(n));
  // Nothing here checks currentObject against the count; LocateV81 refuses a file whose current
  // object is not below it.
  out.Int16(static_cast<uint16_t>(currentObject));
  // The Skip and Fill lengths are differences between v81 offsets, so every field lands at its
  // offset only while the constants match the widths written. Subtracting 0x010 takes the magic,
  // the marker byte and the four int16 to end there.
  out.Skip(v81::kUnitOffset - 0x010);
  out.Int32(0x00010000);
  out.Skip(v81::kGroupKindOffset - (v81::kUnitOffset + 4));
  // Each group writes 7 bytes (an int16, a zero byte and an int32) and skips the rest of its
  // stride.
  for (size_t j = 0; j < v81::kGroupCount; ++j) {
    out.Int16(7);
    out.Skip(1);
    out.Int32(0x00100010);
    out.Skip(v81::kGroupStride - 7);
  }
  out.Skip(v81::kVertexCount32Offset - (v81::kGroupKindOffset + v81::kGroupCount * v81::kGroupStride));
  out.Int32(static_cast<uint32_t>(total.vertices));
  out.Int32(static_cast<uint32_t>(total.polygons));
  // The cursor must stand at kFillOffset after the two int32 counts; from there the rest of the
  // header is 0xFF.
  out.Fill(0xFF, v81::kHeaderSize - v81::kFillOffset);

  // Six sections in this fixed order, which is the order LocateV81 takes them in by position.
  out.Section(kTagLCAX, 12);
  out.Skip(12);

  // 40 bytes per object entry plus the two 0xFF bytes after the table.
  out.Section(kTagOBJI, 40 * n + 2);
  uint64_t firstVertex = 0;
  uint64_t firstPolygon = 0;
  // The first vertex and first polygon are running sums: objects of 4 and 6 vertices get first
  // vertices 0 and 4.
  for (const ModelObjectV81& object : objects) {
    const uint64_t vertices = object.positions.size() / 3;
    const uint64_t polygons = object.triangles.size() / 3;
    out.Int16(1);
    out.Int16(0);
    out.Name(object.name);
    out.Int16(9);
    out.Int32(static_cast<uint32_t>(vertices));
    out.Int32(static_cast<uint32_t>(firstVertex));
    out.Int32(static_cast<uint32_t>(polygons));
    out.Int32(static_cast<uint32_t>(firstPolygon));
    out.Int16(0);
    firstVertex += vertices;
    firstPolygon += polygons;
  }
  out.Fill(0xFF, 2);

  out.Section(kTagPATR, 16);
  out.Bytes("atrno", 5);
  out.Skip(11);

  // Polygon numbers 0 to total - 1 in order, then four 0xFF bytes, which gives the 4 * polygons +
  // 4 length.
  out.Section(kTagOBJW, 4 * total.polygons + 4);
  for (uint64_t k = 0; k < total.polygons; ++k) out.Int32(static_cast<uint32_t>(k));
  out.Fill(0xFF, 4);

  // Each vertex is three int32 and the four bytes of kVertexRaw. After the last vertex comes a
  // 16-byte end record of 12 zeros and four 0xFF bytes, which is the + 16 in the length.
  out.Section(kTagVERT, 16 * total.vertices + 16);
  for (const ModelObjectV81& object : objects) {
    for (size_t i = 0; i < object.positions.size(); i += 3) {
      out.Int32(static_cast<uint32_t>(object.positions[i]));
      out.Int32(static_cast<uint32_t>(object.positions[i + 1]));
      out.Int32(static_cast<uint32_t>(object.positions[i + 2]));
      out.Bytes(v81::kVertexRaw, 4);
    }
  }
  out.Skip(12);
  out.Fill(0xFF, 4);

  // The edge-flag count drives the loop; CountAll asserts it equals triangles / 3. Adding base
  // makes a local index global: with a first object of 4 vertices, the second object's index 0 is
  // written as 4.
  out.Section(kTagPOLY, 16 * total.polygons + 8);
  uint32_t base = 0;  // the object's first vertex: local indices become global
  for (const ModelObjectV81& object : objects) {
    for (size_t t = 0; t < object.edgeFlags.size(); ++t) {
      for (size_t k = 0; k < 3; ++k) out.Int32(base + static_cast<uint32_t>(object.triangles[3 * t + k]));
      out.Int16(object.edgeFlags[t]);
      out.Int16(0);
    }
    base += static_cast<uint32_t>(object.positions.size() / 3);
  }
  out.Fill(0xFF, 2);
  out.Skip(6);
  assert(out.AtEnd());
  return image;
}

// A single object is also the current one, object 0.
std::vector<uint8_t> MakeModelImageV81(const ModelObjectV81& object) {
  return MakeModelImageV81(std::span(&object, 1), 0);
}

// FileFieldSink passes on the file's Write result; BufferFieldSink appends and never refuses.
bool FileFieldSink::Put(const void* bytes, size_t size) { return file_.Write(bytes, size); }

bool BufferFieldSink::Put(const void* bytes, size_t size) {
  auto* p = static_cast<const uint8_t*>(bytes);
  out_.insert(out_.end(), p, p + size);
  return true;
}

namespace {

// Gathers little-endian fields in a buffer and offers them to a sink a full
// buffer at a time, the rest at Finish; after a refused piece nothing more is
// offered.
class FieldWriter {
 public:
  // Each field must fit in one piece, which is why Bytes asserts size <= kPieceSize.
  static constexpr size_t kPieceSize = size_t{1} << 20;

  // The buffer from new[] is not zeroed, so every field writes all of its bytes; Padded clears its
  // own tail for that reason.
  explicit FieldWriter(FieldSink& sink) : sink_(sink), buffer_(new uint8_t[kPieceSize]) {}
  bool ok() const { return ok_; }

  void Bytes(const void* bytes, size_t size) {
    assert(size <= kPieceSize);
    std::memcpy(Room(size), bytes, size);
  }
  // Stores the low 32 bits of v.
  void Int32(int64_t v) { StoreLE32(Room(4), static_cast<uint32_t>(v)); }
  // Three int32 or three floats.
  void Triple(const int32_t* v) {
    uint8_t* field = Room(12);
    for (int k = 0; k < 3; ++k) StoreLE32(field + 4 * k, static_cast<uint32_t>(v[k]));
  }
  void Triple(const float* v) {
    uint8_t* field = Room(12);
    for (int k = 0; k < 3; ++k) StoreLEFloat(field + 4 * k, v[k]);
  }
  void Padded(std::string_view text, size_t size) {
    uint8_t* field = Room(size);
    const size_t used = std::min(text.size(), size);
    std::memcpy(field, text.data(), used);
    std::memset(field + used, 0, size - used);
  }
  void Section(const char* tag, uint64_t length) {
    Int32(static_cast<int64_t>(length));
    Bytes(tag, kTagSize);
  }
  // Offers what is left; true when every piece was taken.
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  // The next `size` bytes of the buffer, offering the full buffer first when
  // they do not fit.
  uint8_t* Room(size_t size) {
    // A field never straddles two pieces. With 1,048,570 bytes used, a 12-byte Triple first offers
    // those bytes and then starts again at 0.
    if (used_ + size > kPieceSize) Flush();
    uint8_t* at = buffer_.get() + used_;
    used_ += size;
    return at;
  }
  void Flush() {
    // After a refusal ok_ stays false and no later piece is offered. used_ is still reset, so Room
    // keeps handing out buffer space for the fields that follow.
    if (ok_ && used_ > 0) ok_ = sink_.Put(buffer_.get(), used_);
    used_ = 0;
  }

  FieldSink& sink_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

// Sections are TEXT, DISP, SUMM, PATR, VATR, OBJI, VERT and POLY, and each payload ends with
// kTrailer, which the length counts. DISP is 156 bytes plus the trailer, 160; TEXT is the comment,
// its NUL and the trailer, size + 5.
Status WriteModelFileV91(FieldSink& sink, std::span<const ModelObjectV91> objects,
                         int16_t currentObject) {
  assert(!objects.empty() && objects.size() <= 32767);
  const Totals total = CountAll(objects);
  const uint64_t n = objects.size();
  FieldWriter out(sink);

  out.Bytes(kMagicV91, kMagicSize + 1);  // with its NUL

  out.Section(kTagTEXT, v91::kComment.size() + 5);
  out.Bytes(v91::kComment.data(), v91::kComment.size());
  out.Bytes("", 1);
  out.Int32(v91::kTrailer);

  out.Section(kTagDISP, 160);
  uint8_t display[156] = {};
  // Four 1.0 floats, 36 bytes apart; every other byte of the block is zero.
  for (size_t offset : {44, 80, 116, 152}) StoreLEFloat(display + offset, 1.0f);
  out.Bytes(display, sizeof display);
  out.Int32(v91::kTrailer);

  out.Section(kTagSUMM, v91::kSummarySize);
  // Nine int32: object count, polygon total, vertex total, two 1s, current object, two 0s and the
  // trailer. LocateV91 reads the count and the current object back from their fixed offsets here.
  for (int64_t v : {int64_t(n), int64_t(total.polygons), int64_t(total.vertices), int64_t{1},
                    int64_t{1}, int64_t{currentObject}, int64_t{0}, int64_t{0}, int64_t{v91::kTrailer}}) {
    out.Int32(v);
  }

  out.Section(kTagPATR, 20);
  out.Padded("atrno", 16);
  out.Int32(v91::kTrailer);

  out.Section(kTagVATR, 36);
  out.Padded("atrno", 32);
  out.Int32(v91::kTrailer);

  // Each entry is two int32, the padded name and seven int32; kRecordSize must equal that width
  // for the length to be right.
  out.Section(kTagOBJI, v91::kRecordSize * n + 4);
  int64_t firstVertex = 0;
  int64_t firstPolygon = 0;
  for (const ModelObjectV91& object : objects) {
    const auto vertices = static_cast<int64_t>(object.positions.size() / 3);
    const auto polygons = static_cast<int64_t>(object.triangles.size() / 3);
    out.Int32(1);
    out.Int32(0);
    out.Padded(object.name, kObjectNameSize);
    for (int64_t v : {int64_t{9}, vertices, firstVertex, polygons, firstPolygon, int64_t{0}, int64_t{0}}) {
      out.Int32(v);
    }
    firstVertex += vertices;
    firstPolygon += polygons;
  }
  out.Int32(v91::kTrailer);

  out.Section(kTagVERT, v91::kVertexRecordSize * total.vertices + 4);
  for (const ModelObjectV91& object : objects) {
    assert(object.vertexNormals.size() == object.positions.size());
    // The loop stops once a piece has been refused, so a failed write does not walk the remaining
    // vertices.
    for (size_t i = 0; i < object.positions.size() && out.ok(); i += 3) {
      out.Triple(&object.positions[i]);
      out.Triple(&object.vertexNormals[i]);
      out.Int32(0);
      out.Int32(1);
    }
  }
  out.Int32(v91::kTrailer);

  out.Section(kTagPOLY, v91::kPolygonRecordSize * total.polygons + 4);
  int64_t base = 0;  // the object's first vertex: local indices become global
  for (const ModelObjectV91& object : objects) {
    assert(object.faceNormals.size() == object.triangles.size());
    for (size_t t = 0; t < object.edgeFlags.size() && out.ok(); ++t) {
      int32_t global[3];
      // Built in int64 from base and the local index, then cut to int32.
      for (size_t k = 0; k < 3; ++k) global[k] = static_cast<int32_t>(base + object.triangles[3 * t + k]);
      out.Triple(global);
      out.Triple(&object.faceNormals[3 * t]);
      out.Int32(0);
      out.Int32(object.edgeFlags[t]);
    }
    base += static_cast<int64_t>(object.positions.size() / 3);
  }
  out.Int32(v91::kTrailer);
  // Offers the last partial piece; a refusal of any piece gives kFailure.
  return out.Finish() ? kSuccess : kFailure;
}

Status WriteModelFileV91(platform::File& file, const ModelObjectV91& object) {
  FileFieldSink sink(file);
  return WriteModelFileV91(sink, std::span(&object, 1), 0);
}

std::vector<uint8_t> MakeModelImageV91(std::span<const ModelObjectV91> objects,
                                       int16_t currentObject) {
  std::vector<uint8_t> image;
  const Totals total = CountAll(objects);
  // The write's status is not checked because BufferFieldSink never refuses a piece.
  image.reserve(v91::FileSize(total.vertices, total.polygons) + 52 * objects.size());
  BufferFieldSink sink(image);
  WriteModelFileV91(sink, objects, currentObject);
  return image;
}

}  // namespace shared
