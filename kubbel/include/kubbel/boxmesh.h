#pragma once
// The rounded box: its parameters, its counts, its mesh with normals.
//
// The box spans x and y from -125 to 125 and z from 0 to 250 model units. Its
// front half is the flat front face (a grid) with rim rings around it that
// round the edges and corners; side bands join ring n to its mirror image, and
// the back half mirrors the front half through the plane z = 125.

#include <cstdint>
#include <span>
#include <vector>

#include "shared/status.h"

namespace kubbel {

// The five values that decide the box; one per scroll bar of the main window.
struct BoxParameters {
  int32_t round = 50;  // 0..100: share of each side taken by the rounding, in percent
  int32_t n = 9;       // 1..18: segments of each rounded corner (rim rings)
  int32_t h = 9;       // 1..18: rows of the flat front and back faces (steps along y)
  int32_t v = 9;       // 1..18: columns of the flat front and back faces (steps along x)
  int32_t z = 9;       // 1..18: divisions of the straight part of the sides (steps along z)
  friend bool operator==(const BoxParameters&, const BoxParameters&) = default;
};

struct BoxVector {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const BoxVector&, const BoxVector&) = default;
};

// A triangle, counter-clockwise seen from outside, with one flag per edge:
// 1 for a drawn edge, 0 for the hidden diagonal of a quadrilateral.
struct BoxTriangle {
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t edgeAB = 0;
  int32_t edgeBC = 0;
  int32_t edgeCA = 0;
  friend bool operator==(const BoxTriangle&, const BoxTriangle&) = default;
};

// The arrays of one hand-off.
struct BoxMesh {
  std::vector<BoxVector> positions;      // V
  std::vector<BoxTriangle> triangles;    // F
  std::vector<BoxVector> faceNormals;    // F
  std::vector<BoxVector> vertexNormals;  // V
};

// V and F of the box in closed form; they do not depend on the rounding.
void CountVerticesFaces(const BoxParameters& params, int32_t& vertices, int32_t& faces);

// Allocates the four arrays for `vertices` vertices and `faces` triangles.
BoxMesh AllocateBoxMesh(int32_t vertices, int32_t faces);

// Fills positions and triangles, then both normal arrays. The arrays must be
// sized from CountVerticesFaces of the same parameters; otherwise nothing is
// written and the result is kFailure.
shared::Status BuildBoxMesh(const BoxParameters& params, BoxMesh& mesh);

// Unit face normals ((pb - pa) x (pc - pb), normalised) and vertex normals
// (the mean of the face normals around a vertex, normalised). A zero-length
// normal stays (0, 0, 0).
void ComputeNormals(std::span<const BoxVector> positions, std::span<const BoxTriangle> triangles,
                    std::span<BoxVector> faceNormals, std::span<BoxVector> vertexNormals);

}  // namespace kubbel
