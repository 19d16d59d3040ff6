#pragma once
// The stand-in modeler's sample model: three objects named "b", "a" and "B"
// (a cube, a hexagonal column and a square pyramid), side by side, every
// triangle wound so its normal points out of the solid.

#include <cstdint>
#include <string>
#include <vector>

#include "shared/modelfile.h"

namespace hostmodeler {

struct SampleObject {
  std::string name;
  std::vector<shared::Fixed16> positions;  // x, y, z per vertex
  std::vector<int32_t> triangles;          // a, b, c per triangle, object-local
  std::vector<uint16_t> edgeFlags;         // one per triangle
};

std::vector<SampleObject> SampleObjects();

// The sample as a whole file of either variant, current object 0; the v91
// file carries the vertex and face normals of each object.
std::vector<uint8_t> SampleImageV81();
std::vector<uint8_t> SampleImageV91();

}  // namespace hostmodeler
