// The deformer's per-redraw and per-deformation work on large meshes. Each
// deformation should stay within 10x of BM_CopyVertices (the bare copy of
// the base vertices into the current ones) in the same run, and
// BM_DrawPreview under one 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "morvane/deform.h"
#include "morvane/view.h"
#include "morvane/wireframe.h"

namespace {

using morvane::MeshExtents;
using shared::MeshVertex;
using shared::ModelState;

// A tube of `count` vertices, 40 units long and 10 across, with measured
// extents.
struct Mesh {
  // The mesh's vertices are in 16.16 fixed point: 65536 per model unit, so the radius 5 * 65536 is
  // 5 units.
  ModelState model;
  MeshExtents extents;

  // Vertices go in rings of 256 around the y axis. i % ring picks the angle and i / ring picks the
  // ring's place along y. For 1000000 vertices that is 3907 rings, the last one partial.
  explicit Mesh(int64_t count) {
    model.vertices.resize(static_cast<size_t>(count));
    const int64_t ring = 256;
    for (int64_t i = 0; i < count; ++i) {
      // Example: i = 64 gives a quarter turn, so x is 0 and z is 5 units.
      const double turn = 6.283185307179586 * static_cast<double>(i % ring) / ring;
      // The divisor count / ring + 1 keeps along below 1 for every ring, the partial last one
      // included. For 1000000 vertices the last i gives 3906 / 3907, about 0.9997, so y runs from
      // -20 units to just under +20.
      const double along = static_cast<double>(i / ring) / static_cast<double>(count / ring + 1);
      model.vertices[static_cast<size_t>(i)] = {
          static_cast<int32_t>(std::cos(turn) * 5 * 65536),
          static_cast<int32_t>((along - 0.5) * 40 * 65536),
          static_cast<int32_t>(std::sin(turn) * 5 * 65536), {}};
    }
    // BM_CopyVertices copies from baseVertices, so they are made here, once, outside every timed
    // loop.
    shared::MakeBaseVertices(model);
    // ComputeCentre works on the extents alone, so it must come after ComputeExtents. Every
    // deformation then gets these fixed extents.
    morvane::ComputeExtents(model, extents);
    morvane::ComputeCentre(extents);
  }
};

void BM_CopyVertices(benchmark::State& state) {
  Mesh mesh(state.range(0));
  for (auto _ : state) {
    std::copy(mesh.model.baseVertices.begin(), mesh.model.baseVertices.end(),
              mesh.model.vertices.begin());
    benchmark::DoNotOptimize(mesh.model.vertices.data());
    // ClobberMemory makes the copied vertices count as written, so the copy cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One deformation of the whole mesh per iteration.
template <typename Deform>
void RunDeformation(benchmark::State& state, Deform deform) {
  Mesh mesh(state.range(0));
  for (auto _ : state) {
    // Nothing is reset between iterations, so each deformation runs on the vertices the one before
    // it left.
    deform(mesh.model, mesh.extents);
    benchmark::ClobberMemory();
  }
  // Items are vertices, as in BM_CopyVertices, so the two items-per-second rates can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Twist(benchmark::State& state) {
  RunDeformation(state, [](ModelState& model, const MeshExtents& extents) {
    morvane::Twist(model, extents, morvane::kAxisY, 270, 0);
  });
}

void BM_Spread(benchmark::State& state) {
  RunDeformation(state, [](ModelState& model, const MeshExtents& extents) {
    morvane::Spread(model, extents, morvane::kAxisX, 5, 0);
  });
}

void BM_Wave(benchmark::State& state) {
  RunDeformation(state, [](ModelState& model, const MeshExtents& extents) {
    morvane::Wave(model, extents, morvane::kAxisZ, 4, 5, 30, 2, 3, 90);
  });
}

void BM_Zigzag(benchmark::State& state) {
  RunDeformation(state, [](ModelState& model, const MeshExtents& extents) {
    // rebase is declared inside the lambda, so each iteration starts it at 0 again.
    uint8_t rebase = 0;  // a plain run, the one every scroll makes
    morvane::Zigzag(model, extents, morvane::kAxisX, 4, 5, 30, 2, 3, 90, rebase);
  });
}

// A sphere of radius 10 units made of `triangles` triangles in quads between
// rings of 250 vertices, each quad's diagonal unflagged.
ModelState Sphere(int64_t triangles) {
  constexpr int32_t kSegments = 250;
  // Each band between two rings holds 250 quads, that is 500 triangles. Example: 100000 gives 200
  // bands, so 201 rings.
  const auto rings = static_cast<int32_t>(triangles / (2 * kSegments) + 1);
  ModelState model;
  for (int32_t r = 0; r < rings; ++r) {
    // polar runs from 0 to pi. The first and last rings therefore collapse to the poles: 250
    // vertices at one point each.
    const double polar = 3.141592653589793 * r / (rings - 1);
    for (int32_t s = 0; s < kSegments; ++s) {
      const double azimuth = 6.283185307179586 * s / kSegments;
      const double radius = 10 * 65536.0;
      model.vertices.push_back({static_cast<int32_t>(radius * std::sin(polar) * std::cos(azimuth)),
                                static_cast<int32_t>(radius * std::cos(polar)),
                                static_cast<int32_t>(radius * std::sin(polar) * std::sin(azimuth)),
                                {}});
    }
  }
  // The three top bits are the edge flags AB, BC and CA. Each triangle flags two edges and leaves
  // the shared diagonal a–d unflagged.
  constexpr int32_t kAB = int32_t(0x80000000u), kBC = 0x40000000, kCA = 0x20000000;
  for (int32_t r = 0; r + 1 < rings; ++r) {
    for (int32_t s = 0; s < kSegments; ++s) {
      const int32_t a = r * kSegments + s;
      // The modulo wraps the last quad of a ring back to s = 0, which closes the ring.
      const int32_t b = r * kSegments + (s + 1) % kSegments;
      // c and d are the vertices at the same places on the next ring.
      const int32_t c = a + kSegments;
      const int32_t d = b + kSegments;
      model.polygons.push_back({a, c, d, kAB | kBC});
      model.polygons.push_back({a, d, b, kBC | kCA});
    }
  }
  shared::MakeBaseVertices(model);
  return model;
}

void BM_DrawPreview(benchmark::State& state) {
  // The counter below reports polygons.size(). It equals the argument only when the argument is a
  // multiple of 500, as 100000 is.
  ModelState model = Sphere(state.range(0));
  MeshExtents extents;
  morvane::ViewCamera camera;
  // The fit is made once. Each iteration redraws the same view.
  morvane::MeasureAndFit(model, extents, camera, 0);
  platform::Canvas canvas(morvane::kObjectImageWidth, morvane::kObjectImageHeight);
  for (auto _ : state) {
    morvane::DrawPreview(canvas, model, extents, camera);  // the front view, with its name
    benchmark::DoNotOptimize(canvas.Pixel(192, 144));
  }
  state.counters["triangles"] = static_cast<double>(model.polygons.size());
}

BENCHMARK(BM_CopyVertices)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Twist)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spread)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wave)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zigzag)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPreview)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
