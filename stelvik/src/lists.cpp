#include "stelvik/lists.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/dialogs.h"
#include "platform/language.h"

namespace stelvik {

void RidgeList::AddRidge(int32_t x, int32_t y, int32_t dist) {
  // Before the first node whose dist is not larger: the list stays sorted
  // largest first, and a new node goes in front of its equals.
  auto at = std::partition_point(nodes_.begin(), nodes_.end(),
                                 [dist](const RidgeNode& node) { return node.dist > dist; });
  nodes_.insert(at, RidgeNode{x, y, dist});
}

void RidgeList::AddRidges(std::span<const RidgeNode> inAdditionOrder) {
  // Later nodes come first among equals: reverse, then sort stably.
  std::vector<RidgeNode> batch(inAdditionOrder.rbegin(), inAdditionOrder.rend());
  auto largerFirst = [](const RidgeNode& p, const RidgeNode& q) { return p.dist > q.dist; };
  std::stable_sort(batch.begin(), batch.end(), largerFirst);
  std::vector<RidgeNode> merged;
  merged.reserve(batch.size() + nodes_.size());
  // std::merge puts the first range's elements before their equals in the
  // second: the new nodes before the ones already there.
  std::merge(batch.begin(), batch.end(), nodes_.begin(), nodes_.end(), std::back_inserter(merged),
             largerFirst);
  nodes_.swap(merged);
}

void ClearAllLists(OutlineDocument& doc) {
  doc.dots.ClearDots();
  doc.ridges.ClearRidges();
  doc.vertices.ClearVertices();
  doc.edges.ClearEdges();
  doc.triangles.ClearTriangles();
}

bool DeleteDotAt(DotList& dots, int32_t position, int16_t languageId) {
  if (dots.DeleteDotAt(position)) return true;
  const bool japanese = languageId == platform::kLangJapanese;
  platform::MessageBeep(platform::MsgIcon::Asterisk);
  platform::MessageBox(japanese ? "これ以上、頂点を削除できません。" : "You cannot delete dot more.",
                       japanese ? "エラー" : "Error", platform::MsgButtons::Ok,
                       platform::MsgIcon::Exclamation);
  return false;
}

}  // namespace stelvik
