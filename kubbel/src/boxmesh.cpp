#include "kubbel/boxmesh.h"

#include <cassert>
#include <cmath>

#include "shared/vectorregisters.h"

namespace kubbel {
namespace {

// The quarter turn is 1.57, not pi/2, and the corners start at its whole
// multiples, so every arc ends a little short of the straight edges.
constexpr double kQuarterTurn = 1.57;
constexpr double kCornerStartAngle[4] = {0.0, 1.57, 3.14, 4.71};

// Number rules of the builder: the derived values are computed from double
// constants and rounded to float once; sums and products of floats and
// integers stay in float; where the double radius rho enters, the expression
// is double and is rounded when the coordinate is stored.
struct DerivedValues {
  float r;        // rounding ratio 0..1
  float u;        // half the side of the flat face; corner centres at (+-u, +-u)
  float R;        // rounding radius
  float rowStep;  // grid step along y
  float colStep;  // grid step along x
  float zStep;    // side-ring step along z
};

DerivedValues Derive(const BoxParameters& p) {
  DerivedValues d;
  d.r = static_cast<float>(p.round * 0.01);
  d.u = static_cast<float>((1.0 - d.r) * 250.0 * 0.5);
  d.R = static_cast<float>(125.0 - d.u);
  d.rowStep = static_cast<float>(d.u * 2.0 / p.h);
  d.colStep = static_cast<float>(d.u * 2.0 / p.v);
  d.zStep = static_cast<float>((250.0 - d.R * 2.0) / p.z);
  return d;
}

int32_t FrontVertexCount(const BoxParameters& p) {
  return (p.h + 1) * (p.v + 1) + 2 * p.n * (p.n + 1) + 2 * p.n * (p.h + p.v);
}

int32_t FrontTriangleCount(const BoxParameters& p) {
  return 2 * p.h * p.v + 4 * p.n * p.n + 4 * p.n * (p.h + p.v);
}

// Ring k in ring order: four corner runs of k + 1 points, each followed by the
// straight run of one edge (v - 1 points after corners 0 and 2, h - 1 after
// corners 1 and 3). Ring 0 is the boundary of the grid, one point per corner.
struct Ring {
  int32_t k = 0;
  std::vector<int32_t> points;  // vertex indices in ring order
  int32_t cornerStart[4] = {};  // position of each corner's first point
};

Ring MakeRing(const BoxParameters& p, int32_t k, int32_t firstIndex) {
  Ring ring;
  ring.k = k;
  ring.cornerStart[0] = 0;
  ring.cornerStart[1] = k + p.v;
  ring.cornerStart[2] = ring.cornerStart[1] + k + p.h;
  ring.cornerStart[3] = ring.cornerStart[2] + k + p.v;
  const int32_t size = ring.cornerStart[3] + k + p.h;
  ring.points.reserve(static_cast<size_t>(size));
  if (k > 0) {
    for (int32_t i = 0; i < size; ++i) ring.points.push_back(firstIndex + i);
    return ring;
  }
  auto g = [&](int32_t row, int32_t col) { return row * (p.v + 1) + col; };
  ring.points.push_back(g(0, 0));
  for (int32_t col = 1; col < p.v; ++col) ring.points.push_back(g(0, col));
  ring.points.push_back(g(0, p.v));
  for (int32_t row = 1; row < p.h; ++row) ring.points.push_back(g(row, p.v));
  ring.points.push_back(g(p.h, p.v));
  for (int32_t col = p.v - 1; col >= 1; --col) ring.points.push_back(g(p.h, col));
  ring.points.push_back(g(p.h, 0));
  for (int32_t row = p.h - 1; row >= 1; --row) ring.points.push_back(g(row, 0));
  return ring;
}

class MeshWriter {
 public:
  explicit MeshWriter(BoxMesh& mesh) : mesh_(mesh) {}

  void Vertex(double x, double y, double z) {
    mesh_.positions[vertex_++] = {static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(z)};
  }
  void Triangle(int32_t a, int32_t b, int32_t c, int32_t ab, int32_t bc, int32_t ca) {
    mesh_.triangles[triangle_++] = {a, b, c, ab, bc, ca};
  }
  int32_t vertexCount() const { return static_cast<int32_t>(vertex_); }
  int32_t triangleCount() const { return static_cast<int32_t>(triangle_); }

