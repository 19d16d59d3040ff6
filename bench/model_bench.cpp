// Reading a large one-object model: the reader of each variant against a
// plain read of the v81 file's bytes, and the deformer's whole import of the
// same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "morvane/handoff.h"
#include "morvane/view.h"
#include "morvane/wireframe.h"
#include "platform/canvas.h"
#include "platform/file.h"
#include "platform/language.h"
#include "shared/modelfile.h"
#include "shared/modelreader.h"
#include "shared/tempfiles.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"

namespace {

// A scratch folder holding, per vertex count, a v81 and a v91 file of one
// object with twice as many triangles. Removed at exit.
class ModelFiles {
 public:
  static ModelFiles& Instance() {
    static ModelFiles files;
    return files;
  }
  ~ModelFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Path(int64_t vertices, bool v91) {
    auto found = paths_.find({vertices, v91});
    if (found != paths_.end()) return found->second;
    Write(vertices);
    return paths_.at({vertices, v91});
  }

 private:
  ModelFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "model-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }

  void Write(int64_t vertices) {
    const int64_t polygons = 2 * vertices;
    std::vector<shared::Fixed16> positions(3 * vertices);
    std::vector<float> floats(3 * vertices), normals(3 * vertices, 0.0f);
    for (int64_t i = 0; i < vertices; ++i) {
      const shared::Fixed16 xyz[3] = {shared::Fixed16((i % 1000) * 6553), shared::Fixed16((i / 1000) * 6553),
                                      shared::Fixed16((i % 7) * 65536 - 3 * 65536)};
      for (int k = 0; k < 3; ++k) {
        positions[3 * i + k] = xyz[k];
        floats[3 * i + k] = shared::Fixed16ToFloat(xyz[k]);
      }
    }
    std::vector<int32_t> triangles(3 * polygons);
    std::vector<float> faceNormals(3 * polygons, 0.0f);
    std::vector<uint16_t> flags(polygons, 0xC001);
    for (int64_t t = 0; t < polygons; ++t) {
      triangles[3 * t] = int32_t(t % vertices);
      triangles[3 * t + 1] = int32_t((t + 1) % vertices);
      triangles[3 * t + 2] = int32_t((t + 1001) % vertices);
    }
    shared::ModelObjectV81 v81{"bench", positions, triangles, flags};
    shared::ModelObjectV91 v91{"bench", floats, normals, triangles, faceNormals, flags};
    Store(vertices, false, shared::MakeModelImageV81(v81));
    Store(vertices, true, shared::MakeModelImageV91(std::span(&v91, 1), 0));
  }

  void Store(int64_t vertices, bool v91, const std::vector<uint8_t>& image) {
    std::string path = folder_ + "/model" + std::to_string(vertices) + (v91 ? "-v91.kvx" : "-v81.kvx");
    platform::File file;
    if (!file.Create(path) || !file.Write(image.data(), image.size()) || !file.Close()) std::abort();
    paths_[{vertices, v91}] = path;
  }

  std::string folder_;
  std::map<std::pair<int64_t, bool>, std::string> paths_;
};

platform::File OpenModel(benchmark::State& state, bool v91) {
  platform::File file;
  if (!file.OpenExisting(ModelFiles::Instance().Path(state.range(0), v91), platform::kOpenRead)) {
    state.SkipWithError("cannot open the model file");
  }
  return file;
}

void ReadModelBenchmark(benchmark::State& state, bool v91) {
  platform::File file = OpenModel(state, v91);
  for (auto _ : state) {
    shared::ModelState model;
    if (shared::ReadModel(file, model) != shared::kSuccess) state.SkipWithError("the model did not read");
    benchmark::DoNotOptimize(model.vertices.data());
  }
  state.SetBytesProcessed(state.iterations() * file.Size());
}

void BM_ReadModelV81(benchmark::State& state) { ReadModelBenchmark(state, false); }
void BM_ReadModelV91(benchmark::State& state) { ReadModelBenchmark(state, true); }

// The file's bytes into a fresh buffer, nothing else.
void BM_RawRead(benchmark::State& state) {
  platform::File file = OpenModel(state, false);
  const auto size = static_cast<size_t>(file.Size());
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    if (!file.Seek(0) || file.Read(bytes.get(), size) != static_cast<int64_t>(size)) {
      state.SkipWithError("the file did not read");
    }
    benchmark::DoNotOptimize(bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The deformer's whole import of the v81 file handed over as "kvxout.tmp":
// the backup copy, the read, the rename to the working file, the base
// vertices, the lock (ImportModel), then the extents and the fit
// (MeasureAndFit) and the first wireframe (DrawPreview), as the load timer
// and the draw timer do them. Between iterations, untimed, the working file
// is unlocked and renamed back to "kvxout.tmp".
void BM_ImportModel(benchmark::State& state) {
  TempDir temp;
  ScratchSettingsStore store;
  store.WriteModelerKey(temp.Folder());
  const std::string input = temp / shared::kModelerOutputFile;
  const std::string working = temp / shared::kWorkingFile;
  if (!platform::CopyFileReplace(ModelFiles::Instance().Path(state.range(0), false), input)) {
    state.SkipWithError("cannot hand the model over");
    return;
  }
  shared::ModelState model;
  shared::TempFileLock lock;
  const morvane::WindowEffects window;
  morvane::HandoffContext context{model, lock, platform::kLangEnglishUS, window};
  morvane::MeshExtents extents;
  morvane::ViewCamera camera;
  platform::Canvas canvas(morvane::kObjectImageWidth, morvane::kObjectImageHeight);
  for (auto _ : state) {
    std::optional<morvane::FailedImport> failed;
    if (morvane::ImportModel(context, morvane::kInputFromModeler, failed) != shared::kSuccess) {
      state.SkipWithError("the import failed");
      break;
    }
    morvane::MeasureAndFit(model, extents, camera, 0);
    morvane::DrawPreview(canvas, model, extents, camera);
    benchmark::DoNotOptimize(canvas.Pixel(192, 144));

    state.PauseTiming();
    shared::UnlockTempFiles(lock);
    shared::ReleaseMesh(model, 0);
    if (!platform::RenameReplace(working, input)) state.SkipWithError("cannot hand the model over again");
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(2 * state.range(0));
}

BENCHMARK(BM_ReadModelV81)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelV91)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportModel)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
