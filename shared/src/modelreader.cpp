#include "shared/modelreader.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <type_traits>
#include <vector>

#include "modellayout.h"
#include "platform/file.h"
#include "shared/modelfile.h"

namespace shared {
namespace {

using detail::ModelFileView;
using detail::ModelLayout;
using detail::ObjectRuns;

// The v81 runs are read straight into the state's arrays and decoded in place.
static_assert(sizeof(MeshVertex) == v81::kVertexRecordSize && std::is_trivially_copyable_v<MeshVertex>);
static_assert(sizeof(MeshPolygon) == v81::kPolygonRecordSize && std::is_trivially_copyable_v<MeshPolygon>);

Status Fail(ModelState& model) {
  ReleaseMesh(model, 1);  // keeps the HOLD arrays
  return kFailure;
}

// Reads `count` records from `offset` and hands each to `decode(record, i)`,
// which may refuse it.
template <typename Decode>
bool ReadRecords(ModelFileView& view, int64_t offset, size_t count, size_t recordSize, Decode decode) {
  return detail::ForEachBlock(view, offset, count, recordSize,
                              [&](const uint8_t* block, size_t first, size_t n, int64_t) {
                                for (size_t i = 0; i < n; ++i) {
                                  if (!decode(block + i * recordSize, first + i)) return false;
                                }
                                return true;
                              });
}

// The four 32-bit words of one in-memory vertex or polygon, worked on
// together (one SSE2 register on x86-64).
using Words = uint32_t __attribute__((vector_size(16)));
using SignedWords = int32_t __attribute__((vector_size(16)));
using Halves = uint16_t __attribute__((vector_size(16)));
static_assert(sizeof(Words) == sizeof(MeshVertex) && sizeof(Words) == sizeof(MeshPolygon));

// Big-endian words as read into memory, in host order: the bytes of each
// 16-bit half exchanged, then the halves.
inline Words FromBigEndian(Words w) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto halves = reinterpret_cast<Halves>(w);
    w = reinterpret_cast<Words>(halves << 8 | halves >> 8);
    return w << 16 | w >> 16;
  }
  return w;
}

// Words 0 to 2 of a vertex record: x, y and z.
constexpr Words kFirstThree = {~0u, ~0u, ~0u, 0u};

// Makes the file indices in words 0 to 2 of a polygon local to the object
// (word 3 passes unchanged) and remembers whether any of them was not one of
// the object's vertices. The subtraction is unsigned: an index below the
// object wraps to at least 2^31 - firstVertex, which is more than the vertex
// count because the object's run fits its section (firstVertex + vertexCount
// < 2^31). Checked without branching, so a run of polygons is a straight
// loop; the caller asks once at the end.
class IndexLocalizer {
 public:
  explicit IndexLocalizer(const ObjectRuns& runs) {
    assert(runs.firstVertex >= 0 && runs.vertexCount >= 0 &&
           int64_t{runs.firstVertex} + runs.vertexCount <= INT32_MAX);
    const auto first = static_cast<uint32_t>(runs.firstVertex);
    const auto count = static_cast<uint32_t>(runs.vertexCount);
    first_ = Words{first, first, first, 0};
    count_ = Words{count, count, count, 0};
  }
  Words operator()(Words w) {
    const Words local = w - first_;
    inside_ &= count_ > local;
    return local;
  }
  bool AllInside() const { return inside_[0] & inside_[1] & inside_[2]; }

 private:
  Words first_;
  Words count_;
  SignedWords inside_ = {-1, -1, -1, -1};
};

bool ReadVerticesV81(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshVertex>& vertices) {
  vertices.resize(static_cast<size_t>(runs.vertexCount));
  if (!view.ReadAt(runs.vertexOffset, vertices.data(), vertices.size() * v81::kVertexRecordSize)) {
    return false;
  }
  // Each record's bytes now fill one vertex: swap x, y and z in place; the
  // last four bytes stay as stored.
  for (MeshVertex& v : vertices) {
    Words stored;
    std::memcpy(&stored, &v, sizeof stored);
    const Words w = (FromBigEndian(stored) & kFirstThree) | (stored & ~kFirstThree);
    std::memcpy(static_cast<void*>(&v), &w, sizeof w);
  }
  return true;
}

