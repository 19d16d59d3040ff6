#pragma once
// The deformer's wireframe: the current object's flagged edges drawn from the
// camera's projection, with the canonical view's name.

#include "morvane/view.h"
#include "platform/canvas.h"
#include "shared/modelstate.h"

namespace morvane {

// The flagged edges of the triangles that face the viewer, in yellow, between
// the screen points that ProjectVertices filled; nothing while the current
// vertices are not projected. A triangle whose rotated corners, in whole model
// units, turn clockwise on the screen faces away and is skipped; one seen
// edge-on (or smaller than a unit) is drawn.
void DrawWireframe(platform::Canvas& canvas, const shared::ModelState& model,
                   const MeshExtents& extents, const ViewCamera& camera);

// The canonical view's name in white at the top left; nothing for other angles.
void DrawViewName(platform::Canvas& canvas, const ViewCamera& camera);

// The whole view: the canvas cleared black and, with a model, the projected
// wireframe and the view's name.
void DrawPreview(platform::Canvas& canvas, shared::ModelState& model, const MeshExtents& extents,
                 const ViewCamera& camera);

}  // namespace morvane
