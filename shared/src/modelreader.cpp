#include "shared/modelreader.h"

#include <cassert>
#include <cstring>
#include <type_traits>
#include <vector>

#include "meshrecords.h"
#include "modellayout.h"
#include "platform/file.h"
#include "shared/modelfile.h"

namespace shared {
namespace {

using detail::IndexLocalizer;
using detail::ModelFileView;
using detail::ModelLayout;
using detail::ObjectRuns;
using detail::SignedWords;
using detail::StoreWords;
using detail::Words;

// A v81 record holds exactly the bytes of one in-memory vertex or polygon.
static_assert(sizeof(MeshVertex) == v81::kVertexRecordSize && std::is_trivially_copyable_v<MeshVertex>);
static_assert(sizeof(MeshPolygon) == v81::kPolygonRecordSize && std::is_trivially_copyable_v<MeshPolygon>);

Status Fail(ModelState& model) {
  ReleaseMesh(model, 1);  // keeps the HOLD arrays
  return kFailure;
}

// Fills `out` with `count` records of `recordSize` bytes from `offset`, a
// block at a time: `decode(records, elements, n)` turns each block into its
// elements while it is still in the cache, or refuses it. The array is sized
// once and left unfilled until then (see UnfilledAllocator); the caller has
// checked the run against the file, so it never holds more than the file. A
// record as large as its element (v81) is read straight into the array and
// decoded in place (`records` and `elements` are then the same bytes), in
// blocks that stay in the cache.
constexpr size_t kInPlaceBlockBytes = size_t{1} << 16;

template <typename T, typename Decode>
bool ReadRun(ModelFileView& view, int64_t offset, size_t count, size_t recordSize, MeshArray<T>& out,
             Decode decode) {
  out.resize(count);
  if (recordSize != sizeof(T)) {
    return detail::ForEachBlock(view, offset, count, recordSize,
                                [&](const uint8_t* block, size_t first, size_t n, int64_t) {
                                  return decode(block, out.data() + first, n);
                                });
  }
  // One seek, then block after block from where the last one ended.
  if (!view.Holds(offset, static_cast<int64_t>(count * recordSize)) || !view.file().Seek(offset)) return false;
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, kInPlaceBlockBytes / sizeof(T));
    auto* bytes = reinterpret_cast<uint8_t*>(out.data() + done);
    if (view.file().Read(bytes, n * recordSize) != static_cast<int64_t>(n * recordSize) ||
        !decode(bytes, out.data() + done, n)) {
      return false;
    }
    done += n;
  }
  return true;
}

bool ReadVerticesV81(ModelFileView& view, const ObjectRuns& runs, MeshArray<MeshVertex>& vertices) {
  const detail::RecordCode code = detail::BestRecordCode();
  return ReadRun(view, runs.vertexOffset, static_cast<size_t>(runs.vertexCount), v81::kVertexRecordSize,
                 vertices, [=](const uint8_t*, MeshVertex* read, size_t n) {
                   detail::ConvertVerticesV81(read, n, code);
                   return true;
                 });
}

bool ReadPolygonsV81(ModelFileView& view, const ObjectRuns& runs, MeshArray<MeshPolygon>& polygons) {
  const detail::RecordCode code = detail::BestRecordCode();
  const IndexLocalizer localize(runs.firstVertex, runs.vertexCount);
  return ReadRun(view, runs.polygonOffset, static_cast<size_t>(runs.polygonCount), v81::kPolygonRecordSize,
                 polygons, [&](const uint8_t*, MeshPolygon* read, size_t n) {
                   return detail::ConvertPolygonsV81(read, n, localize, code);
                 });
}

bool ReadVerticesV91(ModelFileView& view, const ObjectRuns& runs, MeshArray<MeshVertex>& vertices) {
  return ReadRun(view, runs.vertexOffset, static_cast<size_t>(runs.vertexCount), v91::kVertexRecordSize,
                 vertices, [](const uint8_t* records, MeshVertex* out, size_t n) {
                   for (size_t i = 0; i < n; ++i) {
                     const uint8_t* record = records + i * v91::kVertexRecordSize;
                     Fixed16 xyz[3];
                     for (int k = 0; k < 3; ++k) {
                       if (!V91PositionToFixed16(LoadLEFloat(record + 4 * k), xyz[k])) return false;
                     }
                     out[i] = MeshVertex{xyz[0], xyz[1], xyz[2], {}};  // the raw bytes are not used
                   }
                   return true;
                 });
}

bool ReadPolygonsV91(ModelFileView& view, const ObjectRuns& runs, MeshArray<MeshPolygon>& polygons) {
  const IndexLocalizer localize(runs.firstVertex, runs.vertexCount);
  return ReadRun(view, runs.polygonOffset, static_cast<size_t>(runs.polygonCount), v91::kPolygonRecordSize,
                 polygons, [&](const uint8_t* records, MeshPolygon* out, size_t n) {
                   SignedWords inside = IndexLocalizer::kAllInside;
                   for (size_t i = 0; i < n; ++i) {
                     const uint8_t* record = records + i * v91::kPolygonRecordSize;
                     const Words w = {LoadLE32(record), LoadLE32(record + 4), LoadLE32(record + 8),
                                      LoadLE32(record + v91::kPolygonFlagsOffset) << 16};
                     StoreWords(out[i], localize(w, inside));
                   }
                   return IndexLocalizer::AllInside(inside);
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

  MeshArray<MeshVertex> vertices;
  MeshArray<MeshPolygon> polygons;
  const bool read = variant == kVariantV81
                        ? ReadVerticesV81(view, runs, vertices) && ReadPolygonsV81(view, runs, polygons)
                        : ReadVerticesV91(view, runs, vertices) && ReadPolygonsV91(view, runs, polygons);
  if (!read || !view.file().Seek(0)) return Fail(model);

  MeshArray<ScreenPoint>().swap(model.screenPoints);  // the view projects the new vertices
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
