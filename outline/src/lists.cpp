/*
 * Positional edits of a DotList: insert at any index up to Count(), delete one point at a valid
 * index.
 */
#include "outline/lists.h"

#include <iterator>

namespace outline {

void DotList::InsertDot(int32_t position, int32_t x, int32_t y) {
  assert(position >= 0 && position <= Count());
  nodes_.insert(std::next(nodes_.begin(), position), DotNode{x, y});
}

bool DotList::DeleteDotAt(int32_t position) {
  // Refused before the index check, so a list of three or fewer points never shrinks.
  if (Count() <= 3) return false;
  assert(position >= 0 && position < Count());
  nodes_.erase(std::next(nodes_.begin(), position));
  return true;
}

}  // namespace outline
