#pragma once
// Small meshes, their model files, and byte-level access to those files for
// the model tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "shared/modelfile.h"
#include "shared/modelpatch.h"
#include "testing/temp_dir.h"

namespace samples {

using Bytes = std::vector<uint8_t>;

// One object as the writers take it, in Fixed16.
struct Mesh {
  std::string name;
  std::vector<shared::Fixed16> positions;
  std::vector<int32_t> triangles;
  std::vector<uint16_t> flags;

  size_t vertexCount() const { return positions.size() / 3; }
  size_t polygonCount() const { return flags.size(); }

  shared::ModelObjectV81 V81() const { return {name, positions, triangles, flags}; }

  // The same mesh in floats with normals; the normals are stored here so the
  // spans stay valid.
  shared::ModelObjectV91 V91() {
    floats.clear();
    for (shared::Fixed16 p : positions) floats.push_back(shared::Fixed16ToFloat(p));
    std::vector<shared::MeshVertex> vertices;
    for (size_t i = 0; i < positions.size(); i += 3) {
      vertices.push_back({positions[i], positions[i + 1], positions[i + 2], {}});
    }
    std::vector<shared::MeshPolygon> polygons;
    for (size_t i = 0; i < triangles.size(); i += 3) {
      polygons.push_back({triangles[i], triangles[i + 1], triangles[i + 2], 0});
    }
    vertexNormals.assign(positions.size(), 0.0f);
    faceNormals.assign(triangles.size(), 0.0f);
    shared::ComputeNormals(vertices, polygons, vertexNormals, faceNormals);
    return {name, floats, vertexNormals, triangles, faceNormals, flags};
  }

  std::vector<float> floats{}, vertexNormals{}, faceNormals{};
};

constexpr shared::Fixed16 kOne = 65536;

// (0,0,0), (1,0,0), (0,1,0), all edges drawn.
inline Mesh Triangle(std::string name = "tri") {
  return {name, {0, 0, 0, kOne, 0, 0, 0, kOne, 0}, {0, 1, 2}, {0xE001}};
}

// A square pyramid of five vertices and six triangles.
inline Mesh Pyramid(std::string name = "pyramid") {
  return {name,
          {-kOne, 0, -kOne, kOne, 0, -kOne, kOne, 0, kOne, -kOne, 0, kOne, 0, 2 * kOne, 0},
          {0, 1, 2, 0, 2, 3, 0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0},
          {0xC001, 0xC001, 0xE001, 0xE001, 0xE001, 0xE001}};
}

// A strip of `quads` quads with odd coordinates: 2(quads + 1) vertices,
// 2 quads triangles.
inline Mesh Strip(int quads, std::string name = "strip") {
  Mesh mesh{name, {}, {}, {}};
  for (int i = 0; i <= quads; ++i) {
    for (int j = 0; j < 2; ++j) {
      mesh.positions.insert(mesh.positions.end(), {4 * i + 3, j * kOne - 7, -5 * i + 1});
    }
  }
  for (int i = 0; i < quads; ++i) {
    int v = 2 * i;
    mesh.triangles.insert(mesh.triangles.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
    mesh.flags.insert(mesh.flags.end(), {0xC001, 0xC001});
  }
  return mesh;
}

inline Bytes ImageV81(const std::vector<Mesh>& meshes, int16_t current) {
  std::vector<shared::ModelObjectV81> objects;
  for (const Mesh& mesh : meshes) objects.push_back(mesh.V81());
  return shared::MakeModelImageV81(objects, current);
}

inline Bytes ImageV91(std::vector<Mesh> meshes, int16_t current) {
  std::vector<shared::ModelObjectV91> objects;
  for (Mesh& mesh : meshes) objects.push_back(mesh.V91());
  return shared::MakeModelImageV91(objects, current);
}

inline uint32_t BE32(const Bytes& b, size_t at) { return shared::LoadBE32(&b[at]); }
inline uint16_t BE16(const Bytes& b, size_t at) { return shared::LoadBE16(&b[at]); }
inline uint32_t LE32(const Bytes& b, size_t at) { return shared::LoadLE32(&b[at]); }
inline float LEFloat(const Bytes& b, size_t at) { return shared::LoadLEFloat(&b[at]); }
inline std::string Text(const Bytes& b, size_t at, size_t size) {
  return std::string(reinterpret_cast<const char*>(&b[at]), size);
}
inline void PutBE32(Bytes& b, size_t at, int64_t v) { shared::StoreBE32(&b[at], static_cast<uint32_t>(v)); }
inline void PutBE16(Bytes& b, size_t at, int64_t v) { shared::StoreBE16(&b[at], static_cast<uint16_t>(v)); }
inline void PutLE32(Bytes& b, size_t at, int64_t v) { shared::StoreLE32(&b[at], static_cast<uint32_t>(v)); }

// A model file in a scratch folder.
class ModelFile {
 public:
  explicit ModelFile(const Bytes& bytes) : path_(dir_ / "model.kvx") { Rewrite(bytes); }
  void Rewrite(const Bytes& bytes) {
    TempDir::Write(path_, std::string(bytes.begin(), bytes.end()));
  }
  Bytes Contents() const {
    std::string text = TempDir::Read(path_);
    return Bytes(text.begin(), text.end());
  }
  platform::File Open(int mode = platform::kOpenRead) const {
    platform::File file;
    file.OpenExisting(path_, mode);
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
};

// Section offsets of a v91 file, found by walking it.
inline size_t SectionV91(const Bytes& b, const char* tag) {
  for (size_t at = 8; at + 16 <= b.size(); at += 16 + LE32(b, at)) {
    if (Text(b, at + 4, 12) == tag) return at;
  }
  return SIZE_MAX;
}

// Section offsets of a v81 file, by position (0 = LCAX ... 5 = POLY).
inline size_t SectionV81(const Bytes& b, int index) {
  size_t at = 904;
  for (int s = 0; s < index; ++s) at += 16 + BE32(b, at);
  return at;
}

}  // namespace samples
