#pragma once
// The cogwheel's flat outline: the points of the toothed rim (and of the hole
// or the centre) and the triangles that cover the wheel's front face, the
// counts of the solid the extrusion builds from them, and the 2-D preview.
//
// Coordinates are Fixed16 with y growing downwards, as on the screen; only
// the model writer turns y round.

#include <cstdint>
#include <string>

#include "outline/lists.h"
#include "platform/canvas.h"

namespace zahlix {

// One radius unit: ten model units in Fixed16, four pixels of the preview.
inline constexpr int32_t kRadiusUnit = 655360;
inline constexpr int32_t kPixelsPerRadiusUnit = 4;
// The preview is square and never changes size.
inline constexpr int kPreviewSize = 256;

inline constexpr platform::TColor kWheelColor = 0x00FFFF;  // yellow
inline constexpr platform::TColor kBackgroundColor = 0x000000;

// The positions of the main window's controls, read from the controls at
// each use.
struct CogSettings {
  int32_t n = 32;     // teeth, 2..64
  int32_t t = 50;     // taper in percent, 0..100 (100: pointed teeth)
  int32_t h = 50;     // hole size in percent of the root corners' distance, 1..100
  bool hole = false;  // central hole on
  int32_t z = 16;     // divisions along the depth, 1..32
  int32_t d = 16;     // depth in radius units, 0..32
};

// The outline, one per program. Points 4i..4i+3 are tooth i's root corner,
// tip corner, tip corner and root corner, once round the rim; then either
// the centre (4n) or the hole points 4n+2i, 4n+2i+1 of each tooth, once
// round the hole. Triangles 2i, 2i+1 cover tooth i; then come two fan
// triangles per tooth or four ring triangles per tooth.
struct CogOutline {
  outline::DotList dots;
  outline::TriangleList triangles;
  int16_t TipRadius = 0;   // radius units
  int16_t RootRadius = 0;  // radius units
};

// Half the preview's width in radius units: 32.
constexpr int16_t TipRadiusOfPreview() {
  return static_cast<int16_t>(kPreviewSize / 2 / kPixelsPerRadiusUnit);
}

// The root radius for the inside-diameter percentage p: TipRadius x p x 0.01
// rounded half away from zero.
int16_t RootRadiusFor(int16_t tipRadius, int32_t p);

void ClearAllLists(CogOutline& cog);

// Throws the outline away and builds it again from the settings and radii.
void RebuildOutline(CogOutline& cog, const CogSettings& settings);

// The steps of RebuildOutline. MakeTeeth expects empty lists; the other two
// expect exactly the tooth points and triangles.
void MakeTeeth(CogOutline& cog, const CogSettings& settings);
void MakeDiskFan(CogOutline& cog, const CogSettings& settings);
void MakeHoleRing(CogOutline& cog, const CogSettings& settings);

struct MeshCounts {
  int32_t vertices = 0;
  int32_t faces = 0;
  friend bool operator==(const MeshCounts&, const MeshCounts&) = default;
};

// The counts of the solid that the extrusion builds from the current lists:
// the flat outline at depth 0, else front cap, z levels of wall and back cap.
MeshCounts CountVerticesFaces(const CogOutline& cog, const CogSettings& settings);

// "F:<faces> V:<vertices>", the status bar's text.
std::string CountsText(MeshCounts counts);

// Redraws the preview: black, the wheel in yellow outlined in black, the
// hole painted black over it, four pixels per radius unit around the
// canvas's centre.
void DrawPreview(const CogOutline& cog, const CogSettings& settings, platform::Canvas& canvas);

}  // namespace zahlix
