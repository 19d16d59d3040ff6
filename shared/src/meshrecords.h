#pragma once
// The model reader's work on whole records: the four 32-bit words of one
// in-memory vertex or polygon (16 bytes, one SSE2 register on x86-64) taken
// together, the byte swap of "KVX v81" records read straight into the
// model's arrays, and the check that makes a polygon's file indices local to
// its object.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/modelstate.h"

namespace shared::detail {

using Words = uint32_t __attribute__((vector_size(16)));
using SignedWords = int32_t __attribute__((vector_size(16)));
static_assert(sizeof(Words) == sizeof(MeshVertex) && sizeof(Words) == sizeof(MeshPolygon));

inline Words LoadWords(const void* bytes) {
  Words w;
  std::memcpy(&w, bytes, sizeof w);
  return w;
}
template <typename T>
inline void StoreWords(T& element, Words w) {
  std::memcpy(static_cast<void*>(&element), &w, sizeof w);
}

// Makes the file indices in words 0 to 2 of a polygon local to the object
// (word 3 passes unchanged) and clears lanes of `inside` for any that is not
// one of the object's vertices. The subtraction is unsigned: an index below
// the object wraps to at least 2^31 - firstVertex, which is more than the
// vertex count because the object's run fits its section (firstVertex +
// vertexCount < 2^31). Checked without branching, so a block of polygons is
// a straight loop; its caller asks once a block.
class IndexLocalizer {
 public:
  IndexLocalizer(int32_t firstVertex, int32_t vertexCount);
  Words operator()(Words w, SignedWords& inside) const {
    const Words local = w - first_;
    inside &= count_ > local;
    return local;
  }
  static constexpr SignedWords kAllInside = {-1, -1, -1, -1};
  static bool AllInside(SignedWords inside) { return inside[0] & inside[1] & inside[2]; }

 private:
  Words first_;
  Words count_;
};

// Which build of the v81 converters runs: the x86-64 baseline, or the one for
// processors with SSSE3, whose byte shuffle reverses all four words in one
// step. Both give the same bits.
enum class RecordCode { kBaseline, kSsse3 };
// The fastest build this processor runs.
RecordCode BestRecordCode();

// "KVX v81" records read into the model's arrays, converted in place: each
// vertex's x, y and z from big-endian, its last four bytes as stored.
void ConvertVerticesV81(MeshVertex* vertices, size_t n, RecordCode code);

// Each polygon's four words from big-endian (the fourth then holds the flags
// shifted left by 16, given the int16 after them) and its indices made local;
// false when any index is not one of the object's vertices.
bool ConvertPolygonsV81(MeshPolygon* polygons, size_t n, const IndexLocalizer& localize, RecordCode code);

}  // namespace shared::detail
