#pragma once
// Writes the deformer's model back into the model file it was read from, in
// place: only the current object's vertex positions (and, in "KVX v91", its
// vertex and face normals) and the current-object number change; every other
// byte stays as the modeler wrote it.
//
// Each writer takes a file open for reading and writing, returns 1 with the
// file position at 0, or -1 as soon as a read, seek or write fails (bytes
// already written stay written). Before writing a byte, the vertex writers
// find the state's current object in the file's object table and return -1
// unless its counts there equal the state's and its runs lie inside their
// sections and the file.

#include <span>

#include "shared/modelstate.h"
#include "shared/status.h"

namespace platform {
class File;
}

namespace shared {

// Writes x, y, z of the current vertices over the current object's v81
// vertex records, each followed by its four raw bytes as read.
Status WriteVerticesV81(platform::File& file, const ModelState& model);

// Writes the current vertices' positions and vertex normals over the current
// object's v91 vertex records and its face normals over its triangle records.
Status WriteVerticesV91(platform::File& file, const ModelState& model);

// Fills zero-filled vertex normals (3 floats per vertex) and face normals
// (3 floats per polygon) from the vertices and polygons: each face normal is
// (p1 - p0) x (p2 - p1) in model units, normalised; each vertex normal is the
// normalised sum of the unnormalised normals of the faces that use it. A zero
// length leaves (0, 0, 0).
void ComputeNormals(std::span<const MeshVertex> vertices, std::span<const MeshPolygon> polygons,
                    std::span<float> vertexNormals, std::span<float> faceNormals);

// Writes the state's current object into the v81 header (int16 at 0x00E) or
// into the v91 summary (int32 at its offset 20). -1 when the file has no
// object of that number, or (v91) no summary.
Status WriteCurrentObjectV81(platform::File& file, const ModelState& model);
Status WriteCurrentObjectV91(platform::File& file, const ModelState& model);

}  // namespace shared
