/*
 * Renders the outline editor onto a platform canvas: DrawLineSet draws the dot outline, the edge
 * network or a preview that depends on the view state, DrawDots marks each dot and inverts the one
 * under the pointer, and DrawHiddenOutline paints the closed outline onto a separate canvas. The
 * helpers turn the dot list into QPoint polylines, closed back to point 0 when asked, and set the
 * pen colour just before each polyline.
 */
#include "stelvik/drawing.h"

#include <QPoint>

#include <vector>

#include "shared/clearimage.h"

namespace stelvik {

namespace {

QPoint At(Point p) { return QPoint(p.x, p.y); }

// The points of `dots` from 0 to count - 1, and back to point 0 when `closed`.
std::vector<QPoint> PathOf(const DotList& dots, bool closed) {
  std::vector<QPoint> path;
  // One slot more than the dots, for the closing copy of point 0.
  path.reserve(static_cast<size_t>(dots.Count()) + 1);
  for (const Point& p : dots.Nodes()) path.push_back(At(p));
  if (closed && !path.empty()) path.push_back(path.front());
  return path;
}

void DrawPath(platform::Canvas& canvas, TColor color, const std::vector<QPoint>& path) {
  canvas.SetPenColor(color);
  canvas.Polyline(path);
}

// The band where the moved point would go: from the point before it through
// the pointer to the point after it.
void DrawMoveBand(platform::Canvas& canvas, const DotList& dots, const EditorView& view,
                  const DrawColors& colors) {
  const int32_t n = dots.Count();
  const int32_t s = view.selectedDot;
  // Indices wrap modulo the count: with 5 dots and dot 0 selected, the band runs from dot 4
  // through the pointer to dot 1.
  DrawPath(canvas, Inverted(colors[kNormalLine]),
           {At(dots.GetDot((s + n - 1) % n)), At(view.pointerPos), At(dots.GetDot((s + 1) % n))});
}

void FillDot(platform::Canvas& canvas, Point p, TColor color) {
  canvas.SetBrushColor(color);
  // A square reaching two pixels to each side of the point.
  canvas.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

}  // namespace

void DrawLineSet(platform::Canvas& canvas, uint8_t mode, const OutlineDocument& doc,
                 const EditorView& view, const DrawColors& colors) {
  const DotList& dots = doc.dots;
  const int32_t n = dots.Count();
  canvas.SetPenWidth(1);
  switch (mode) {
    case 0:
      if (n <= 1) return;
      DrawPath(canvas, colors[kNormalLine], PathOf(dots, false));
      // The closing segment, from the last dot back to dot 0, takes the last-line colour while
      // points are still being entered; with only two dots it would repeat the one segment already
      // drawn.
      if (n > 2)
        DrawPath(canvas, view.state == kEntering ? colors[kLastLine] : colors[kNormalLine],
                 {At(dots.GetDot(n - 1)), At(dots.GetDot(0))});
      return;
    case 1:
      canvas.SetPenColor(colors[kNormalLine]);
      // Edges hold vertex indices, so each end is looked up in the document's vertex list.
      for (const EdgeNode& edge : doc.edges.Nodes()) {
        const Point a = doc.vertices.GetVertex(edge.a);
        const Point b = doc.vertices.GetVertex(edge.b);
        canvas.MoveTo(a.x, a.y);
        canvas.LineTo(b.x, b.y);
      }
      return;
    case 2:
      if (n == 0) return;
      switch (view.state) {
        case kEntering:
          DrawPath(canvas, colors[kNormalLine], PathOf(dots, false));
          // While entering, the pointer is joined to both the first and the last dot, showing
          // where both new segments would run.
          DrawPath(canvas, colors[kLastLine],
                   {At(dots.GetDot(0)), At(view.pointerPos), At(dots.GetDot(n - 1))});
          return;
        case kMovingOpen:
          if (n <= 1) return;
          DrawPath(canvas, colors[kNormalLine], PathOf(dots, false));
          DrawMoveBand(canvas, dots, view, colors);
          return;
        case kClosed:
          DrawPath(canvas, colors[kNormalLine], PathOf(dots, true));
          return;
        case kMovingClosed:
          DrawPath(canvas, colors[kNormalLine], PathOf(dots, true));
          DrawMoveBand(canvas, dots, view, colors);
          return;
        default:
          return;
      }
    default:
      return;
  }
}

void DrawDots(platform::Canvas& canvas, const DotList& dots, const HitMap& map,
              const EditorView& view, const DrawColors& colors) {
  const int32_t n = dots.Count();
  if (n == 0) return;
  for (int32_t i = 0; i < n; ++i)
    FillDot(canvas, dots.GetDot(i), i == 0 ? colors[kFirstDot] : colors[kNormalDot]);
  // map gives the dot index under the pointer; any value outside 0 .. n - 1 means none and draws
  // no highlight.
  const int32_t h = map(view.pointerPos);
  const bool highlights = view.state == kEntering ||
                          (view.state == kClosed && view.vertexMode != VertexMode::Create);
  if (h >= 0 && h < n && highlights)
    FillDot(canvas, dots.GetDot(h), Inverted(h == 0 ? colors[kFirstDot] : colors[kNormalDot]));
}

void DrawHiddenOutline(platform::Canvas& hidden, const DotList& dots) {
  // A white background, then a 3-pixel band in 0x0000FF with a 1-pixel black line drawn over its
  // centre, both along the closed outline.
  shared::ClearImage(hidden, 0xFFFFFF);
  const std::vector<QPoint> path = PathOf(dots, true);
  hidden.SetPenWidth(3);
  DrawPath(hidden, 0x0000FF, path);
  hidden.SetPenWidth(1);
  DrawPath(hidden, 0x000000, path);
}

}  // namespace stelvik
