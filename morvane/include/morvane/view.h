#pragma once
// The deformer's view: the measure of the current object and the camera that
// projects it onto the view image, with the pads that turn and pan it.
//
// Numeric rules, here and in the wireframe and the deformations: a computed
// coordinate is formed from single-precision copies of the integer inputs
// with double-precision trigonometry and products, rounded to single
// precision and truncated toward zero back to Fixed16 (saturating at the
// int32 range); pixels are rounded half away from zero. Degrees and turns
// convert with 3.14159 and 6.28318, not with the exact pi, and the figures
// depend on it (a wave crest of one unit reaches 65535, not 65536).

#include <cstdint>

#include "shared/modelstate.h"

namespace morvane {

// Size of the view image.
constexpr int kObjectImageWidth = 384;
constexpr int kObjectImageHeight = 288;

// The current object's extents and centre, in Fixed16. Measured when a model
// is imported or fetched, never after a deformation or a commit, so every
// later deformation measures against the object as it was loaded.
struct MeshExtents {
  shared::Fixed16 maxX = 0, minX = 0;
  shared::Fixed16 maxY = 0, minY = 0;
  shared::Fixed16 maxZ = 0, minZ = 0;
  shared::Fixed16 centreX = 0, centreY = 0, centreZ = 0;
  friend bool operator==(const MeshExtents&, const MeshExtents&) = default;
};

// The view state. Angles are in 1/4096 of a turn.
struct ViewCamera {
  int32_t alpha = 0;  // about X
  int32_t beta = 0;   // about Y
  int32_t gamma = 0;  // about Z
  int32_t panX = 0;   // pixels; a positive pan y moves the object up
  int32_t panY = 0;
  float viewScale = 0;  // pixels per model unit
  shared::Fixed16 viewCentreX = 0;  // the model point at the image centre
  shared::Fixed16 viewCentreY = 0;
  // Mouse positions at the previous event on the pads. Both rotate pads
  // share their last x.
  int32_t panPadLastX = 0, panPadLastY = 0;
  int32_t rotatePadsLastX = 0;
  int32_t xyPadLastY = 0, xzPadLastY = 0;
  friend bool operator==(const ViewCamera&, const ViewCamera&) = default;
};

// ---- Measuring and fitting -------------------------------------------------

// Largest and smallest x, y, z of the current vertices; all zero for an empty
// mesh. The centre is left alone.
void ComputeExtents(const shared::ModelState& model, MeshExtents& extents);

// Centre := (max + min) / 2 of each axis, truncated toward zero.
void ComputeCentre(MeshExtents& extents);

// View centre := the midpoints of the X and Y extents, then the view scale
// by RescaleView.
void FitScale(ViewCamera& camera, const MeshExtents& extents, int32_t scalePosition,
              int imageWidth = kObjectImageWidth, int imageHeight = kObjectImageHeight);

// What the scale bar does: the view scale that makes the object fill about
// 70 % of the image, plus 8 pixels per model unit and bar step, measured from
// the current view centre. An object under one model unit along the fitted
// axis is measured by its exact extent; a single point counts as one unit.
void RescaleView(ViewCamera& camera, const MeshExtents& extents, int32_t scalePosition,
                 int imageWidth = kObjectImageWidth, int imageHeight = kObjectImageHeight);

// ComputeExtents, ComputeCentre and FitScale, in this order: what an import
// and a FETCH do to measure the new object.
void MeasureAndFit(const shared::ModelState& model, MeshExtents& extents, ViewCamera& camera,
                   int32_t scalePosition);

// ---- Camera ------------------------------------------------------------------

// Angles and pan to 0; the pads' last positions and the scale stay.
void ResetCamera(ViewCamera& camera);

enum class CanonicalView { Front, Back, Left, Right, Top, Bottom };

// A View menu item: pan, angles and every pad position to 0, then the item's
// angle. The scale and the view centre stay.
void SetCanonicalView(ViewCamera& camera, CanonicalView view);

// The name of the canonical view the angles form exactly ("Front", "Back",
// "Left", "Right", "Top", "Bottom"), or nullptr.
const char* CanonicalViewName(const ViewCamera& camera);

// The three drag pads. A press of the left button records the position; each
// move with the left button held steps the camera once in the direction of
// the movement, x and y judged apart, whatever the distance.
void PressPanPad(ViewCamera& camera, int32_t x, int32_t y);
void MovePanPad(ViewCamera& camera, int32_t x, int32_t y);
void PressXYPad(ViewCamera& camera, int32_t x, int32_t y);
void MoveXYPad(ViewCamera& camera, int32_t x, int32_t y);
void PressXZPad(ViewCamera& camera, int32_t x, int32_t y);
void MoveXZPad(ViewCamera& camera, int32_t x, int32_t y);

// ---- Projection --------------------------------------------------------------

// An angle in 1/4096 of a turn, in radians.
double TurnUnitsToRadians(int32_t angle);

// Rotates source by alpha, beta, gamma (radians) about the centre of the
// extents and writes x, y, z of target; target's fourth word stays.
void RotatePoint(const shared::MeshVertex& source, shared::MeshVertex& target, double alpha,
                 double beta, double gamma, const MeshExtents& extents);

// Fills the screen points of all current vertices (sizing them to the vertex
// count).
void ProjectVertices(shared::ModelState& model, const MeshExtents& extents,
                     const ViewCamera& camera, int imageWidth = kObjectImageWidth,
                     int imageHeight = kObjectImageHeight);

}  // namespace morvane
