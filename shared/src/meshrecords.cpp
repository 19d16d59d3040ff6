#include "meshrecords.h"

#include <bit>
#include <cassert>

namespace shared::detail {
namespace {

using Halves = uint16_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(16)));

// Big-endian words in host order, two ways to the same bits: shifts for the
// baseline (the bytes of each 16-bit half exchanged, then the halves), one
// byte shuffle (pshufb) where SSSE3 is there.
struct ShiftSwap {
  Words operator()(Words w) const {
    if constexpr (std::endian::native == std::endian::little) {
      const auto halves = reinterpret_cast<Halves>(w);
      w = reinterpret_cast<Words>(halves << 8 | halves >> 8);
      return w << 16 | w >> 16;
    }
    return w;
  }
};
struct ShuffleSwap {
  Words operator()(Words w) const {
    if constexpr (std::endian::native == std::endian::little) {
      const auto b = reinterpret_cast<Bytes>(w);
      return reinterpret_cast<Words>(
          __builtin_shufflevector(b, b, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
    }
    return w;
  }
};

// Words 0 to 2 of a vertex record: x, y and z.
constexpr Words kFirstThree = {~0u, ~0u, ~0u, 0u};

// Written once, built once per instruction set by the functions below.
template <typename Swap>
[[gnu::always_inline]] inline void SwapVertices(MeshVertex* v, size_t n) {
  const Swap swap;
  for (size_t i = 0; i < n; ++i) {
    const Words stored = LoadWords(v + i);
    StoreWords(v[i], (swap(stored) & kFirstThree) | (stored & ~kFirstThree));
  }
}
template <typename Swap>
[[gnu::always_inline]] inline bool SwapPolygons(MeshPolygon* p, size_t n, const IndexLocalizer& shared) {
  const Swap swap;
  const IndexLocalizer localize = shared;  // kept in registers: the stores cannot reach it
  SignedWords inside = IndexLocalizer::kAllInside;
  for (size_t i = 0; i < n; ++i) StoreWords(p[i], localize(swap(LoadWords(p + i)), inside));
  return IndexLocalizer::AllInside(inside);
}

void SwapVerticesBaseline(MeshVertex* v, size_t n) { SwapVertices<ShiftSwap>(v, n); }
bool SwapPolygonsBaseline(MeshPolygon* p, size_t n, const IndexLocalizer& localize) {
  return SwapPolygons<ShiftSwap>(p, n, localize);
}
#if defined(__x86_64__)
[[gnu::target("ssse3")]] void SwapVerticesSsse3(MeshVertex* v, size_t n) { SwapVertices<ShuffleSwap>(v, n); }
[[gnu::target("ssse3")]] bool SwapPolygonsSsse3(MeshPolygon* p, size_t n, const IndexLocalizer& localize) {
  return SwapPolygons<ShuffleSwap>(p, n, localize);
}
#endif

}  // namespace

IndexLocalizer::IndexLocalizer(int32_t firstVertex, int32_t vertexCount) {
  assert(firstVertex >= 0 && vertexCount >= 0 && int64_t{firstVertex} + vertexCount <= INT32_MAX);
  const auto first = static_cast<uint32_t>(firstVertex);
  const auto count = static_cast<uint32_t>(vertexCount);
  first_ = Words{first, first, first, 0};
  count_ = Words{count, count, count, 0};
}

RecordCode BestRecordCode() {
#if defined(__x86_64__)
  static const RecordCode best = __builtin_cpu_supports("ssse3") ? RecordCode::kSsse3 : RecordCode::kBaseline;
  return best;
#else
  return RecordCode::kBaseline;
#endif
}

void ConvertVerticesV81(MeshVertex* vertices, size_t n, RecordCode code) {
#if defined(__x86_64__)
  if (code == RecordCode::kSsse3) return SwapVerticesSsse3(vertices, n);
#endif
  SwapVerticesBaseline(vertices, n);
}

bool ConvertPolygonsV81(MeshPolygon* polygons, size_t n, const IndexLocalizer& localize, RecordCode code) {
#if defined(__x86_64__)
  if (code == RecordCode::kSsse3) return SwapPolygonsSsse3(polygons, n, localize);
#endif
  return SwapPolygonsBaseline(polygons, n, localize);
}

}  // namespace shared::detail
