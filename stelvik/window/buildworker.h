#pragma once
// The cap-build worker: one thread per Divide, running RunCapBuild on the
// outline document and the raster the window drew. While it runs it owns the
// document's cap lists and FirstMidpoint and reads the points and Extremes;
// the window leaves all of them alone until the worker has ended.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "stelvik/capbuild.h"
#include "stelvik/lists.h"

namespace stelvik {

class CapBuildWorker {
 public:
  // Both run on the worker thread: pass them on to the GUI thread.
  using ProgressReport = std::function<void(int32_t)>;
  using BuildFinished = std::function<void(BuildResult)>;

  // Starts the build at once. `beforeBuild`, when set, runs on the worker
  // first (tests hold a build there).
  CapBuildWorker(OutlineDocument& doc, PixelSnapshot raster,
                 const std::atomic<bool>& cancelRequested, ProgressReport progressReport,
                 BuildFinished buildFinished, std::function<void()> beforeBuild = {});
  // Waits for the end of the build.
  ~CapBuildWorker();
  CapBuildWorker(const CapBuildWorker&) = delete;
  CapBuildWorker& operator=(const CapBuildWorker&) = delete;

  // Returns once the worker has ended.
  void WaitFor();

 private:
  std::thread thread_;
};

}  // namespace stelvik
