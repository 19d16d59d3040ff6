#pragma once
// The cogwheel as a solid and its hand-off to the modeler: the extrusion of
// the flat outline, the one-object "KVX v81" model file and the transfer
// through the staging file "Addzahlix.tmp".

#include <cstdint>
#include <string_view>
#include <vector>

#include "outline/tempfile.h"
#include "shared/modelstate.h"
#include "shared/status.h"
#include "zahlix/gearoutline.h"

namespace zahlix {

inline constexpr std::string_view kStagingFileName = "Addzahlix.tmp";
inline constexpr std::string_view kObjectName = "Zahlix";

// The solid of one hand-off. Coordinates keep the outline's screen-down y.
struct ExtrudedMesh {
  std::vector<shared::Fixed16> vertices;  // x, y, z per vertex
  std::vector<int32_t> triangles;         // a, b, c per triangle
  int32_t ExtrudedVertexCount = 0;
  int32_t ExtrudedTriangleCount = 0;
};

// Builds the solid from the outline as the settings shape it. Depth 0 gives
// the flat outline at z = 0. Otherwise: the front cap at z = d radius units,
// z rings of the rim (and of the hole) stepping down to z = 0 with two wall
// triangles per ring point, and the back cap reversed on the last ring; the
// front and back centres of a wheel without a hole are vertices of their own.
// The counts are those of CountVerticesFaces.
void ExtrudeMesh(const CogOutline& cog, const CogSettings& settings, ExtrudedMesh& mesh);

// The edge flags of triangle i of a solid of `faces` triangles: the wheel's
// outline, the hole's outline and, on the walls, the edges between levels and
// along the rings are drawn; the edges inside the caps and the wall diagonals
// are not.
uint16_t EdgeFlagsOf(int32_t i, int32_t faces, int32_t n, bool hole);

// The whole model file: the solid as the object "Zahlix", y turned upwards.
std::vector<uint8_t> MakeModelImage(const ExtrudedMesh& mesh, const CogSettings& settings);

// Hands the wheel to the modeler as a new object: creates the staging file
// in the temp folder, builds the solid and its file, writes and closes it,
// deletes an earlier "kvxin.mrg" that the modeler has not taken, renames the
// staging file to "kvxin.mrg" and deletes "kvxout.tmp". A failed step shows
// its error box (Japanese when `languageId` is 1041) and gives kFailure;
// success shows nothing. Until the rename the earlier merge file stays.
shared::Status TransferData(const CogOutline& cog, const CogSettings& settings,
                            outline::TempFileHandle& handle, int16_t languageId);

}  // namespace zahlix
