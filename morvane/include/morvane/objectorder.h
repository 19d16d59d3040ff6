#pragma once
// The order of the object list: the objects of the loaded file listed by
// number, or sorted by name.

#include <cstdint>
#include <vector>

#include "shared/modelstate.h"

namespace morvane {

// True when name a sorts after name b: the names (up to the first NUL, at
// most 16 bytes) compared byte by byte as unsigned values up to the first
// difference; a name that is a prefix of the other sorts first. Upper-case
// letters thus come before lower-case ones, and double-byte names after
// every ASCII name.
bool NameSortsAfter(const shared::ObjectName& a, const shared::ObjectName& b);

// The object order list in number order: entry i := i, for `count` objects.
void NumberOrder(std::vector<int32_t>& order, int32_t count);

// Sorts the names by NameSortsAfter, keeping equal names in their order,
// applies the same moves to `order` (one entry per name) and lets
// `position` follow the entry it named. Returns the sorted names.
std::vector<shared::ObjectName> SortByName(const std::vector<shared::ObjectName>& names,
                                           std::vector<int32_t>& order, int32_t& position);

}  // namespace morvane