bool ReadPolygonsV81(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshPolygon>& polygons) {
  polygons.resize(static_cast<size_t>(runs.polygonCount));
  if (!view.ReadAt(runs.polygonOffset, polygons.data(), polygons.size() * v81::kPolygonRecordSize)) {
    return false;
  }
  // Swap all four words in place (the fourth then holds the flags shifted left
  // by 16, given the int16 after them) and make the indices local.
  IndexLocalizer localize(runs);
  for (MeshPolygon& p : polygons) {
    Words w;
    std::memcpy(&w, &p, sizeof w);
    w = localize(FromBigEndian(w));
    std::memcpy(static_cast<void*>(&p), &w, sizeof w);
  }
  return localize.AllInside();
}

bool ReadVerticesV91(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshVertex>& vertices) {
  vertices.resize(static_cast<size_t>(runs.vertexCount));
  return ReadRecords(view, runs.vertexOffset, vertices.size(), v91::kVertexRecordSize,
                      [&](const uint8_t* record, size_t i) {
                        Fixed16 xyz[3];
                        for (int k = 0; k < 3; ++k) {
                          if (!V91PositionToFixed16(LoadLEFloat(record + 4 * k), xyz[k])) return false;
                        }
                        vertices[i].x = xyz[0];
                        vertices[i].y = xyz[1];
                        vertices[i].z = xyz[2];
                        return true;
                      });
}

bool ReadPolygonsV91(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshPolygon>& polygons) {
  polygons.resize(static_cast<size_t>(runs.polygonCount));
  IndexLocalizer localize(runs);
  const bool read = ReadRecords(view, runs.polygonOffset, polygons.size(), v91::kPolygonRecordSize,
                                [&](const uint8_t* record, size_t i) {
                                  const Words w = {LoadLE32(record), LoadLE32(record + 4), LoadLE32(record + 8),
                                                   LoadLE32(record + v91::kPolygonFlagsOffset) << 16};
                                  const Words local = localize(w);
                                  std::memcpy(static_cast<void*>(&polygons[i]), &local, sizeof local);
                                  return true;
                                });
  return read && localize.AllInside();
}

// Reads the names of all objects and the current object's runs of a located
// file into the state.
Status ReadLocated(ModelFileView& view, const ModelLayout& layout, int16_t variant, ModelState& model) {
  const size_t entrySize = layout.format->entrySize;
  std::vector<uint8_t> table(entrySize * static_cast<size_t>(layout.objectCount));
  if (!view.ReadAt(layout.tableOffset, table.data(), table.size())) return Fail(model);
  ObjectRuns runs;
  if (!detail::RunsOfEntry(view, layout, table.data() + entrySize * layout.currentObject, runs)) {
    return Fail(model);
  }

  std::vector<ObjectName> names(static_cast<size_t>(layout.objectCount));
  for (size_t i = 0; i < names.size(); ++i) {
    std::memcpy(names[i].data(), table.data() + i * entrySize + layout.format->nameOffset, kObjectNameSize);
  }

  std::vector<MeshVertex> vertices;
  std::vector<MeshPolygon> polygons;
  const bool read = variant == kVariantV81
                        ? ReadVerticesV81(view, runs, vertices) && ReadPolygonsV81(view, runs, polygons)
                        : ReadVerticesV91(view, runs, vertices) && ReadPolygonsV91(view, runs, polygons);
  if (!read || !view.file().Seek(0)) return Fail(model);

  model.screenPoints.assign(vertices.size(), ScreenPoint{});
  model.vertices = std::move(vertices);
  model.polygons = std::move(polygons);
  model.objectNames = std::move(names);
  model.objectCount = layout.objectCount;
  model.currentObject = layout.currentObject;
  return kSuccess;
}

Status ReadVariant(platform::File& file, int16_t variant, ModelState& model) {
  ModelFileView view(file);
  ModelLayout layout;
  if (!detail::Locate(view, variant, layout)) return Fail(model);
  return ReadLocated(view, layout, variant, model);
}

}  // namespace

Status ReadModel(platform::File& file, ModelState& model) {
  char magic[kMagicSize + 1] = {};
  if (!file.Seek(0) || file.Read(magic, kMagicSize) != static_cast<int64_t>(kMagicSize)) {
    return Fail(model);
  }
  if (std::memcmp(magic, kMagicV91, kMagicSize) == 0) {
    model.ModelVariant = kVariantV91;
    return ReadModelV91(file, model);
  }
  if (std::memcmp(magic, kMagicV81, kMagicSize) == 0) {
    model.ModelVariant = kVariantV81;
    return ReadVariant(file, kVariantV81, model);
  }
  return Fail(model);
}

Status ReadModelV91(platform::File& file, ModelState& model) {
  return ReadVariant(file, kVariantV91, model);
}

}  // namespace shared
