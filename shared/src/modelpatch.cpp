/*
 * Writes an edited model state back into a model file of either variant, in place: the current
 * object's index, its vertex records and, in v91, its vertex and face normals. Each writer first
 * locates the layout and checks that the state's object matches the file's current object, so
 * every write lands inside a run the layout has checked. v81 vertices are rebuilt whole from
 * memory; v91 records are read a block at a time, patched and written back, so their other bytes
 * stay. A writer that succeeds leaves the file at offset 0.
 */
#include "shared/modelpatch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "modellayout.h"
#include "platform/file.h"
#include "shared/modelfile.h"

namespace shared {
namespace {

using detail::ModelFileView;
using detail::ModelLayout;
using detail::ObjectRuns;

// Finds the state's current object in the file and checks that it is the
// object the state holds: the same vertex and polygon counts.
bool LocateCurrentObject(ModelFileView& view, int16_t variant, const ModelState& model,
                         ModelLayout& layout, ObjectRuns& runs) {
  // Only the counts are compared, so another object with the same vertex and polygon counts also
  // passes.
  return detail::Locate(view, variant, layout) &&
         detail::ReadObjectRuns(view, layout, model.currentObject, runs) &&
         runs.vertexCount == model.vertexCount() && runs.polygonCount == model.polygonCount();
}

// Divides the three floats by their length (square root in double precision,
// kept as a float); a zero length leaves them as they are.
void Normalize(float* v) {
  // For (3, 4, 0) the length is 5 and the result is (0.6, 0.8, 0).
  const double squares = double{v[0]} * v[0] + double{v[1]} * v[1] + double{v[2]} * v[2];
  const auto length = static_cast<float>(std::sqrt(squares));
  // A degenerate face, or a vertex that no face uses, keeps its zero normal instead of dividing by
  // zero.
  if (length == 0.0f) return;
  for (int k = 0; k < 3; ++k) v[k] /= length;
}

// Reads each block of records, lets `patch(record, i)` change bytes in it and
// writes the block back where it was read.
template <typename Patch>
bool PatchRecords(ModelFileView& view, int64_t offset, size_t count, size_t recordSize, Patch patch) {
  return detail::ForEachBlock(view, offset, count, recordSize,
                              [&](uint8_t* block, size_t first, size_t n, int64_t at) {
                                for (size_t i = 0; i < n; ++i) patch(block + i * recordSize, first + i);
                                // Each block goes back to `at`, where it was read from; the next
                                // block is read at its own absolute offset, so where this write
                                // leaves the file position does not matter.
                                return view.file().Seek(at) && view.file().Write(block, n * recordSize);
                              });
}

Status WriteCurrentObject(platform::File& file, int16_t variant, const ModelState& model) {
  ModelFileView view(file);
  ModelLayout layout;
  if (!detail::Locate(view, variant, layout)) return kFailure;
  // Locate only guarantees that the index the file already stores is in the table, so the new
  // index is checked here.
  if (model.currentObject < 0 || model.currentObject >= layout.objectCount) return kFailure;
  uint8_t field[4];
  size_t size;
  // v81 keeps the index as a big-endian 16-bit field and v91 as a little-endian 32-bit one; only
  // the first `size` bytes of `field` are written.
  if (variant == kVariantV81) {
    StoreBE16(field, static_cast<uint16_t>(model.currentObject));
    size = 2;
  } else {
    StoreLE32(field, static_cast<uint32_t>(int32_t{model.currentObject}));  // sign-extended
    size = 4;
  }
  return file.Seek(layout.currentObjectOffset) && file.Write(field, size) && file.Seek(0) ? kSuccess
                                                                                         : kFailure;
}

}  // namespace

Status WriteVerticesV81(platform::File& file, const ModelState& model) {
  ModelFileView view(file);
  ModelLayout layout;
  ObjectRuns runs;
  // The vertex count has been matched against the run, so the records built below fill exactly the
  // run the layout checked.
  if (!LocateCurrentObject(view, kVariantV81, model, layout, runs)) return kFailure;

  std::vector<uint8_t> records(model.vertices.size() * v81::kVertexRecordSize);
  uint8_t* record = records.data();
  for (const MeshVertex& v : model.vertices) {
    StoreBE32(record, static_cast<uint32_t>(v.x));
    StoreBE32(record + 4, static_cast<uint32_t>(v.y));
    StoreBE32(record + 8, static_cast<uint32_t>(v.z));
    std::copy(v.raw.begin(), v.raw.end(), record + 12);
    record += v81::kVertexRecordSize;
  }
  return file.Seek(runs.vertexOffset) && file.Write(records.data(), records.size()) && file.Seek(0)
             ? kSuccess
             : kFailure;
}

Status WriteVerticesV91(platform::File& file, const ModelState& model) {
  ModelFileView view(file);
  ModelLayout layout;
  ObjectRuns runs;
  if (!LocateCurrentObject(view, kVariantV91, model, layout, runs)) return kFailure;

  // Both arrays start at zero, which ComputeNormals needs because it adds face normals into the
  // vertex sums.
  std::vector<float> vertexNormals(3 * model.vertices.size());
  std::vector<float> faceNormals(3 * model.polygons.size());
  ComputeNormals(model.vertices, model.polygons, vertexNormals, faceNormals);

  // Bytes 0 to 23 of each vertex record: position and normal.
  const bool verticesWritten = PatchRecords(
      view, runs.vertexOffset, model.vertices.size(), v91::kVertexRecordSize,
      [&](uint8_t* record, size_t i) {
        const MeshVertex& v = model.vertices[i];
        StoreLEFloat(record, Fixed16ToFloat(v.x));
        StoreLEFloat(record + 4, Fixed16ToFloat(v.y));
        StoreLEFloat(record + 8, Fixed16ToFloat(v.z));
        for (size_t k = 0; k < 3; ++k) {
          StoreLEFloat(record + v91::kVertexNormalOffset + 4 * k, vertexNormals[3 * i + k]);
        }
      });
  // The polygon pass is skipped once a vertex block fails, and blocks already written stay
  // written.
  if (!verticesWritten) return kFailure;

  // Bytes 12 to 23 of each triangle record: the face normal.
  const bool polygonsWritten = PatchRecords(
      view, runs.polygonOffset, model.polygons.size(), v91::kPolygonRecordSize,
      [&](uint8_t* record, size_t i) {
        for (size_t k = 0; k < 3; ++k) {
          StoreLEFloat(record + v91::kFaceNormalOffset + 4 * k, faceNormals[3 * i + k]);
        }
      });
  return polygonsWritten && file.Seek(0) ? kSuccess : kFailure;
}

void ComputeNormals(std::span<const MeshVertex> vertices, std::span<const MeshPolygon> polygons,
                    std::span<float> vertexNormals, std::span<float> faceNormals) {
  // Each output holds three floats per element, and vertexNormals has to come in zeroed.
  assert(vertexNormals.size() == 3 * vertices.size() && faceNormals.size() == 3 * polygons.size());
  auto position = [&](int32_t index, double* p) {
    assert(index >= 0 && static_cast<size_t>(index) < vertices.size());
    const MeshVertex& v = vertices[static_cast<size_t>(index)];
    // Single-precision model units, then used at double precision.
    p[0] = Fixed16ToFloat(v.x);
    p[1] = Fixed16ToFloat(v.y);
    p[2] = Fixed16ToFloat(v.z);
  };

  for (size_t t = 0; t < polygons.size(); ++t) {
    const MeshPolygon& polygon = polygons[t];
    double p0[3], p1[3], p2[3];
    position(polygon.a, p0);
    position(polygon.b, p1);
    position(polygon.c, p2);
    // For p0 = (0,0,0), p1 = (1,0,0) and p2 = (1,1,0): a = (1,0,0), b = (0,1,0) and n = (0,0,1),
    // whose length 1 is twice the triangle's area.
    const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    float* n = &faceNormals[3 * t];
    n[0] = static_cast<float>(a[1] * b[2] - a[2] * b[1]);
    n[1] = static_cast<float>(a[2] * b[0] - a[0] * b[2]);
    n[2] = static_cast<float>(a[0] * b[1] - a[1] * b[0]);
    // The sum of unnormalised normals weights each face by its area.
    for (int32_t index : {polygon.a, polygon.b, polygon.c}) {
      float* sum = &vertexNormals[3 * static_cast<size_t>(index)];
      for (int k = 0; k < 3; ++k) sum[k] += n[k];
    }
    // This runs only after n has been added to the vertex sums; normalising first would give every
    // face the same weight.
    Normalize(n);
  }
  for (size_t i = 0; i < vertices.size(); ++i) Normalize(&vertexNormals[3 * i]);
}

Status WriteCurrentObjectV81(platform::File& file, const ModelState& model) {
  return WriteCurrentObject(file, kVariantV81, model);
}

Status WriteCurrentObjectV91(platform::File& file, const ModelState& model) {
  return WriteCurrentObject(file, kVariantV91, model);
}

}  // namespace shared
