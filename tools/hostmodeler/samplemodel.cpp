#include "samplemodel.h"

#include <array>

#include "shared/modelpatch.h"

namespace hostmodeler {
namespace {

// 1.0 in Fixed16: 3 * kOne is 3.0, kOne / 4 is 0.25.
constexpr shared::Fixed16 kOne = 65536;

class ObjectBuilder {
 public:
  explicit ObjectBuilder(std::string name) { object_.name = std::move(name); }

  int32_t Vertex(shared::Fixed16 x, shared::Fixed16 y, shared::Fixed16 z) {
    object_.positions.insert(object_.positions.end(), {x, y, z});
    // The index is the vertex count so far minus one, so each object's first vertex is 0 and
    // indices stay local to the object.
    return static_cast<int32_t>(object_.positions.size() / 3 - 1);
  }

  // Adds the triangle wound so that its normal points away from `inside`;
  // `drawn` says which of the edges a-b, b-c, c-a are drawn.
  void Triangle(int32_t a, int32_t b, int32_t c, std::array<bool, 3> drawn) {
    // Example, the cube's first quad with the inside at the origin: (0,1,3) at (-1,-1,-1),
    // (1,-1,-1), (1,1,-1) has normal (0,0,4), whose dot with a minus inside is -4, so it is stored
    // as (0,3,1) with the diagonal a-b hidden.
    if (PointsInward(a, b, c)) {
      std::swap(b, c);                  // (a, c, b): edges a-c, c-b, b-a
      std::swap(drawn[0], drawn[2]);
    }
    object_.triangles.insert(object_.triangles.end(), {a, b, c});
    // Every triangle carries kEdgeWritten besides the flags of its drawn edges.
    object_.edgeFlags.push_back(static_cast<uint16_t>((drawn[0] ? shared::kEdgeAB : 0) |
                                                      (drawn[1] ? shared::kEdgeBC : 0) |
                                                      (drawn[2] ? shared::kEdgeCA : 0) |
                                                      shared::kEdgeWritten));
  }

  // A flat quad q0..q3 in order round its rim, split along q0-q2.
  void Quad(int32_t q0, int32_t q1, int32_t q2, int32_t q3) {
    // The shared diagonal q2-q0 is the third edge of both halves, so it stays hidden.
    Triangle(q0, q1, q2, {true, true, false});
    Triangle(q2, q3, q0, {true, true, false});
  }

  // Only triangles added after this call use the new point; the default, the origin, is the cube's
  // centre.
  void SetInside(std::array<double, 3> inside) { inside_ = inside; }
  SampleObject Take() { return std::move(object_); }

 private:
  std::array<double, 3> At(int32_t i) const {
    const auto* p = &object_.positions[3 * static_cast<size_t>(i)];
    return {double(p[0]), double(p[1]), double(p[2])};
  }
  // The normal is (b-a) x (c-b), tested against the direction from the inside point to a; a
  // triangle in the inside point's plane gives 0 and keeps its order.
  bool PointsInward(int32_t a, int32_t b, int32_t c) const {
    auto p0 = At(a), p1 = At(b), p2 = At(c);
    double u[3], v[3], n[3];
    for (int k = 0; k < 3; ++k) u[k] = p1[k] - p0[k], v[k] = p2[k] - p1[k];
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    double outward = 0;
    for (int k = 0; k < 3; ++k) outward += n[k] * (p0[k] - inside_[k]);
    return outward < 0;
  }

