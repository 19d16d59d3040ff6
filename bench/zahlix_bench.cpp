// The cogwheel generator's whole Transfer at its largest with the hole: 64
// teeth, 32 divisions, depth 32.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "outline/tempfile.h"
#include "platform/language.h"
#include "scratch_modeler.h"
#include "zahlix/gearoutline.h"
#include "zahlix/solid.h"

namespace {

// The extrusion, the model file, the staging file written and closed, the
// rename onto "kvxin.mrg" (replacing the last one) and the deletions.
void BM_TransferWheel(benchmark::State& state) {
  ScratchModeler modeler(state);
  zahlix::CogSettings settings;
  settings.n = 64;
  settings.hole = true;
  settings.z = 32;
  settings.d = 32;
  zahlix::CogOutline cog;
  zahlix::RebuildOutline(cog, settings);
  outline::TempFileHandle handle;
  for (auto _ : state) {
    if (zahlix::TransferData(cog, settings, handle, platform::kLangEnglishUS) != shared::kSuccess) {
      state.SkipWithError("the transfer failed");
      break;
    }
  }
  const zahlix::MeshCounts counts = zahlix::CountVerticesFaces(cog, settings);
  state.counters["vertices"] = counts.vertices;
  state.counters["triangles"] = counts.faces;
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(modeler / "kvxin.mrg")));
}
BENCHMARK(BM_TransferWheel)->Unit(benchmark::kMillisecond);

}  // namespace
