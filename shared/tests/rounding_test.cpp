/*
 * Checks RoundHalfAway, which turns a float into the nearest int32 with halves going away from
 * zero, clamps values beyond int32 to its limits and gives 0 for NaN.
 */
#include "shared/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using shared::RoundHalfAway;

TEST(RoundHalfAway, RoundsToNearestWithHalvesAwayFromZero) {
  struct Case {
    float x;
    int32_t expected;
  };
  // 0.49999997f is the float just below 0.5; adding 0.5 and truncating would round the float sum
  // up to 1.0, and here it must give 0.
  const Case cases[] = {
      {2.5f, 3},        {-2.5f, -3},      {0.5f, 1},         {-0.5f, -1},
      {2.4999f, 2},     {-2.4999f, -2},   {0.0f, 0},         {-0.0f, 0},
      {7.0f, 7},        {-7.0f, -7},      {0.49999997f, 0},  {-0.49999997f, 0},
      {1.5f, 2},        {0.32f, 0},       {16.0f, 16},       {3.75f, 4},
      // Above 2^22 only halves are left; from 2^23 on no fraction at all.
      {4194303.5f, 4194304},              {-4194303.5f, -4194304},
      {8388607.5f, 8388608},              {16777216.0f, 16777216},
      {2147483520.0f, 2147483520},        {-2147483648.0f, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

TEST(RoundHalfAway, ValuesWithoutAnInt32GiveTheNearestOneAndNaNGivesZero) {
  // 2147483648.0f is 2^31, one past the int32 maximum, so it clamps.
  EXPECT_EQ(RoundHalfAway(2147483648.0f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundHalfAway(-1e30f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundHalfAway(std::numeric_limits<float>::infinity()),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundHalfAway(std::nanf("")), 0);
}

}  // namespace
