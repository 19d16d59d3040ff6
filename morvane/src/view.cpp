#include "morvane/view.h"

#include <cstdint>

#include "meshmath.h"
#include "morvane/deformsettings.h"
#include "shared/rounding.h"
#include "vertexloop.h"

namespace morvane {

using namespace meshmath;
using shared::ModelState;

namespace {

constexpr int32_t kRotateStep = 55;  // 1/4096 turn per rotate-pad step
constexpr int32_t kPanStep = 4;      // pixels per pan-pad step
constexpr int32_t kTurn = 4096;

}  // namespace

// ---- Measuring and fitting -------------------------------------------------

void ComputeExtents(const ModelState& model, MeshExtents& extents) {
  if (model.vertices.empty()) {
    extents.maxX = extents.minX = extents.maxY = extents.minY = extents.maxZ = extents.minZ = 0;
    return;
  }
  const MeshVertex& first = model.vertices.front();
  extents.maxX = extents.minX = first.x;
  extents.maxY = extents.minY = first.y;
  extents.maxZ = extents.minZ = first.z;
  for (const MeshVertex& v : model.vertices) {
    if (v.x > extents.maxX) extents.maxX = v.x;
    else if (v.x < extents.minX) extents.minX = v.x;
    if (v.y > extents.maxY) extents.maxY = v.y;
    else if (v.y < extents.minY) extents.minY = v.y;
    if (v.z > extents.maxZ) extents.maxZ = v.z;
    else if (v.z < extents.minZ) extents.minZ = v.z;
  }
}

void ComputeCentre(MeshExtents& extents) {
  extents.centreX = Midpoint(extents.maxX, extents.minX);
  extents.centreY = Midpoint(extents.maxY, extents.minY);
  extents.centreZ = Midpoint(extents.maxZ, extents.minZ);
}

void FitScale(ViewCamera& camera, const MeshExtents& extents, int32_t scalePosition,
              int imageWidth, int imageHeight) {
  camera.viewCentreX = Midpoint(extents.maxX, extents.minX);
  camera.viewCentreY = Midpoint(extents.maxY, extents.minY);
  RescaleView(camera, extents, scalePosition, imageWidth, imageHeight);
}

void RescaleView(ViewCamera& camera, const MeshExtents& extents, int32_t scalePosition,
                 int imageWidth, int imageHeight) {
  // Fit the axis along which the object is relatively wider than the 4 : 3
  // image, by its half extent in whole model units.
  const bool byWidth = SpanOf(extents, kAxisY) / 3 < SpanOf(extents, kAxisX) / 4;
  const int64_t half = byWidth ? static_cast<int64_t>(extents.maxX) - camera.viewCentreX
                               : static_cast<int64_t>(extents.maxY) - camera.viewCentreY;
  const int halfImage = byWidth ? imageWidth / 2 : imageHeight / 2;
  double e = static_cast<double>(half / 65536);
  if (e == 0) e = static_cast<double>(half) * kFixedToUnits;  // under one unit: exact
  if (e == 0) e = 1;                                          // a point: one unit
  camera.viewScale = static_cast<float>((halfImage * 0.7 + scalePosition * 8.0) / e);
}

void MeasureAndFit(const ModelState& model, MeshExtents& extents, ViewCamera& camera,
                   int32_t scalePosition) {
  ComputeExtents(model, extents);
  ComputeCentre(extents);
  FitScale(camera, extents, scalePosition);
}

// ---- Camera ------------------------------------------------------------------

void ResetCamera(ViewCamera& camera) {
  camera.alpha = camera.beta = camera.gamma = 0;
  camera.panX = camera.panY = 0;
}

void SetCanonicalView(ViewCamera& camera, CanonicalView view) {
  ResetCamera(camera);
  camera.panPadLastX = camera.panPadLastY = 0;
  camera.rotatePadsLastX = camera.xyPadLastY = camera.xzPadLastY = 0;
  switch (view) {
    case CanonicalView::Front: break;
    case CanonicalView::Back: camera.alpha = 2048; break;
    case CanonicalView::Left: camera.beta = 3072; break;
    case CanonicalView::Right: camera.beta = 1024; break;
    case CanonicalView::Top: camera.alpha = 3072; break;
    case CanonicalView::Bottom: camera.alpha = 1024; break;
  }
}

const char* CanonicalViewName(const ViewCamera& camera) {
  struct Named {
    int32_t alpha, beta, gamma;
    const char* name;
  };
  static constexpr Named kViews[] = {
      {0, 0, 0, "Front"},    {2048, 0, 0, "Back"}, {0, 3072, 0, "Left"},
      {0, 1024, 0, "Right"}, {3072, 0, 0, "Top"},  {1024, 0, 0, "Bottom"},
  };
  for (const Named& view : kViews) {
    if (camera.alpha == view.alpha && camera.beta == view.beta && camera.gamma == view.gamma)
      return view.name;
  }
  return nullptr;
}

namespace {
// -1, 0 or +1: the direction of a pad movement along one coordinate.
int32_t Direction(int32_t now, int32_t last) { return (now > last) - (now < last); }
}  // namespace

void PressPanPad(ViewCamera& camera, int32_t x, int32_t y) {
  camera.panPadLastX = x;
  camera.panPadLastY = y;
}

void MovePanPad(ViewCamera& camera, int32_t x, int32_t y) {
  // Screen y grows downward, pan y upward.
  camera.panX = ClampToInt32(int64_t{camera.panX} + kPanStep * Direction(x, camera.panPadLastX));
  camera.panY = ClampToInt32(int64_t{camera.panY} - kPanStep * Direction(y, camera.panPadLastY));
  camera.panPadLastX = x;
  camera.panPadLastY = y;
}

namespace {
// One step of a rotate pad: the x movement turns xAngle by xSign steps per
// direction, the y movement turns alpha against it; both wrap by the
// remainder, which keeps the sign of the angle: (-4096, 4096).
void StepRotatePad(ViewCamera& camera, int32_t& xAngle, int32_t xSign, int32_t& lastY, int32_t x,
                   int32_t y) {
  xAngle += xSign * kRotateStep * Direction(x, camera.rotatePadsLastX);
  camera.alpha -= kRotateStep * Direction(y, lastY);
  camera.alpha %= kTurn;
  xAngle %= kTurn;
  camera.rotatePadsLastX = x;
  lastY = y;
}
}  // namespace

void PressXYPad(ViewCamera& camera, int32_t x, int32_t y) {
  camera.rotatePadsLastX = x;
  camera.xyPadLastY = y;
}

// Left turns beta up, right down.
void MoveXYPad(ViewCamera& camera, int32_t x, int32_t y) {
  StepRotatePad(camera, camera.beta, -1, camera.xyPadLastY, x, y);
}

void PressXZPad(ViewCamera& camera, int32_t x, int32_t y) {
  camera.rotatePadsLastX = x;
  camera.xzPadLastY = y;
}

// Left turns gamma down, right up.
void MoveXZPad(ViewCamera& camera, int32_t x, int32_t y) {
  StepRotatePad(camera, camera.gamma, +1, camera.xzPadLastY, x, y);
}

// ---- Projection --------------------------------------------------------------

double TurnUnitsToRadians(int32_t angle) { return angle * kTwoPi * 0.000244140625; }

void RotatePoint(const MeshVertex& source, MeshVertex& target, double alpha, double beta,
                 double gamma, const MeshExtents& extents) {
  Rotate(RotationOf(alpha, beta, gamma), Pivot(extents), source, target);
}

void ProjectVertices(ModelState& model, const MeshExtents& extents, const ViewCamera& camera,
                     int imageWidth, int imageHeight) {
  const Rotation rotation = ViewRotation(camera);
  const Pivot pivot(extents);
  const int halfW = imageWidth / 2;
  const int halfH = imageHeight / 2;
  const double scale = camera.viewScale;
  const Fixed16 centreX = camera.viewCentreX, centreY = camera.viewCentreY;
  const int32_t panX = camera.panX, panY = camera.panY;
  // The one place that sizes the points: as many as there are vertices
  // means projected (see shared::ModelState).
  model.screenPoints.resize(model.vertices.size());
  const MeshVertex* vertices = model.vertices.data();
  shared::ScreenPoint* points = model.screenPoints.data();
  // Each vertex on its own: split over the cores for a large mesh.
  ForEachVertexRange(model.vertexCount(), [=](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) {
      MeshVertex r;
      Rotate(rotation, pivot, vertices[i], r);
      const auto px = static_cast<float>(static_cast<double>(static_cast<int64_t>(r.x) - centreX) * kFixedToUnits * scale);
      const auto py = static_cast<float>(static_cast<double>(static_cast<int64_t>(r.y) - centreY) * kFixedToUnits * scale);
      const int64_t sx = static_cast<int64_t>(shared::RoundHalfAway(px)) + panX;
      const int64_t sy = static_cast<int64_t>(shared::RoundHalfAway(py)) + panY;
      // Image y grows downward, model y upward.
      points[i] = {ClampToInt32(sx + halfW), ClampToInt32(halfH - sy)};
    }
  });
}

}  // namespace morvane
