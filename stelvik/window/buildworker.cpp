/*
 * Runs one cap build on its own thread. The constructor moves the raster and the callbacks into
 * the thread's lambda, which calls RunDivide. RunDivide runs the optional hook, wraps the cancel
 * flag and the progress callback in a BuildMonitor, and passes RunCapBuild's result to the finish
 * callback. The document and the cancel flag are held by reference, so both must outlive the
 * thread.
 */
#include "window/buildworker.h"

#include <utility>

namespace stelvik {

namespace {

// The worker's body: every stage of the build, then the end is posted.
void RunDivide(OutlineDocument& doc, const PixelSnapshot& raster,
               const std::atomic<bool>& cancelRequested,
               const CapBuildWorker::ProgressReport& progressReport,
               const CapBuildWorker::BuildFinished& buildFinished,
               const std::function<void()>& beforeBuild) {
  if (beforeBuild) beforeBuild();
  BuildMonitor monitor(cancelRequested, progressReport);
  buildFinished(RunCapBuild(doc, raster, monitor));
}

}  // namespace

CapBuildWorker::CapBuildWorker(OutlineDocument& doc, PixelSnapshot raster,
                               const std::atomic<bool>& cancelRequested,
                               ProgressReport progressReport, BuildFinished buildFinished,
                               std::function<void()> beforeBuild)
    : thread_([&doc, raster = std::move(raster), &cancelRequested,
               progressReport = std::move(progressReport), buildFinished = std::move(buildFinished),
               beforeBuild = std::move(beforeBuild)] {
        RunDivide(doc, raster, cancelRequested, progressReport, buildFinished, beforeBuild);
      }) {}

CapBuildWorker::~CapBuildWorker() { WaitFor(); }

void CapBuildWorker::WaitFor() {
  // The joinable test lets WaitFor be called more than once: after the first join the thread is no
  // longer joinable, so the destructor's call after the window's does nothing.
  if (thread_.joinable()) thread_.join();
}

}  // namespace stelvik
