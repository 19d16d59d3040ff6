#pragma once
// Finding one object's records in a model file of either variant, shared by
// the reader and the patch-writers. A model file is outside input: every
// count, length and offset is checked, in 64 bits, against its section and
// the bytes the file holds before anything is read through it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/file.h"
#include "shared/modelfile.h"

namespace shared::detail {

// Reads at absolute offsets, each inside the file's size as found at the start.
class ModelFileView {
 public:
  explicit ModelFileView(platform::File& file) : file_(file), size_(file.Size()) {}

  platform::File& file() { return file_; }
  int64_t size() const { return size_; }

  // True when the `length` bytes from `offset` lie inside the file.
  bool Holds(int64_t offset, int64_t length) const {
    return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
  }
  // Reads exactly `size` bytes at `offset`; false when they are not all there.
  bool ReadAt(int64_t offset, void* buffer, size_t size);

 private:
  platform::File& file_;
  int64_t size_;  // -1 when unknown: then nothing is held
};

// What differs between the variants' object tables and records.
struct RecordFormat {
  bool bigEndian;
  size_t entrySize;
  size_t nameOffset;
  size_t countsOffset;
  size_t vertexRecordSize;
  size_t polygonRecordSize;
  uint32_t Load32(const uint8_t* p) const { return bigEndian ? LoadBE32(p) : LoadLE32(p); }
};
extern const RecordFormat kFormatV81;
extern const RecordFormat kFormatV91;

// Where a file keeps its objects. A located layout has at least one object,
// the file's current object inside the table, the whole table inside OBJI and
// the file, and no negative section length on the way.
struct ModelLayout {
  const RecordFormat* format = nullptr;
  int16_t objectCount = 0;
  int16_t currentObject = 0;         // as the file stores it
  int64_t currentObjectOffset = 0;   // where the file stores it
  int64_t tableOffset = 0;           // the first object entry
  int64_t vertexPayload = 0;
  int64_t vertexLength = 0;
  int64_t polygonPayload = 0;
  int64_t polygonLength = 0;
};

// v81: the header, then sections 1 to 6 by position through their lengths.
bool LocateV81(ModelFileView& view, ModelLayout& layout);

// v91: walks the tagged sections from offset 8 while a whole header remains.
// A section whose payload runs past the end of the file ends the walk. Fails
// on a negative length, a repeated SUMM, OBJI, VERT or POLY, OBJI before SUMM,
// VERT or POLY before OBJI, or any of the four missing.
bool LocateV91(ModelFileView& view, ModelLayout& layout);

// One object's counts and the file offsets of its first vertex and polygon
// records.
struct ObjectRuns {
  int32_t vertexCount = 0;
  int32_t firstVertex = 0;
  int32_t polygonCount = 0;
  int32_t firstPolygon = 0;
  int64_t vertexOffset = 0;
  int64_t polygonOffset = 0;
};

// Takes the runs from an object entry's bytes. False when a count or first
// index is negative or a run leaves its section or the file.
bool RunsOfEntry(const ModelFileView& view, const ModelLayout& layout, const uint8_t* entry,
                 ObjectRuns& runs);

// Reads entry `index` of the table and takes its runs; false also when the
// index is not one of the file's objects.
bool ReadObjectRuns(ModelFileView& view, const ModelLayout& layout, int32_t index, ObjectRuns& runs);

// Locates the layout of a file whose variant is known.
bool Locate(ModelFileView& view, int16_t variant, ModelLayout& layout);

// Runs of records are read this many at a time when they are converted.
constexpr size_t kBlockRecords = 4096;

// Reads `count` records of `recordSize` bytes from `offset`, a block at a
// time, and hands each block to `visit(block, firstRecord, records,
// blockOffset)`; stops with false when a read fails or `visit` refuses.
template <typename Visit>
bool ForEachBlock(ModelFileView& view, int64_t offset, size_t count, size_t recordSize, Visit visit) {
  std::vector<uint8_t> block(std::min(count, kBlockRecords) * recordSize);
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, kBlockRecords);
    const int64_t at = offset + static_cast<int64_t>(done * recordSize);
    if (!view.ReadAt(at, block.data(), n * recordSize) || !visit(block.data(), done, n, at)) return false;
    done += n;
  }
  return true;
}

}  // namespace shared::detail
