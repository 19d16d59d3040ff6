// The outline extruder's cap build, from CopyRaster to MakeTriangles, on
// circles drawn as the window draws them: BM_CapBuild/<points> (the fast
// build), BM_CapBuildLiteral/<points> (the plain transcription it must
// match) and BM_CancelLatency/<progress>, the time from the cancel flag to
// the end of the build of 400 points when the flag is raised at that
// progress value.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>

#include "literal_build.h"
#include "stelvik/capbuild.h"
#include "stelvik/distancemap.h"
#include "stelvik/edgenetwork.h"
#include "stelvik/lists.h"
#include "test_raster.h"

namespace {

using namespace stelvik;

struct Setup {
  OutlineDocument closed;  // the outline with its closing copy, no cap yet
  PixelSnapshot raster;
};

// 32 to 128 points: radius 140 about (208, 164) on the 417 x 329 image;
// 400 points: radius 490 on a 1460 x 1150 image.
const Setup& SetupFor(int points) {
  static std::map<int, Setup> setups;
  auto it = setups.find(points);
  if (it == setups.end()) {
    const bool large = points > 128;
    const int32_t width = large ? 1460 : 417, height = large ? 1150 : 329;
    const double radius = large ? 490 : 140;
    Setup setup;
    setup.closed = testing_support::ClosedDocument(
        testing_support::Circle(points, radius, width / 2, height / 2));
    setup.raster = testing_support::DrawBuildRaster(setup.closed.dots, width, height);
    it = setups.emplace(points, std::move(setup)).first;
  }
  return it->second;
}

void BM_CapBuild(benchmark::State& state) {
  const Setup& setup = SetupFor(static_cast<int>(state.range(0)));
  std::atomic<bool> never{false};
  OutlineDocument doc;
  for (auto _ : state) {
    doc = setup.closed;
    BuildMonitor monitor(never);
    benchmark::DoNotOptimize(RunCapBuild(doc, setup.raster, monitor));
  }
  state.counters["vertices"] = doc.vertices.Count();
  state.counters["edges"] = doc.edges.Count();
  state.counters["triangles"] = doc.triangles.Count();
}
BENCHMARK(BM_CapBuild)->Arg(32)->Arg(64)->Arg(128)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_CapBuildLiteral(benchmark::State& state) {
  const Setup& setup = SetupFor(static_cast<int>(state.range(0)));
  const std::vector<Point> dots(setup.closed.dots.Nodes().begin(), setup.closed.dots.Nodes().end());
  for (auto _ : state) {
    literal::Cap cap = literal::BuildCap(dots, setup.closed.Extremes, setup.raster);
    benchmark::DoNotOptimize(cap.triangles.data());
  }
}
BENCHMARK(BM_CapBuildLiteral)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_CancelLatency(benchmark::State& state) {
  const Setup& setup = SetupFor(400);
  const auto at = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    OutlineDocument doc = setup.closed;
    std::atomic<bool> cancel{false};
    std::chrono::steady_clock::time_point raised;
    BuildMonitor monitor(cancel, [&](int32_t value) {
      if (value >= at && !cancel) {
        raised = std::chrono::steady_clock::now();
        cancel = true;
      }
    });
    RunCapBuild(doc, setup.raster, monitor);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - raised).count());
  }
}
BENCHMARK(BM_CancelLatency)
    ->Arg(1)->Arg(6)->Arg(12)->Arg(16)->Arg(22)->Arg(32)->Arg(37)->Arg(50)->Arg(70)->Arg(95)
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
