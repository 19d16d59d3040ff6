#pragma once
// The outline extruder's document: the outline points and the lists the cap
// build fills (ridge points, cap vertices, edges and triangles), one instance
// per program.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "outline/lists.h"

namespace stelvik {

using outline::DotList;
using outline::Point;
using outline::TriangleList;
using outline::TriangleNode;


struct RidgeNode {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dist = 0;
  friend bool operator==(const RidgeNode&, const RidgeNode&) = default;
};

// Kept sorted by dist, largest first; among equal values the one added last
// comes first.
class RidgeList : public outline::IndexedList<RidgeNode> {
 public:
  void AddRidge(int32_t x, int32_t y, int32_t dist);
  // The same list as AddRidge of each node in turn, in one sort.
  void AddRidges(std::span<const RidgeNode> inAdditionOrder);
  void RemoveLastRidge() { RemoveLast(); }
  void ClearRidges() { Clear(); }
  Point GetRidge(int32_t position) const { return {(*this)[position].x, (*this)[position].y}; }
};

class VertexList : public outline::IndexedList<Point> {
 public:
  void AddVertex(int32_t x, int32_t y) { Append({x, y}); }
  void AddVertex(Point p) { Append(p); }
  void RemoveLastVertex() { RemoveLast(); }
  void ClearVertices() { Clear(); }
  Point GetVertex(int32_t position) const { return (*this)[position]; }
};

struct EdgeNode {
  int32_t a = 0;  // VertexList positions
  int32_t b = 0;
  friend bool operator==(const EdgeNode&, const EdgeNode&) = default;
};

class EdgeList : public outline::IndexedList<EdgeNode> {
 public:
  void AddEdge(int32_t a, int32_t b) { Append({a, b}); }
  void RemoveLastEdge() { RemoveLast(); }
  void ClearEdges() { Clear(); }
  EdgeNode GetEdge(int32_t position) const { return (*this)[position]; }
};

// [0] smallest y, [1] largest y, [2] smallest x, [3] largest x.
using ExtremePoints = std::array<Point, 4>;

// The outline extruder's document: one instance per program.
struct OutlineDocument {
  DotList dots;            // the outline points (plus the closing copy while closed)
  RidgeList ridges;        // lives only during a build
  VertexList vertices;     // cap vertices
  EdgeList edges;          // cap network
  TriangleList triangles;  // cap triangles, counterclockwise on the screen
  ExtremePoints Extremes{};
  int32_t FirstMidpoint = 0;
  int32_t ExtrudedVertexCount = 0;
  int32_t ExtrudedTriangleCount = 0;
};

void ClearAllLists(OutlineDocument& doc);

// Removes the point at `position` unless only three points are left; then it
// sounds the asterisk beep and shows the cannot-delete message (Japanese when
// `languageId` is 1041) and changes nothing. True when the point went.
bool DeleteDotAt(DotList& dots, int32_t position, int16_t languageId);

}  // namespace stelvik
