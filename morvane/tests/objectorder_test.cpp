#include "morvane/objectorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace morvane {
namespace {

using shared::ObjectName;

ObjectName Name(const std::string& text) {
  ObjectName name{};
  std::copy_n(text.begin(), std::min<size_t>(text.size(), name.size()), name.begin());
  return name;
}

std::vector<std::string> Texts(const std::vector<ObjectName>& names) {
  std::vector<std::string> texts;
  for (const ObjectName& name : names) texts.emplace_back(name.data(), strnlen(name.data(), name.size()));
  return texts;
}

TEST(ObjectOrder, NumberOrderIsTheIdentity) {
  std::vector<int32_t> order{7, 7};
  NumberOrder(order, 4);
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3}));
  NumberOrder(order, 0);
  EXPECT_TRUE(order.empty());
}

TEST(ObjectOrder, NamesCompareByUnsignedBytesShorterPrefixFirst) {
  struct Case {
    std::string a, b;
    bool after;
  };
  for (const Case& c : {Case{"b", "a", true}, Case{"a", "B", true}, Case{"B", "a", false},
                        Case{"ab", "a", true}, Case{"a", "ab", false}, Case{"a", "a", false},
                        Case{"\x82\xa0", "z", true},  // a double-byte name after every ASCII one
                        Case{"", "a", false}, Case{"0123456789abcdef", "0123456789abcdee", true}}) {
    EXPECT_EQ(NameSortsAfter(Name(c.a), Name(c.b)), c.after) << c.a << " " << c.b;
  }
}

// The three objects b, a, B with b current: B, a, b, the order list 2, 1, 0
// and b's entry at the end.
TEST(ObjectOrder, SortsByNameAndFollowsTheCurrentObject) {
  const std::vector<ObjectName> names{Name("b"), Name("a"), Name("B")};
  std::vector<int32_t> order{0, 1, 2};
  int32_t position = 0;
  EXPECT_EQ(Texts(SortByName(names, order, position)), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(position, 2);

  // Equal names keep their number order; the position follows its own entry.
  const std::vector<ObjectName> twins{Name("x"), Name("m"), Name("x"), Name("m")};
  NumberOrder(order, 4);
  position = 2;
  EXPECT_EQ(Texts(SortByName(twins, order, position)), (std::vector<std::string>{"m", "m", "x", "x"}));
  EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 0, 2}));
  EXPECT_EQ(position, 3);
}

// The list the dialog shows is the one repeated passes of neighbour swaps
// give, each swap only where the first name is strictly greater, with the
// position moved along by every swap it takes part in.
TEST(ObjectOrder, MatchesRepeatedNeighbourSwaps) {
  std::mt19937 random(5);
  const std::string alphabet = "aAbB\x82\xff";
  for (int round = 0; round < 200; ++round) {
    std::vector<ObjectName> names(random() % 12);
    for (ObjectName& name : names) {
      std::string text(random() % 4, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      name = Name(text);
    }
    std::vector<int32_t> order;
    NumberOrder(order, static_cast<int32_t>(names.size()));
    int32_t position = names.empty() ? 0 : static_cast<int32_t>(random() % names.size());

    std::vector<ObjectName> swapped = names;
    std::vector<int32_t> swappedOrder = order;
    int32_t swappedPosition = position;
    for (bool swaps = true; swaps;) {
      swaps = false;
      for (size_t j = 0; j + 1 < swapped.size(); ++j) {
        if (!NameSortsAfter(swapped[j], swapped[j + 1])) continue;
        std::swap(swapped[j], swapped[j + 1]);
        std::swap(swappedOrder[j], swappedOrder[j + 1]);
        if (swappedPosition == int32_t(j)) swappedPosition = int32_t(j + 1);
        else if (swappedPosition == int32_t(j + 1)) swappedPosition = int32_t(j);
        swaps = true;
      }
    }

    EXPECT_EQ(SortByName(names, order, position), swapped);
    EXPECT_EQ(order, swappedOrder);
    EXPECT_EQ(position, swappedPosition);
  }
}

}  // namespace
}  // namespace morvane