 private:
  BoxMesh& mesh_;
  size_t vertex_ = 0;
  size_t triangle_ = 0;
};

void AddFrontVertices(const BoxParameters& p, const DerivedValues& d, MeshWriter& out) {
  const float u = d.u;
  for (int32_t row = 0; row <= p.h; ++row)
    for (int32_t col = 0; col <= p.v; ++col)
      out.Vertex(u - col * d.colStep, u - row * d.rowStep, 0.0);

  const float centreX[4] = {u, -u, -u, u};
  const float centreY[4] = {u, u, -u, -u};
  for (int32_t k = 1; k <= p.n; ++k) {
    const double rho = std::sin(kQuarterTurn / p.n * k) * d.R;
    const float zk = static_cast<float>((1.0 - std::cos(kQuarterTurn / p.n * k)) * d.R);
    for (int j = 0; j < 4; ++j) {
      for (int32_t i = 0; i <= k; ++i) {
        const double angle = kQuarterTurn / k * i + kCornerStartAngle[j];
        out.Vertex(std::cos(angle) * rho + centreX[j], std::sin(angle) * rho + centreY[j], zk);
      }
      switch (j) {
        case 0:  // top edge, towards -x
          for (int32_t i = 1; i < p.v; ++i) out.Vertex(u - i * d.colStep, rho + u, zk);
          break;
        case 1:  // left edge, towards -y
          for (int32_t i = 1; i < p.h; ++i) out.Vertex(-u - rho, u - i * d.rowStep, zk);
          break;
        case 2:  // bottom edge, towards +x
          for (int32_t i = 1; i < p.v; ++i) out.Vertex(-u + i * d.colStep, -u - rho, zk);
          break;
        default:  // right edge, towards +y
          for (int32_t i = 1; i < p.h; ++i) out.Vertex(u + rho, -u + i * d.rowStep, zk);
          break;
      }
    }
  }
}

void AddFrontTriangles(const BoxParameters& p, const std::vector<Ring>& rings, MeshWriter& out) {
  auto g = [&](int32_t row, int32_t col) { return row * (p.v + 1) + col; };
  for (int32_t row = 0; row < p.h; ++row) {
    for (int32_t col = 0; col < p.v; ++col) {
      out.Triangle(g(row + 1, col + 1), g(row, col + 1), g(row, col), 1, 1, 0);
      out.Triangle(g(row, col), g(row + 1, col), g(row + 1, col + 1), 1, 1, 0);
    }
  }

  for (int32_t k = 0; k < p.n; ++k) {
    const Ring& inner = rings[static_cast<size_t>(k)];
    const Ring& outer = rings[static_cast<size_t>(k) + 1];
    const size_t innerSize = inner.points.size();
    const size_t outerSize = outer.points.size();
    for (int j = 0; j < 4; ++j) {
      // Corner fan: inner run of k + 1 points, outer run of k + 2.
      const int32_t* in = &inner.points[static_cast<size_t>(inner.cornerStart[j])];
      const int32_t* ou = &outer.points[static_cast<size_t>(outer.cornerStart[j])];
      for (int32_t q = 0; q <= k; ++q) {
        out.Triangle(ou[q + 1], ou[q], in[q], 1, 1, 1);
        if (q < k) out.Triangle(in[q + 1], ou[q + 1], in[q], 1, 1, 1);
      }
      // Strip from the last point of corner j to the first of corner j + 1.
      const int32_t length = j % 2 == 0 ? p.v : p.h;
      const size_t innerFrom = static_cast<size_t>(inner.cornerStart[j] + k);
      const size_t outerFrom = static_cast<size_t>(outer.cornerStart[j] + k + 1);
      auto I = [&](int32_t i) { return inner.points[(innerFrom + static_cast<size_t>(i)) % innerSize]; };
      auto O = [&](int32_t i) { return outer.points[(outerFrom + static_cast<size_t>(i)) % outerSize]; };
      for (int32_t i = 0; i < length; ++i) {
        out.Triangle(O(i), I(i), I(i + 1), 1, 1, 0);
        out.Triangle(I(i + 1), O(i + 1), O(i), 1, 1, 0);
      }
    }
  }
}

// The vector divided by its length; a zero vector stays (0, 0, 0).
BoxVector Normalised(const BoxVector& v) {
  const double length =
      std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
  if (length == 0.0) return v;
  return {static_cast<float>(v.x / length), static_cast<float>(v.y / length),
          static_cast<float>(v.z / length)};
}

}  // namespace

void CountVerticesFaces(const BoxParameters& params, int32_t& vertices, int32_t& faces) {
  const int32_t n = params.n, h = params.h, v = params.v, z = params.z;
  vertices = 2 * ((h - 1) * (v - 1) + 2 * (n + 1) * (h + v - 2) + 4 * (n * (n + 3) / 2) + 4) +
             2 * (z - 1) * (h + v - 2) + 4 * (n + 1) * (z - 1);
  faces = 2 * (2 * h * v + 4 * n * (h + v) + 4 * n * n) + 4 * z * (h + v) + 8 * n * z;
}

BoxMesh AllocateBoxMesh(int32_t vertices, int32_t faces) {
  BoxMesh mesh;
  mesh.positions.resize(static_cast<size_t>(vertices));
  mesh.triangles.resize(static_cast<size_t>(faces));
  mesh.faceNormals.resize(static_cast<size_t>(faces));
  mesh.vertexNormals.resize(static_cast<size_t>(vertices));
  return mesh;
}

shared::Status BuildBoxMesh(const BoxParameters& params, BoxMesh& mesh) {
  assert(params.round >= 0 && params.round <= 100);
  assert(params.n >= 1 && params.h >= 1 && params.v >= 1 && params.z >= 1);
  int32_t V = 0, F = 0;
  CountVerticesFaces(params, V, F);
  if (mesh.positions.size() != static_cast<size_t>(V) ||
      mesh.vertexNormals.size() != static_cast<size_t>(V) ||
      mesh.triangles.size() != static_cast<size_t>(F) ||
      mesh.faceNormals.size() != static_cast<size_t>(F))
    return shared::kFailure;

  shared::ClearUpperVectorHalves();  // the rings' sines and cosines at full speed
  const DerivedValues d = Derive(params);
  const int32_t A = FrontVertexCount(params);
  const int32_t D = V - A;  // offset of a front vertex's back copy
  const int32_t M = 4 * params.n + 2 * (params.h + params.v);  // points of ring n

  MeshWriter out(mesh);
  AddFrontVertices(params, d, out);

  // Side rings: ring n's x and y, stepped along z.
  const int32_t ringN = A - M;
  for (int32_t ring = 1; ring < params.z; ++ring) {
    const float z = d.R + ring * d.zStep;
    for (int32_t i = 0; i < M; ++i) {
      const BoxVector& from = mesh.positions[static_cast<size_t>(ringN + i)];
      out.Vertex(from.x, from.y, z);
    }
  }
  // Back half: the front half mirrored through z = 125.
  for (int32_t i = 0; i < A; ++i) {
    const BoxVector& from = mesh.positions[static_cast<size_t>(i)];
    out.Vertex(from.x, from.y, 250.0 - from.z);
  }
  assert(out.vertexCount() == V);

  std::vector<Ring> rings;
  rings.reserve(static_cast<size_t>(params.n) + 1);
  int32_t first = (params.h + 1) * (params.v + 1);
  for (int32_t k = 0; k <= params.n; ++k) {
    rings.push_back(MakeRing(params, k, first));
    if (k > 0) first += static_cast<int32_t>(rings.back().points.size());
  }
  AddFrontTriangles(params, rings, out);

  // Side bands: S0 is ring n, S1..S(z-1) the side rings, Sz the back copy of ring n.
  auto bandStart = [&](int32_t d) {
    if (d == 0) return ringN;
    if (d == params.z) return ringN + D;
    return A + (d - 1) * M;
  };
  for (int32_t band = 0; band < params.z; ++band) {
    const int32_t s0 = bandStart(band), s1 = bandStart(band + 1);
    for (int32_t p = 0; p < M; ++p) {
      const int32_t q = (p + 1) % M;
      out.Triangle(s1 + p, s0 + p, s0 + q, 1, 1, 0);
      out.Triangle(s0 + q, s1 + q, s1 + p, 1, 1, 0);
    }
  }
  // Back half: the front triangles on the back copies, wound the other way.
  const int32_t frontTriangles = FrontTriangleCount(params);
  for (int32_t t = 0; t < frontTriangles; ++t) {
    const BoxTriangle front = mesh.triangles[static_cast<size_t>(t)];
    out.Triangle(front.c + D, front.b + D, front.a + D, front.edgeAB, front.edgeBC, front.edgeCA);
  }
  assert(out.triangleCount() == F);

  ComputeNormals(mesh.positions, mesh.triangles, mesh.faceNormals, mesh.vertexNormals);
  return shared::kSuccess;
}

void ComputeNormals(std::span<const BoxVector> positions, std::span<const BoxTriangle> triangles,
                    std::span<BoxVector> faceNormals, std::span<BoxVector> vertexNormals) {
  assert(faceNormals.size() == triangles.size());
  assert(vertexNormals.size() == positions.size());
  std::vector<int32_t> useCount(positions.size(), 0);
  std::vector<BoxVector> sum(positions.size());

  for (size_t t = 0; t < triangles.size(); ++t) {
    const BoxTriangle& tri = triangles[t];
    const BoxVector& p0 = positions[static_cast<size_t>(tri.a)];
    const BoxVector& p1 = positions[static_cast<size_t>(tri.b)];
    const BoxVector& p2 = positions[static_cast<size_t>(tri.c)];
    const double d1x = double{p1.x} - p0.x, d1y = double{p1.y} - p0.y, d1z = double{p1.z} - p0.z;
    const double d2x = double{p2.x} - p1.x, d2y = double{p2.y} - p1.y, d2z = double{p2.z} - p1.z;
    BoxVector normal{static_cast<float>(d1y * d2z - d1z * d2y),
                     static_cast<float>(d1z * d2x - d1x * d2z),
                     static_cast<float>(d1x * d2y - d1y * d2x)};
    faceNormals[t] = normal = Normalised(normal);
    for (int32_t index : {tri.a, tri.b, tri.c}) {
      const size_t i = static_cast<size_t>(index);
      ++useCount[i];
      sum[i].x += normal.x;
      sum[i].y += normal.y;
      sum[i].z += normal.z;
    }
  }

  for (size_t i = 0; i < positions.size(); ++i) {
    BoxVector normal{};
    if (useCount[i] != 0) {
      const float count = static_cast<float>(useCount[i]);
      normal = Normalised({sum[i].x / count, sum[i].y / count, sum[i].z / count});
    }
    vertexNormals[i] = normal;
  }
}

}  // namespace kubbel
