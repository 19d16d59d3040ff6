#include "shared/modelreader.h"

#include <bit>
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

// The file index made local to the object; false when it is not one of the
// object's vertices. Unsigned arithmetic: an index below the object wraps.
inline bool Localize(int32_t index, int32_t firstVertex, int32_t vertexCount, int32_t& local) {
  const uint32_t offset = static_cast<uint32_t>(index) - static_cast<uint32_t>(firstVertex);
  local = static_cast<int32_t>(offset);
  return (index >= firstVertex) & (offset < static_cast<uint32_t>(vertexCount));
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

// A 32-bit field as the file's big-endian bytes left it in memory, in host order.
inline int32_t FromBigEndian(int32_t stored) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<int32_t>(SwapLong(static_cast<uint32_t>(stored)));
  }
  return stored;
}

bool ReadVerticesV81(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshVertex>& vertices) {
  vertices.resize(static_cast<size_t>(runs.vertexCount));
  if (!view.ReadAt(runs.vertexOffset, vertices.data(), vertices.size() * v81::kVertexRecordSize)) {
    return false;
  }
  // Each record's bytes now fill one vertex: swap x, y and z in place; the
  // last four bytes stay as stored.
  for (MeshVertex& v : vertices) {
    v.x = FromBigEndian(v.x);
    v.y = FromBigEndian(v.y);
    v.z = FromBigEndian(v.z);
  }
  return true;
}

bool ReadPolygonsV81(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshPolygon>& polygons) {
  polygons.resize(static_cast<size_t>(runs.polygonCount));
  if (!view.ReadAt(runs.polygonOffset, polygons.data(), polygons.size() * v81::kPolygonRecordSize)) {
    return false;
  }
  // Swap all four words in place (the fourth then holds the flags shifted left
  // by 16, given the int16 after them) and make the indices local; checked
  // without branching, so the loop stays a straight run over the records.
  const int32_t first = runs.firstVertex;
  const int32_t count = runs.vertexCount;
  bool inside = true;
  for (MeshPolygon& p : polygons) {
    inside &= Localize(FromBigEndian(p.a), first, count, p.a);
    inside &= Localize(FromBigEndian(p.b), first, count, p.b);
    inside &= Localize(FromBigEndian(p.c), first, count, p.c);
    p.edges = FromBigEndian(p.edges);
  }
  return inside;
}

bool ReadVerticesV91(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshVertex>& vertices) {
  vertices.resize(static_cast<size_t>(runs.vertexCount));
  return ReadRecords(view, runs.vertexOffset, vertices.size(), v91::kVertexRecordSize,
                      [&](const uint8_t* record, size_t i) {
                        Fixed16 xyz[3];
                        for (int k = 0; k < 3; ++k) {
                          const float f = LoadLEFloat(record + 4 * k);
                          if (!FitsFixed16(f)) return false;
                          xyz[k] = FloatToFixed16(f);
                        }
                        vertices[i].x = xyz[0];
                        vertices[i].y = xyz[1];
                        vertices[i].z = xyz[2];
                        return true;
                      });
}

bool ReadPolygonsV91(ModelFileView& view, const ObjectRuns& runs, std::vector<MeshPolygon>& polygons) {
  polygons.resize(static_cast<size_t>(runs.polygonCount));
  const int32_t first = runs.firstVertex;
  const int32_t count = runs.vertexCount;
  return ReadRecords(view, runs.polygonOffset, polygons.size(), v91::kPolygonRecordSize,
                      [&](const uint8_t* record, size_t i) {
                        MeshPolygon& p = polygons[i];
                        const uint32_t flags = LoadLE32(record + v91::kPolygonFlagsOffset);
                        p.edges = static_cast<int32_t>(flags << 16);
                        auto index = [record](int k) { return static_cast<int32_t>(LoadLE32(record + 4 * k)); };
                        bool inside = Localize(index(0), first, count, p.a);
                        inside &= Localize(index(1), first, count, p.b);
                        inside &= Localize(index(2), first, count, p.c);
                        return inside;
                      });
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
