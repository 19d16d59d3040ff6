#pragma once
// The outline extruder's solid: the cap extruded into a closed solid, its
// counts, the "KVX v81" file of it and File > Transfer, which hands it to the
// modeler as a new object.

#include <cstdint>
#include <span>
#include <vector>

#include "outline/tempfile.h"
#include "shared/status.h"
#include "stelvik/lists.h"

namespace stelvik {

// The counts of the solid ExtrudeMesh builds from the document's cap (editor
// state 6: the outline with its closing copy, the cap lists filled) with
// `divisions` (1..32) bands along `depth` (0..32): the cap alone for depth 0.
void CountVerticesFaces(const OutlineDocument& doc, int32_t divisions, int32_t depth,
                        int32_t& vertices, int32_t& faces);

// Builds the solid into caller-sized buffers: x, y, z per vertex (image
// pixels in x and y, model units in z: 10 per step of depth, the front cap at
// 10 * depth, the back cap at 0) and a, b, c per triangle (the caps, then the
// bands from the front). Sets doc.ExtrudedVertexCount and
// doc.ExtrudedTriangleCount.
void ExtrudeMesh(OutlineDocument& doc, std::span<float> vertexBuffer,
                 std::span<int32_t> triangleBuffer, int32_t depth, int32_t divisions);

// The one-object "KVX v81" file "Stelvik" of the solid ExtrudeMesh built
// last: the image centre becomes the origin, y points up, a pixel is one
// model unit; the caps draw all their edges, the walls hide their diagonals.
std::vector<uint8_t> MakeModelImage(const OutlineDocument& doc, int32_t imageWidth,
                                    int32_t imageHeight, std::span<const float> vertexBuffer,
                                    std::span<const int32_t> triangleBuffer);

// File > Transfer: extrudes the cap, writes it to "Addobj.tmp" in the
// modeler's temp folder and renames that to "kvxin.mrg". A failed step shows
// its error box (Japanese when `languageId` is 1041); the document is not
// changed but for the extrusion counts. `imageWidth` and `imageHeight` are
// those of the image shown.
shared::Status TransferData(OutlineDocument& doc, outline::TempFileHandle& handle,
                            int32_t imageWidth, int32_t imageHeight, int32_t divisions,
                            int32_t depth, int16_t languageId);

}  // namespace stelvik
