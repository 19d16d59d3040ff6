#pragma once
// The outline lists: the points of an outline (DotList) and the triangles
// over them (TriangleList), shared by the outline extruder and the cogwheel
// generator. Each program keeps its own instances.
//
// Positions are 0-based and count from the head, as in a list walked from
// its first node; the lists keep their nodes in one array, so every access by
// position is constant time. Positions passed in must be valid (0..Count()-1,
// for InsertDot 0..Count()); the callers guarantee it.

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace outline {

// A pixel (the outline extruder) or a Fixed16 point (the cogwheel generator).
struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

using DotNode = Point;

struct TriangleNode {
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  friend bool operator==(const TriangleNode&, const TriangleNode&) = default;
};

// What every list shares: the count, reading by position, appending at the
// tail and removing the tail. Removing from an empty list does nothing.
template <class Node>
class IndexedList {
 public:
  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }
  bool Empty() const { return nodes_.empty(); }
  const Node& operator[](int32_t position) const {
    assert(position >= 0 && position < Count());
    return nodes_[static_cast<size_t>(position)];
  }
  std::span<const Node> Nodes() const { return nodes_; }
  void Reserve(int32_t count) { nodes_.reserve(static_cast<size_t>(count)); }
  friend bool operator==(const IndexedList&, const IndexedList&) = default;

 protected:
  void Append(const Node& node) { nodes_.push_back(node); }
  void RemoveLast() {
    if (!nodes_.empty()) nodes_.pop_back();
  }
  void Clear() { nodes_.clear(); }
  Node& At(int32_t position) {
    assert(position >= 0 && position < Count());
    return nodes_[static_cast<size_t>(position)];
  }

  std::vector<Node> nodes_;
};

class DotList : public IndexedList<DotNode> {
 public:
  void AddDot(int32_t x, int32_t y) { Append({x, y}); }
  void RemoveLastDot() { RemoveLast(); }
  void ClearDots() { Clear(); }
  Point GetDot(int32_t position) const { return (*this)[position]; }
  void SetDot(int32_t position, int32_t x, int32_t y) { At(position) = {x, y}; }

  // Inserts before the point at `position`, which then moves one place up;
  // at Count() the point is appended.
  void InsertDot(int32_t position, int32_t x, int32_t y);

  // Removes the point at `position` while more than three points remain.
  // False when it refuses (three or fewer points): the list is unchanged and
  // the caller tells the user.
  bool DeleteDotAt(int32_t position);
};

class TriangleList : public IndexedList<TriangleNode> {
 public:
  void AddTriangle(int32_t a, int32_t b, int32_t c) { Append({a, b, c}); }
  void RemoveLastTriangle() { RemoveLast(); }
  void ClearTriangles() { Clear(); }
  TriangleNode GetTriangle(int32_t position) const { return (*this)[position]; }
};

}  // namespace outline
