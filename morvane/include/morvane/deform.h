#pragma once
// The four deformations of the deformer: twist, spread, wave and zigzag along
// one axis, each computed from the base vertices into the current ones with
// the numeric rules of the view (see view.h).

#include <array>
#include <cstdint>

#include "morvane/deformsettings.h"
#include "morvane/view.h"
#include "shared/modelstate.h"

namespace morvane {

// Each reads the base vertices and the extents and writes the current
// vertices; with no model, or a zero extent where one divides, it writes
// nothing.

// Turns the object about the axis through the centre by an angle growing
// linearly from 0 at the minimum of the axis (reverse: the maximum) to delta
// degrees at the other end. On Y the angle is negated.
void Twist(shared::ModelState& model, const MeshExtents& extents, Axis axis, int32_t delta,
           uint8_t reverse);

// Scales one coordinate about the centre by a factor growing exponentially
// along the profile axis: 1 at its minimum (reverse: maximum), about k at the
// other end, where k = delta + 1, or 1 / (1 - delta) for a negative delta.
void Spread(shared::ModelState& model, const MeshExtents& extents, Axis axis, int32_t delta,
            uint8_t reverse);

// target := (source - centre) * scale + centre on each axis.
void ScalePoint(const shared::MeshVertex& source, shared::MeshVertex& target,
                const std::array<double, 3>& scale, const MeshExtents& extents);

// Displaces one coordinate by a sine along the profile axis: adds the new
// wave and removes the applied one, in one step from the base vertices.
void Wave(shared::ModelState& model, const MeshExtents& extents, Axis axis, int32_t newHeight,
          int32_t newCount, int32_t newLag, int32_t appliedHeight, int32_t appliedCount,
          int32_t appliedLag);

// Displaces one coordinate by a triangle wave along the profile axis. With
// the rebase flag set it first removes the applied zigzag from the base
// vertices in place, and clears the flag once it has reached its vertex loop.
void Zigzag(shared::ModelState& model, const MeshExtents& extents, Axis axis, int32_t newHeight,
            int32_t newCount, int32_t newLag, int32_t appliedHeight, int32_t appliedCount,
            int32_t appliedLag, uint8_t& rebaseFlag);

}  // namespace morvane
