/*
 * Keeps a base copy of a model's vertices and frees its mesh arrays.
 */
#include "shared/modelstate.h"


namespace shared {

void MakeBaseVertices(ModelState& model) { model.baseVertices = model.vertices; }

void CommitDeformation(ModelState& model) {
  // Gives the same result as MakeBaseVertices: the base becomes the current vertices.
  model.baseVertices.assign(model.vertices.begin(), model.vertices.end());
}

void ReleaseMesh(ModelState& model, uint8_t mode) {
  // swap with empty vectors: the memory is given back, not just the size.
  MeshArray<MeshVertex>().swap(model.vertices);
  MeshArray<MeshVertex>().swap(model.baseVertices);
  MeshArray<MeshPolygon>().swap(model.polygons);
  MeshArray<ScreenPoint>().swap(model.screenPoints);
  std::vector<ObjectName>().swap(model.objectNames);
  std::vector<int32_t>().swap(model.objectOrder);
  model.objectCount = 0;
  // Mode 0 also frees every HOLD array; any other mode, such as the 1 the reader's failure path
  // passes, keeps them.
  if (mode == 0) {
    for (auto& held : model.holdVertices) MeshArray<MeshVertex>().swap(held);
    for (auto& held : model.holdPolygons) MeshArray<MeshPolygon>().swap(held);
  }
}

}  // namespace shared
