// The rounded box at its largest (7130 vertices, 14256 triangles): the mesh
// with normals, and the whole model file it becomes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "kubbel/boxmesh.h"
#include "kubbel/handoff.h"
#include "kubbel/preview.h"

namespace {

const kubbel::BoxParameters kLargest{50, 18, 18, 18, 18};

kubbel::BoxMesh AllocateFor(const kubbel::BoxParameters& params) {
  int32_t V = 0, F = 0;
  kubbel::CountVerticesFaces(params, V, F);
  return kubbel::AllocateBoxMesh(V, F);
}

void BM_BuildBoxMesh(benchmark::State& state) {
  kubbel::BoxMesh mesh = AllocateFor(kLargest);
  for (auto _ : state) {
    kubbel::BuildBoxMesh(kLargest, mesh);
    benchmark::DoNotOptimize(mesh.vertexNormals.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.triangles.size()));
}
BENCHMARK(BM_BuildBoxMesh);

void BM_PreviewGeometry(benchmark::State& state) {
  for (auto _ : state) {
    const kubbel::PreviewMeasures m = kubbel::MeasurePreview(kLargest, 248, 248);
    benchmark::DoNotOptimize(kubbel::DivisionLines(kLargest, m));
    benchmark::DoNotOptimize(kubbel::CornerMeshLines(kLargest, m));
  }
}
BENCHMARK(BM_PreviewGeometry);

// One write per field, as the modeler's file is written.
void BM_WriteModelFile(benchmark::State& state) {
  kubbel::BoxMesh mesh = AllocateFor(kLargest);
  kubbel::BuildBoxMesh(kLargest, mesh);
  std::string path = "/tmp/kubbel-bench-XXXXXX";
  const int fd = ::mkstemp(path.data());
  ::close(fd);
  platform::File file;
  file.Create(path);
  for (auto _ : state) {
    file.Seek(0);
    benchmark::DoNotOptimize(kubbel::WriteModelFile(mesh, file));
  }
  file.Close();
  ::unlink(path.c_str());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(484 + 32 * (mesh.positions.size() + mesh.triangles.size())));
}
BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond);

}  // namespace