  SampleObject object_;
  std::array<double, 3> inside_{};
};

// A cube of side 2 round the origin.
SampleObject Cube() {
  ObjectBuilder cube("b");
  int32_t v[8];
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of i picks x, bit 1 y, bit 2 z: vertex 0 is (-1,-1,-1), vertex 7 is (1,1,1).
    v[i] = cube.Vertex((i & 1 ? 1 : -1) * kOne, (i & 2 ? 1 : -1) * kOne, (i & 4 ? 1 : -1) * kOne);
  }
  cube.Quad(v[0], v[1], v[3], v[2]);  // z = -1
  cube.Quad(v[4], v[5], v[7], v[6]);  // z = +1
  cube.Quad(v[0], v[1], v[5], v[4]);  // y = -1
  cube.Quad(v[2], v[3], v[7], v[6]);  // y = +1
  cube.Quad(v[0], v[2], v[6], v[4]);  // x = -1
  cube.Quad(v[1], v[3], v[7], v[5]);  // x = +1
  return cube.Take();
}

// A hexagonal column of radius 0.5 and height 3 standing at x = 3.
SampleObject Column() {
  ObjectBuilder column("a");
  const shared::Fixed16 cx = 3 * kOne;
  const shared::Fixed16 half = kOne / 4;   // 0.25
  const shared::Fixed16 rise = 28378;      // 0.5 sin 60 degrees
  const shared::Fixed16 ring[6][2] = {{kOne / 2, 0}, {half, rise},  {-half, rise},
                                      {-kOne / 2, 0}, {-half, -rise}, {half, -rise}};
  // The inside point lies on the axis at half the height, so sides and both caps wind outward.
  column.SetInside({double(cx), 1.5 * kOne, 0});
  int32_t bottom[6], top[6];
  for (int i = 0; i < 6; ++i) bottom[i] = column.Vertex(cx + ring[i][0], 0, ring[i][1]);
  for (int i = 0; i < 6; ++i) top[i] = column.Vertex(cx + ring[i][0], 3 * kOne, ring[i][1]);
  // The modulo closes each ring from point 5 back to point 0.
  for (int i = 0; i < 6; ++i) column.Quad(bottom[i], bottom[(i + 1) % 6], top[(i + 1) % 6], top[i]);
  // Caps as fans from ring point 0: only the rim edges are drawn.
  for (const int32_t* cap : {bottom, top}) {
    // Triangle (0,i,i+1): only i = 1 draws 0-1 and only i = 4 draws 5-0; b-c is always a rim edge
    // and diagonals from point 0 stay hidden.
    for (int i = 1; i < 5; ++i) column.Triangle(cap[0], cap[i], cap[i + 1], {i == 1, true, i == 4});
  }
  return column.Take();
}

// A square pyramid of base 2 and height 2 standing at x = -3.
SampleObject Pyramid() {
  ObjectBuilder pyramid("B");
  const shared::Fixed16 cx = -3 * kOne;
  pyramid.SetInside({double(cx), 0.5 * kOne, 0});
  int32_t base[4];
  const int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) base[i] = pyramid.Vertex(cx + corners[i][0] * kOne, 0, corners[i][1] * kOne);
  const int32_t apex = pyramid.Vertex(cx, 2 * kOne, 0);
  pyramid.Quad(base[0], base[1], base[2], base[3]);
  for (int i = 0; i < 4; ++i) pyramid.Triangle(base[i], base[(i + 1) % 4], apex, {true, true, true});
  return pyramid.Take();
}

}  // namespace

// This order fixes the object indices: cube 0, column 1, pyramid 2.
std::vector<SampleObject> SampleObjects() { return {Cube(), Column(), Pyramid()}; }

std::vector<uint8_t> SampleImageV81() {
  const std::vector<SampleObject> samples = SampleObjects();
  std::vector<shared::ModelObjectV81> objects;
  for (const SampleObject& s : samples) objects.push_back({s.name, s.positions, s.triangles, s.edgeFlags});
  return shared::MakeModelImageV81(objects, 0);
}

std::vector<uint8_t> SampleImageV91() {
  const std::vector<SampleObject> samples = SampleObjects();
  struct Floats {
    std::vector<float> positions, vertexNormals, faceNormals;
  };
  // The float arrays of all objects stay alive in `floats` until MakeModelImageV91 has run.
  std::vector<Floats> floats(samples.size());
  std::vector<shared::ModelObjectV91> objects;
  for (size_t i = 0; i < samples.size(); ++i) {
    const SampleObject& s = samples[i];
    Floats& f = floats[i];
    std::vector<shared::MeshVertex> vertices;
    for (size_t k = 0; k < s.positions.size(); k += 3) {
      vertices.push_back({s.positions[k], s.positions[k + 1], s.positions[k + 2], {}});
    }
    std::vector<shared::MeshPolygon> polygons;
    for (size_t k = 0; k < s.triangles.size(); k += 3) {
      // The polygons' edge field stays 0; the flags go separately as s.edgeFlags.
      polygons.push_back({s.triangles[k], s.triangles[k + 1], s.triangles[k + 2], 0});
    }
    for (shared::Fixed16 p : s.positions) f.positions.push_back(shared::Fixed16ToFloat(p));
    // Three zeroed floats per vertex and per triangle, filled by ComputeNormals.
    f.vertexNormals.assign(s.positions.size(), 0.0f);
    f.faceNormals.assign(s.triangles.size(), 0.0f);
    shared::ComputeNormals(vertices, polygons, f.vertexNormals, f.faceNormals);
    objects.push_back({s.name, f.positions, f.vertexNormals, s.triangles, f.faceNormals, s.edgeFlags});
  }
  return shared::MakeModelImageV91(objects, 0);
}

}  // namespace hostmodeler
