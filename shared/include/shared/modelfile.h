#pragma once
// The host modeler's model file in its two variants, "KVX v81" (big-endian,
// 16.16 fixed point, a 904-byte header and six sections in fixed order) and
// "KVX v91" (little-endian floats, tagged sections walked by length): the
// byte layout, the coordinate conversions, the byte swaps, and the writers of
// whole files that the generators hand to the modeler.
//
// Both variants are a prefix followed by sections. A section is a 16-byte
// header, an int32 payload length L (the header not counted) and a 12-byte
// tag, followed by L payload bytes; the next header starts right after them.
// A file may hold several objects: the object table lists each one's counts
// and the first record of its runs in VERT and POLY; triangle indices in POLY
// are global, i.e. they index the whole VERT section.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "shared/modelstate.h"
#include "shared/status.h"

namespace platform {
class File;
}

namespace shared {

// ---------------------------------------------------------------------------
// Byte order

// Reverse the bytes of a 32-bit or 16-bit value: big-endian file order to the
// host's little-endian order and back.
constexpr uint32_t SwapLong(uint32_t v) {
  return (v >> 24 & 0xFFu) | (v >> 8 & 0xFF00u) | (v << 8 & 0xFF0000u) | (v << 24);
}
constexpr uint16_t SwapShort(uint16_t v) {
  return static_cast<uint16_t>((v >> 8 & 0xFFu) | (v << 8 & 0xFF00u));
}

// Fields at any offset in explicit byte order; records are never overlaid.
inline uint32_t LoadBE32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
inline uint16_t LoadBE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline void StoreBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
inline void StoreBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
float LoadLEFloat(const uint8_t* p);
void StoreLEFloat(uint8_t* p, float v);

// ---------------------------------------------------------------------------
// Fixed16 conversions

// True when `value` * 65536 truncates to an int32 (false for NaN and infinity).
bool FitsFixed16(float value);

// value * 65536.0f (single precision), truncated toward zero. A value that
// does not fit keeps the low 32 bits of the truncated product, or gives 0
// when even that is undefined (NaN, infinity, beyond int64).
Fixed16 FloatToFixed16(float value);

// The integer times 2^-16, rounded once to single precision.
float Fixed16ToFloat(Fixed16 value);

// A v91 position as the reader takes it: -32768 to 32768 model units, both
// ends included, converted by FloatToFixed16. 32768 is one past the range,
// but the largest Fixed16 values round onto it in single precision
// (Fixed16ToFloat), so it reads as INT32_MAX: whatever the patch-writers
// write reads back. False, with `out` untouched, for anything beyond, NaN
// and infinity.
bool V91PositionToFixed16(float value, Fixed16& out);

// ---------------------------------------------------------------------------
// Layout

constexpr size_t kMagicSize = 7;             // the variant test compares 7 bytes
constexpr char kMagicV81[] = "KVX v81";
constexpr char kMagicV91[] = "KVX v91";
constexpr size_t kSectionHeaderSize = 16;    // int32 L, 12-byte tag
constexpr size_t kTagSize = 12;
constexpr size_t kObjectNameSize = 16;

constexpr char kTagLCAX[] = "----LCAX----";
constexpr char kTagTEXT[] = "----TEXT----";
constexpr char kTagDISP[] = "----DISP----";
constexpr char kTagSUMM[] = "----SUMM----";
constexpr char kTagPATR[] = "----PATR----";
constexpr char kTagVATR[] = "----VATR----";
constexpr char kTagOBJI[] = "----OBJI----";
constexpr char kTagOBJW[] = "----OBJW----";
constexpr char kTagVERT[] = "----VERT----";
constexpr char kTagPOLY[] = "----POLY----";

// EdgeFlags: which edges of a triangle are drawn. Bit 0 is set in every
// record the programs write.
constexpr uint16_t kEdgeAB = 0x8000;
constexpr uint16_t kEdgeBC = 0x4000;
constexpr uint16_t kEdgeCA = 0x2000;
constexpr uint16_t kEdgeWritten = 0x0001;

namespace v81 {
// ModelFileHeaderV81, 904 bytes; every byte not named is 0.
constexpr size_t kHeaderSize = 904;
constexpr size_t kMarkerOffset = 0x007;          // byte 0x1A
constexpr uint8_t kMarker = 0x1A;
constexpr size_t kVertexCount16Offset = 0x008;   // int16, low 16 bits of V
constexpr size_t kPolygonCount16Offset = 0x00A;  // int16, low 16 bits of F
constexpr size_t kObjectCountOffset = 0x00C;     // int16
constexpr size_t kCurrentObjectOffset = 0x00E;   // int16
constexpr size_t kUnitOffset = 0x03A;            // int32 0x00010000
constexpr size_t kGroupCount = 4;                // groups 64 bytes apart:
constexpr size_t kGroupStride = 64;
constexpr size_t kGroupKindOffset = 0x075;       //   int16 7
constexpr size_t kGroupSizeOffset = 0x078;       //   int32 0x00100010
constexpr size_t kVertexCount32Offset = 0x188;   // int32 V
constexpr size_t kPolygonCount32Offset = 0x18C;  // int32 F
constexpr size_t kFillOffset = 0x190;            // 0xFF up to the header's end

// ObjectEntryV81, 40 bytes: int16 1, int16 0, name, int16 9, the four int32
// counts (at 22, 26, 30, 34), int16 0. OBJI ends with FF FF after the table.
constexpr size_t kEntrySize = 40;
constexpr size_t kEntryNameOffset = 4;
constexpr size_t kEntryCountsOffset = 22;

// VertexRecordV81: x, y, z Fixed16 and four raw bytes (01 00 00 00 as
// written). PolygonRecordV81: a, b, c and EdgeFlags, int16 0.
constexpr size_t kVertexRecordSize = 16;
constexpr size_t kPolygonRecordSize = 16;
constexpr uint8_t kVertexRaw[4] = {1, 0, 0, 0};

// Size of a canonical one-object file of V vertices and F triangles.
constexpr uint64_t FileSize(uint64_t vertices, uint64_t polygons) {
  return 1098 + 16 * vertices + 20 * polygons;
}
}  // namespace v81

namespace v91 {
constexpr size_t kPrefixSize = 8;  // "KVX v91" and NUL
// SummaryRecord, the SUMM payload: object count, F, V, 1, 1, current object,
// 0, 0, trailer -1 (int32 each).
constexpr size_t kSummarySize = 36;
constexpr size_t kSummaryObjectCountOffset = 0;
constexpr size_t kSummaryCurrentObjectOffset = 20;
// ObjectRecordV91, 52 bytes: 1, 0, name, 9, the four counts (at 28, 32, 36,
// 40), 0, 0.
constexpr size_t kRecordSize = 52;
constexpr size_t kRecordNameOffset = 8;
constexpr size_t kRecordCountsOffset = 28;
// VertexRecordV91: position (3 floats), unit normal (3 floats), 0, 1.
constexpr size_t kVertexRecordSize = 32;
constexpr size_t kVertexNormalOffset = 12;
// PolygonRecordV91: a, b, c, unit face normal (3 floats), 0, EdgeFlags.
constexpr size_t kPolygonRecordSize = 32;
constexpr size_t kFaceNormalOffset = 12;
constexpr size_t kPolygonFlagsOffset = 28;
// Every v91 payload ends with this int32.
constexpr int32_t kTrailer = -1;
constexpr std::string_view kComment = "Created by Brimlow Ver.2.5.";

// Size of a canonical one-object file of V vertices and F triangles.
constexpr uint64_t FileSize(uint64_t vertices, uint64_t polygons) {
  return 457 + kComment.size() + 32 * vertices + 32 * polygons;
}
}  // namespace v91

// ---------------------------------------------------------------------------
// Writers of whole files
//
// A generator passes each object as plain arrays. Triangle indices are local
// to their object (0 to V-1); the writer makes them global. A file of one
// object with current object 0 is the canonical file every generator hands to
// the modeler; the stand-in of the modeler writes files of several objects.

struct ModelObjectV81 {
  std::string_view name;               // up to 16 bytes, NUL-padded
  std::span<const Fixed16> positions;  // x, y, z per vertex: 3V values
  std::span<const int32_t> triangles;  // a, b, c per triangle: 3F values
  std::span<const uint16_t> edgeFlags; // one per triangle: F values
};

struct ModelObjectV91 {
  std::string_view name;
  std::span<const float> positions;      // x, y, z per vertex, model units: 3V
  std::span<const float> vertexNormals;  // unit normal per vertex: 3V
  std::span<const int32_t> triangles;    // a, b, c per triangle: 3F
  std::span<const float> faceNormals;    // unit normal per triangle: 3F
  std::span<const uint16_t> edgeFlags;   // F
};

// The whole "KVX v81" file in one buffer. The header keeps the low 16 bits of
// the total counts in its int16 fields and the full counts at 0x188 and 0x18C.
std::vector<uint8_t> MakeModelImageV81(std::span<const ModelObjectV81> objects,
                                       int16_t currentObject);
std::vector<uint8_t> MakeModelImageV81(const ModelObjectV81& object);

// Receives a writer's bytes in file order, in a few large pieces. A false
// result stops the writer: nothing after the refused piece is offered.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual bool Put(const void* bytes, size_t size) = 0;
};

// Each piece is one write through the file at its current position; a short
// write is a refusal.
class FileFieldSink final : public FieldSink {
 public:
  explicit FileFieldSink(platform::File& file) : file_(file) {}
  bool Put(const void* bytes, size_t size) override;

 private:
  platform::File& file_;
};

// Appends the pieces to a buffer.
class BufferFieldSink final : public FieldSink {
 public:
  explicit BufferFieldSink(std::vector<uint8_t>& out) : out_(out) {}
  bool Put(const void* bytes, size_t size) override;

 private:
  std::vector<uint8_t>& out_;
};

// Writes the whole "KVX v91" file in file order, gathered into pieces of up
// to 1 MiB: 1 when every piece was taken, -1 at the first piece that was not
// (the pieces before it stay written).
Status WriteModelFileV91(FieldSink& sink, std::span<const ModelObjectV91> objects,
                         int16_t currentObject);
// The canonical one-object file at the file's current position.
Status WriteModelFileV91(platform::File& file, const ModelObjectV91& object);
// The same bytes in one buffer.
std::vector<uint8_t> MakeModelImageV91(std::span<const ModelObjectV91> objects,
                                       int16_t currentObject);

}  // namespace shared
