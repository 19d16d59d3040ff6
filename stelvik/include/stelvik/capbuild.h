#pragma once
// The cap build that the worker thread runs on the closed outline: its
// progress and cancel flag, the raster it starts from, and the whole build
// through its stages (distancemap.h: the distance map and the ridge points;
// edgenetwork.h: the edge network and the cap triangles).

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "stelvik/lists.h"

namespace platform {
class Canvas;
}

namespace stelvik {


// Colour values of the raster the window draws for a build: black outside,
// the filled outline white, the outline itself in a fixed colour that is
// never 0 (the user's line colour may be black).
inline constexpr uint32_t kRasterOutside = 0x000000;
inline constexpr uint32_t kRasterInside = 0xFFFFFF;
inline constexpr uint32_t kRasterOutline = 0x00FFFF;

// The pixels of the hidden image taken before the worker starts: TColor
// values, row after row. Pixels outside it read as 0.
struct PixelSnapshot {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  uint32_t Pixel(int32_t x, int32_t y) const;
};

// Progress and cancellation of one build, as the worker sees them. The
// report function is called on the worker's thread; the flag is set by the
// GUI thread.
class BuildMonitor {
 public:
  BuildMonitor(const std::atomic<bool>& cancelRequested,
               std::function<void(int32_t)> progressReport = {})
      : cancelRequested_(cancelRequested), progressReport_(std::move(progressReport)) {}

  bool CancelRequested() const { return cancelRequested_.load(std::memory_order_relaxed); }

  // Passes the value on, kept within 0..100, when it differs from the last.
  void Report(int32_t value);
  // trunc(scale * numerator / divisor + bandStart), formed in floating point;
  // a divisor of 0 or less reports the start of the band.
  void ReportInBand(int32_t bandStart, double scale, double numerator, double divisor);

 private:
  const std::atomic<bool>& cancelRequested_;
  std::function<void(int32_t)> progressReport_;
  int32_t last_ = -1;
};

// Draws the raster a build starts from on the hidden image, which has the
// size of the current image and grows where it must to take in every point
// of `dots` (outline points are never negative): all black, the polygon
// through every point of `dots` (the closing copy included) filled white
// with its border in the canvas's pen, and the outline over it in
// kRasterOutline. The brush is left white, the pen as it was.
void DrawBuildRaster(platform::Canvas& hidden, const DotList& dots);

// The canvas's pixels for the worker.
PixelSnapshot SnapshotOf(const platform::Canvas& canvas);

enum class BuildResult { Completed, Cancelled, OutOfMemory };

// The worker's part of Divide: builds the cap of the closed outline
// (doc.dots holds the points and the closing copy, the cap lists are empty)
// from the raster the window drew, through every stage. Cancelled when the
// flag is set by the end. On OutOfMemory the lists are left part-built, to
// be emptied as after a cancel. An outline of fewer than three points builds
// nothing.
BuildResult RunCapBuild(OutlineDocument& doc, const PixelSnapshot& raster, BuildMonitor& monitor);

}  // namespace stelvik
