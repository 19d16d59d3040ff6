// The rounded box at its largest (7130 vertices, 14256 triangles): the mesh
// with normals, the whole model file it becomes, and the whole Transfer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "kubbel/boxmesh.h"
#include "kubbel/handoff.h"
#include "kubbel/preview.h"
#include "scratch_modeler.h"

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

// The whole "KVX v91" file through the file, in a few large writes.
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

// Kubbel's whole Transfer into a scratch temp folder: the counts, the mesh
// with normals, the staging file, its writes, the close, the rename onto
// "kvxin.mrg" (replacing the last one) and the beep.
void BM_TransferBox(benchmark::State& state) {
  ScratchModeler modeler(state);
  for (auto _ : state) kubbel::TransferData(kLargest);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(modeler / "kvxin.mrg")));
}
BENCHMARK(BM_TransferBox)->Unit(benchmark::kMillisecond);

}  // namespace
