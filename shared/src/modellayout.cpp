/*
 * Finds where a model file's object table and its vertex and polygon sections lie, and which
 * records belong to each object, without taking the file's numbers on trust. Locate chooses
 * LocateV81, which walks six big-endian section headers by position after the fixed header, or
 * LocateV91, which scans little-endian tagged sections and needs SUMM before OBJI, and OBJI before
 * VERT and POLY. Both fill a ModelLayout that points at a RecordFormat. ReadObjectRuns then reads
 * one table entry and, through RunsOfEntry, checks that the object's vertex and polygon runs lie
 * inside their sections and the file. Every read goes through ReadAt, which refuses ranges the
 * view does not hold.
 */
#include "modellayout.h"

#include <cstring>
#include <vector>

namespace shared::detail {

// A ModelLayout points at one of these two formats, so the entry and record sizes follow the
// layout that was found.
const RecordFormat kFormatV81 = {true, v81::kEntrySize, v81::kEntryNameOffset,
                                 v81::kEntryCountsOffset, v81::kVertexRecordSize,
                                 v81::kPolygonRecordSize};
const RecordFormat kFormatV91 = {false, v91::kRecordSize, v91::kRecordNameOffset,
                                 v91::kRecordCountsOffset, v91::kVertexRecordSize,
                                 v91::kPolygonRecordSize};

// The range is checked against the view before any seek; a short read counts as failure.
bool ModelFileView::ReadAt(int64_t offset, void* buffer, size_t size) {
  if (!Holds(offset, static_cast<int64_t>(size))) return false;
  return file_.Seek(offset) && file_.Read(buffer, size) == static_cast<int64_t>(size);
}

namespace {

// The int32 payload length of the section header at `offset`; false when it
// cannot be read or is negative.
bool SectionLengthV81(ModelFileView& view, int64_t offset, int64_t& length) {
  uint8_t field[4];
  if (!view.ReadAt(offset, field, sizeof field)) return false;
  // The four bytes are read as a signed value: 0xFFFFFFFF gives -1, which is refused, so the next
  // header can never lie behind this one.
  length = static_cast<int32_t>(LoadBE32(field));
  return length >= 0;
}

// The table of entrySize times objectCount bytes must fit within both OBJI's payload and the file.
bool TableFits(const ModelFileView& view, const ModelLayout& layout, int64_t sectionLength) {
  const int64_t tableSize = static_cast<int64_t>(layout.format->entrySize) * layout.objectCount;
  return tableSize <= sectionLength && view.Holds(layout.tableOffset, tableSize);
}

// The run of `count` records from record `first` lies inside the section and
// the file.
bool RunFits(const ModelFileView& view, int64_t payload, int64_t sectionLength, size_t recordSize,
             int32_t first, int32_t count, int64_t& offset) {
  // Example with 16-byte records and a section length of 256: first 10 and count 5 give offset
  // payload + 160 and an end of 240, which passes; count 7 ends at 272 and fails. All sums are in
  // int64, so int32 inputs cannot overflow.
  if (first < 0 || count < 0) return false;
  const auto size = static_cast<int64_t>(recordSize);
  offset = payload + size * first;
  return size * (int64_t{first} + count) <= sectionLength && view.Holds(offset, size * count);
}

}  // namespace

bool LocateV81(ModelFileView& view, ModelLayout& layout) {
  // Clearing the layout first means a failure leaves nothing from an earlier file.
  layout = {};
  layout.format = &kFormatV81;
  uint8_t counts[4];
  if (!view.ReadAt(v81::kObjectCountOffset, counts, sizeof counts)) return false;
  // Object count and current object are two big-endian int16 next to each other; the current
  // object must lie in [0, count).
  layout.objectCount = static_cast<int16_t>(LoadBE16(counts));
  layout.currentObject = static_cast<int16_t>(LoadBE16(counts + 2));
  layout.currentObjectOffset = v81::kCurrentObjectOffset;
  if (layout.objectCount < 1) return false;
  if (layout.currentObject < 0 || layout.currentObject >= layout.objectCount) return false;

  // Six sections in fixed order, taken by position: LCAX, OBJI, PATR, OBJW,
  // VERT, POLY.
  int64_t header = v81::kHeaderSize;
  int64_t payload[6];
  int64_t length[6];
  // Each next header is the payload plus its length. Lengths are non-negative int32, so six steps
  // stay small in int64. A section's length is checked against the file only through the read of
  // the next header, and for VERT and POLY through RunFits.
  for (int s = 0; s < 6; ++s) {
    if (!SectionLengthV81(view, header, length[s])) return false;
    payload[s] = header + static_cast<int64_t>(kSectionHeaderSize);
    header = payload[s] + length[s];
  }
  // Index 1 is OBJI, 4 is VERT and 5 is POLY.
  layout.tableOffset = payload[1];
  layout.vertexPayload = payload[4];
  layout.vertexLength = length[4];
  layout.polygonPayload = payload[5];
  layout.polygonLength = length[5];
  return TableFits(view, layout, length[1]);
}

bool LocateV91(ModelFileView& view, ModelLayout& layout) {
  layout = {};
  layout.format = &kFormatV91;
  bool haveSummary = false, haveTable = false, haveVertices = false, havePolygons = false;
  int64_t tableLength = 0;

  int64_t header = v91::kPrefixSize;
  // The scan runs while a whole header fits. A payload that runs past the file ends the scan
  // rather than failing, and unknown tags are stepped over.
  while (view.Holds(header, kSectionHeaderSize)) {
    uint8_t bytes[kSectionHeaderSize];
    if (!view.ReadAt(header, bytes, sizeof bytes)) return false;
    // A negative length would step back onto a header already read.
    const int64_t length = static_cast<int32_t>(LoadLE32(bytes));
    if (length < 0) return false;
    const int64_t payload = header + static_cast<int64_t>(kSectionHeaderSize);
    if (!view.Holds(payload, length)) break;
    const char* tag = reinterpret_cast<const char*>(bytes + 4);
    auto is = [tag](const char* name) { return std::memcmp(tag, name, kTagSize) == 0; };

    if (is(kTagSUMM)) {
      uint8_t summary[v91::kSummaryCurrentObjectOffset + 4];
      // A second SUMM fails, and so does one too short to reach the current object's int32.
      if (haveSummary || length < static_cast<int64_t>(sizeof summary)) return false;
      if (!view.ReadAt(payload, summary, sizeof summary)) return false;
      // Checked as int32 before they are kept as int16.
      const auto count = static_cast<int32_t>(LoadLE32(summary + v91::kSummaryObjectCountOffset));
      const auto current = static_cast<int32_t>(LoadLE32(summary + v91::kSummaryCurrentObjectOffset));
      // Example: a count of 40000 is refused because its int16 field could not hold it.
      if (count < 1 || count > INT16_MAX || current < 0 || current >= count) return false;
      layout.objectCount = static_cast<int16_t>(count);
      layout.currentObject = static_cast<int16_t>(current);
      layout.currentObjectOffset = payload + static_cast<int64_t>(v91::kSummaryCurrentObjectOffset);
      haveSummary = true;
    } else if (is(kTagOBJI)) {
      // A repeated section, or one that comes before the section it depends on, fails the whole
      // file.
      if (haveTable || !haveSummary) return false;
      layout.tableOffset = payload;
      tableLength = length;
      haveTable = true;
    } else if (is(kTagVERT)) {
      if (haveVertices || !haveTable) return false;
      layout.vertexPayload = payload;
      layout.vertexLength = length;
      haveVertices = true;
    } else if (is(kTagPOLY)) {
      if (havePolygons || !haveTable) return false;
      layout.polygonPayload = payload;
      layout.polygonLength = length;
      havePolygons = true;
    }
    header = payload + length;
  }
  // All four sections are required, and the table must fit in OBJI's length.
  return haveSummary && haveTable && haveVertices && havePolygons &&
         TableFits(view, layout, tableLength);
}

// Any other variant gives false.
bool Locate(ModelFileView& view, int16_t variant, ModelLayout& layout) {
  if (variant == kVariantV81) return LocateV81(view, layout);
  if (variant == kVariantV91) return LocateV91(view, layout);
  return false;
}

// Four int32 at countsOffset, loaded in the format's byte order: vertex count, first vertex,
// polygon count and first polygon. Negative values fail in RunFits.
bool RunsOfEntry(const ModelFileView& view, const ModelLayout& layout, const uint8_t* entry,
                 ObjectRuns& runs) {
  const RecordFormat& format = *layout.format;
  const uint8_t* counts = entry + format.countsOffset;
  runs.vertexCount = static_cast<int32_t>(format.Load32(counts));
  runs.firstVertex = static_cast<int32_t>(format.Load32(counts + 4));
  runs.polygonCount = static_cast<int32_t>(format.Load32(counts + 8));
  runs.firstPolygon = static_cast<int32_t>(format.Load32(counts + 12));
  return RunFits(view, layout.vertexPayload, layout.vertexLength, format.vertexRecordSize,
                 runs.firstVertex, runs.vertexCount, runs.vertexOffset) &&
         RunFits(view, layout.polygonPayload, layout.polygonLength, format.polygonRecordSize,
                 runs.firstPolygon, runs.polygonCount, runs.polygonOffset);
}

bool ReadObjectRuns(ModelFileView& view, const ModelLayout& layout, int32_t index, ObjectRuns& runs) {
  // The index is checked against objectCount; TableFits, checked in Locate, then keeps the entry's
  // offset inside the table.
  if (index < 0 || index >= layout.objectCount) return false;
  std::vector<uint8_t> entry(layout.format->entrySize);
  const int64_t offset = layout.tableOffset + static_cast<int64_t>(entry.size()) * index;
  return view.ReadAt(offset, entry.data(), entry.size()) && RunsOfEntry(view, layout, entry.data(), runs);
}

}  // namespace shared::detail
