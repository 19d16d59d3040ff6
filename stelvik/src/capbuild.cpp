/*
 * Reports progress, snapshots the hidden image and drives the whole cap build. The window draws
 * the starting raster with DrawBuildRaster, then SnapshotOf copies it, because the worker reads
 * only that snapshot and the document. RunCapBuild runs the stages in order, stops at the first
 * that reports a cancel, and turns allocation failures into OutOfMemory.
 */
#include "stelvik/capbuild.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/canvas.h"
#include "stelvik/distancemap.h"
#include "stelvik/edgenetwork.h"

namespace stelvik {

void BuildMonitor::Report(int32_t value) {
  value = std::clamp(value, 0, 100);
  // last_ starts at -1, so the first report always goes through; repeated values are dropped.
  if (value == last_) return;
  last_ = value;
  if (progressReport_) progressReport_(value);
}

void BuildMonitor::ReportInBand(int32_t bandStart, double scale, double numerator,
                                double divisor) {
  if (divisor <= 0) return Report(bandStart);
  // For example, band 20, scale 30, numerator 5, divisor 10 gives trunc(15 + 20) = 35; clamping
  // before the cast keeps a huge double from overflowing the conversion.
  const double value = std::trunc(scale * numerator / divisor + bandStart);
  Report(static_cast<int32_t>(std::clamp(value, 0.0, 100.0)));
}

// ---------------------------------------------------------------------------
// The raster a build starts from

uint32_t PixelSnapshot::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  // A pixel vector shorter than width x height also reads as 0 past its end.
  return index < pixels.size() ? pixels[index] : 0;
}

void DrawBuildRaster(platform::Canvas& hidden, const DotList& dots) {
  // Every point lies on the raster: a part of the outline cut off would
  // build part of the cap.
  int32_t width = hidden.Width(), height = hidden.Height();
  for (const Point& p : dots.Nodes()) {
    // A point at x needs a width of x + 1 to lie on the image.
    width = std::max(width, p.x + 1);
    height = std::max(height, p.y + 1);
  }
  hidden.SetSize(width, height);
  hidden.SetBrushColor(kRasterOutside);
  hidden.FillRect(0, 0, hidden.Width(), hidden.Height());
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(dots.Count()));
  for (const Point& p : dots.Nodes()) points.emplace_back(p.x, p.y);
  hidden.SetBrushColor(kRasterInside);
  hidden.Polygon(points);
  // With one point or none there is no outline to trace, and the pen is left untouched.
  if (points.size() <= 1) return;
  const platform::TColor pen = hidden.PenColor();
  hidden.SetPenColor(kRasterOutline);
  hidden.Polyline(points);
  hidden.SetPenColor(pen);
}

PixelSnapshot SnapshotOf(const platform::Canvas& canvas) {
  const QImage& image = canvas.Image();
  PixelSnapshot snapshot{image.width(), image.height(), {}};
  snapshot.pixels.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) snapshot.pixels.push_back(platform::FromQRgb(row[x]));
  }
  return snapshot;
}

// ---------------------------------------------------------------------------
// The whole build

BuildResult RunCapBuild(OutlineDocument& doc, const PixelSnapshot& raster, BuildMonitor& monitor) {
  try {
    // Four entries are three points plus the closing copy.
    if (doc.dots.Count() >= 4) {
      DistanceGrid grid(doc.Extremes, doc.dots);
      // The || chain stops at the first stage that returns nonzero, so later stages never run
      // after a cancel.
      const bool cancelled = CopyRaster(grid, raster, monitor) != 0 ||
                             DistanceTransform(grid, monitor) != 0 ||
                             FindRidges(grid, doc.ridges, monitor) != 0 ||
                             MakeEdges(doc, grid, monitor) != 0 || MakeTriangles(doc, monitor) != 0;
      if (cancelled) return BuildResult::Cancelled;
    }
  } catch (const std::bad_alloc&) {
    return BuildResult::OutOfMemory;
  } catch (const std::length_error&) {
    return BuildResult::OutOfMemory;
  }
  // A cancel that arrives after the last stage's own check still gives Cancelled.
  return monitor.CancelRequested() ? BuildResult::Cancelled : BuildResult::Completed;
}

}  // namespace stelvik
