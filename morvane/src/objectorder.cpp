#include "morvane/objectorder.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <string_view>

#include "morvane/handoff.h"

namespace morvane {

bool NameSortsAfter(const shared::ObjectName& a, const shared::ObjectName& b) {
  const std::string_view left = ObjectNameText(a), right = ObjectNameText(b);
  return std::lexicographical_compare(
      right.begin(), right.end(), left.begin(), left.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

void NumberOrder(std::vector<int32_t>& order, int32_t count) {
  order.assign(static_cast<size_t>(std::max(count, 0)), 0);
  std::iota(order.begin(), order.end(), 0);
}

// Repeated passes of neighbour swaps, each only where the first name is
// strictly greater, end in the one stable order of the names; a stable sort
// of the positions gives it in n log n steps, and the entry that started at
// `position` is found where that position ended.
std::vector<shared::ObjectName> SortByName(const std::vector<shared::ObjectName>& names,
                                           std::vector<int32_t>& order, int32_t& position) {
  assert(order.size() == names.size());
  std::vector<int32_t> moved(names.size());
  std::iota(moved.begin(), moved.end(), 0);
  std::stable_sort(moved.begin(), moved.end(),
                   [&names](int32_t a, int32_t b) { return NameSortsAfter(names[b], names[a]); });

  std::vector<shared::ObjectName> sorted(names.size());
  std::vector<int32_t> reordered(order.size());
  int32_t followed = position;
  for (size_t p = 0; p < moved.size(); ++p) {
    sorted[p] = names[moved[p]];
    reordered[p] = order[moved[p]];
    if (moved[p] == position) followed = static_cast<int32_t>(p);
  }
  order = std::move(reordered);
  position = followed;
  return sorted;
}

}  // namespace morvane
