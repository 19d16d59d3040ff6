#pragma once
// Model files for the deformer's tests, written with the shared writers: a
// two-object model ("tri", a triangle, and "pyramid", five vertices and six
// triangles), or other objects, in either variant, with a chosen current
// object.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file.h"
#include "shared/modelfile.h"
#include "shared/modelpatch.h"

namespace model_files {

using Bytes = std::vector<uint8_t>;
constexpr shared::Fixed16 kOne = 65536;

struct Mesh {
  std::string name;
  std::vector<shared::Fixed16> positions;
  std::vector<int32_t> triangles;
  std::vector<uint16_t> flags;
};

inline std::vector<Mesh> TwoObjects() {
  return {{"tri", {0, 0, 0, kOne, 0, 0, 0, kOne, 0}, {0, 1, 2}, {0xE001}},
          {"pyramid",
           {-kOne, 0, -kOne, kOne, 0, -kOne, kOne, 0, kOne, -kOne, 0, kOne, 0, 2 * kOne, 0},
           {0, 1, 2, 0, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0},
           {0xC001, 0xC001, 0xE001, 0xE001, 0xE001, 0xE001}}};
}

// "nothing", an object without vertices, and "tri".
inline std::vector<Mesh> EmptyAndTri() { return {{"nothing", {}, {}, {}}, TwoObjects()[0]}; }

inline Bytes ModelV81(int16_t currentObject = 0, const std::vector<Mesh>& meshes = TwoObjects()) {
  std::vector<shared::ModelObjectV81> objects;
  for (const Mesh& mesh : meshes) objects.push_back({mesh.name, mesh.positions, mesh.triangles, mesh.flags});
  return shared::MakeModelImageV81(objects, currentObject);
}

inline Bytes ModelV91(int16_t currentObject = 0, const std::vector<Mesh>& meshes = TwoObjects()) {
  // Spans into these stay valid while the image is made.
  std::vector<std::vector<float>> floats, vertexNormals, faceNormals;
  std::vector<shared::ModelObjectV91> objects;
  for (const Mesh& mesh : meshes) {
    std::vector<shared::MeshVertex> vertices;
    std::vector<shared::MeshPolygon> polygons;
    std::vector<float> positions;
    for (size_t i = 0; i < mesh.positions.size(); i += 3) {
      vertices.push_back({mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2], {}});
      for (size_t k = 0; k < 3; ++k) positions.push_back(shared::Fixed16ToFloat(mesh.positions[i + k]));
    }
    for (size_t i = 0; i < mesh.triangles.size(); i += 3)
      polygons.push_back({mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2], 0});
    floats.push_back(std::move(positions));
    vertexNormals.emplace_back(mesh.positions.size(), 0.0f);
    faceNormals.emplace_back(mesh.triangles.size(), 0.0f);
    shared::ComputeNormals(vertices, polygons, vertexNormals.back(), faceNormals.back());
  }
  for (size_t i = 0; i < meshes.size(); ++i)
    objects.push_back({meshes[i].name, floats[i], vertexNormals[i], meshes[i].triangles,
                       faceNormals[i], meshes[i].flags});
  return shared::MakeModelImageV91(objects, currentObject);
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  platform::File file;
  if (file.Create(path)) file.Write(bytes.data(), bytes.size());
  file.Close();
}

// The bytes of a file, read past any lock (the locks are advisory).
inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether this layer's opener can read the file now: false while the file
// is held with no sharing.
inline bool CanRead(const std::string& path) {
  platform::File file;
  return file.OpenExisting(path, platform::kOpenRead);
}

}  // namespace model_files
