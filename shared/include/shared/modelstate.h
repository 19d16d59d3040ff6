#pragma once
// The deformer's model: the current object of the model file it last
// imported, the names of all the file's objects and the HOLD snapshots. The
// reader fills it, the deformations and the view work on it, the
// patch-writers write it back. One instance lives in the deformer for the
// whole process.

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace shared {

// A model coordinate in 16.16 fixed point: 65536 is one model unit.
using Fixed16 = int32_t;

// Model-file variants, as ModelVariant holds them.
constexpr int16_t kVariantV81 = 2;
constexpr int16_t kVariantV91 = 3;

struct MeshVertex {
  Fixed16 x = 0;
  Fixed16 y = 0;
  Fixed16 z = 0;
  // v81: bytes 12 to 15 of the file's vertex record as stored, written back
  // unchanged. v91: not used.
  std::array<uint8_t, 4> raw{};
  friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

struct MeshPolygon {
  int32_t a = 0;  // object-local vertex indices
  int32_t b = 0;
  int32_t c = 0;
  // EdgeFlags shifted left by 16: bit 31 edge a-b drawn, bit 30 b-c, bit 29 c-a.
  int32_t edges = 0;
  friend bool operator==(const MeshPolygon&, const MeshPolygon&) = default;
};

struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// 16 bytes, NUL-padded; a 16-character name has no NUL.
using ObjectName = std::array<char, 16>;

// The allocator of the model's arrays. Growing an array by `resize` leaves the
// new elements unset, so that the reader fills a large object's arrays
// straight from the file without zero-filling them first; whoever grows an
// array that way fills every new element before anything reads it. Elements
// built from values (push_back, copies, the initial lists of the tests) are
// built as usual.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  UnfilledAllocator() = default;
  template <typename U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  // The allocation holds the elements already (they are plain bytes); a
  // growth by `resize` writes none of them.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const UnfilledAllocator&, const UnfilledAllocator&) { return true; }
};

template <typename T>
using MeshArray = std::vector<T, UnfilledAllocator<T>>;

constexpr int kHoldSlots = 4;

struct ModelState {
  // The current object as deformed and shown: what is drawn, held, saved and
  // handed back. Its size is the vertex count, which may be 0: an object
  // without vertices is a current object like any other.
  MeshArray<MeshVertex> vertices;
  // The undeformed source every deformation reads.
  MeshArray<MeshVertex> baseVertices;
  MeshArray<MeshPolygon> polygons;
  // Projected pixel positions, one per vertex, sized and filled by the view's
  // projection alone: a read, a FETCH and a release leave it empty, so it
  // holds as many points as there are vertices only once they are projected.
  MeshArray<ScreenPoint> screenPoints;

  int16_t objectCount = 0;              // 0 while no model is loaded
  std::vector<ObjectName> objectNames;  // all objects of the file, in file order
  int16_t currentObject = 0;            // 0-based number of the object read
  int16_t ModelVariant = 0;             // kVariantV81 or kVariantV91
  std::vector<int32_t> objectOrder;     // object list position -> object number

  // The HOLD ring's mesh copies; an empty vertex array is an empty entry.
  std::array<MeshArray<MeshVertex>, kHoldSlots> holdVertices;
  std::array<MeshArray<MeshPolygon>, kHoldSlots> holdPolygons;

  int32_t vertexCount() const { return static_cast<int32_t>(vertices.size()); }
  int32_t polygonCount() const { return static_cast<int32_t>(polygons.size()); }
};

// Copies the current vertices into freshly allocated base vertices.
void MakeBaseVertices(ModelState& model);

// Folds the shown mesh into the base vertices, so the next deformation starts
// from it.
void CommitDeformation(ModelState& model);

// Releases every array and zeroes the counts. Mode 0 releases the HOLD arrays
// too; any other mode keeps them (a re-import of the same model).
void ReleaseMesh(ModelState& model, uint8_t mode);

}  // namespace shared
