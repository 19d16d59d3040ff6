#pragma once
// What the outline editor draws: the outline with the rubber band to the
// pointer, the cap edges, the points with the one under the pointer
// highlighted, and the outline on the hidden image that the insertion
// search follows. The background repaint of the current image is the
// window's (it may hold a bitmap) and comes before DrawLines where the
// editor state asks for it.

#include <array>
#include <cstdint>

#include "platform/canvas.h"
#include "stelvik/hitmap.h"
#include "stelvik/lists.h"

namespace stelvik {

using platform::TColor;

// The editor state: what a click means and what is drawn.
enum EditorStates : uint8_t {
  kEntering = 0,        // entering points; the outline is open
  kMovingOpen = 1,      // moving a point while entering
  kClosed = 3,          // outline closed, editing with the vertex modes
  kMovingClosed = 4,    // moving a point of the closed outline
  kBuilding = 5,        // cap build running
  kBuilt = 6,           // cap built; Transfer possible
};

// Which vertex-mode radio button is selected.
enum class VertexMode { Move, Create, Delete };

// Drawing colours by index.
enum DrawColorIndex { kNormalDot = 0, kFirstDot = 1, kNormalLine = 2, kLastLine = 3 };
using DrawColors = std::array<TColor, 4>;
// Red points, a blue first point, yellow lines and an aqua last line.
inline constexpr DrawColors kDefaultDrawColors = {0x0000FF, 0xFF0000, 0x00FFFF, 0xFFFF00};

inline constexpr TColor Inverted(TColor color) { return color ^ 0xFFFFFF; }

// What the drawing reads of the editor.
struct EditorView {
  uint8_t state = kEntering;
  int32_t selectedDot = 0;  // the point being moved in states 1 and 4
  Point pointerPos;         // the last pointer position inside the valid area
  VertexMode vertexMode = VertexMode::Move;
};

// The lines of `mode` with a 1-pixel pen: 0 the outline (its closing segment
// in the last-line colour while entering), 1 the cap edges, 2 the editing
// view with the rubber band through the pointer. Draws over what the canvas
// shows.
void DrawLineSet(platform::Canvas& canvas, uint8_t mode, const OutlineDocument& doc,
                 const EditorView& view, const DrawColors& colors);

// Every point as a 4 x 4 square from (x - 2, y - 2), point 0 in the first-dot
// colour; then, while entering or when the closed outline is edited by Move
// or Delete, the point under the pointer again in its inverted colour.
void DrawDots(platform::Canvas& canvas, const DotList& dots, const HitMap& map,
              const EditorView& view, const DrawColors& colors);

// The closed outline on the hidden image: white ground, a 3-pixel red band,
// a 1-pixel black line over it. The pen is left 1 pixel wide and black.
void DrawHiddenOutline(platform::Canvas& hidden, const DotList& dots);

}  // namespace stelvik
