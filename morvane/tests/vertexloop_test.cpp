#include "vertexloop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace morvane {
namespace {

// Counts how often each index was visited, and refuses ranges out of order.
std::vector<int> Visits(int32_t count) {
  std::vector<int> visits(static_cast<size_t>(count), 0);
  int* data = visits.data();
  bool ordered = true;
  bool* orderedFlag = &ordered;
  ForEachVertexRange(count, [=](int32_t begin, int32_t end) {
    if (begin < 0 || begin > end || end > count) *orderedFlag = false;
    for (int32_t i = begin; i < end; ++i) ++data[i];
  });
  EXPECT_TRUE(ordered) << count;
  return visits;
}

TEST(ForEachVertexRange, VisitsEveryIndexOnce) {
  // Below, at and above the size that is split over threads, and around
  // block boundaries.
  for (int32_t count : {0, 1, 8191, 32767, 32768, 32769, 5 * 8192, 5 * 8192 + 1, 100003}) {
    const std::vector<int> visits = Visits(count);
    for (int32_t i = 0; i < count; ++i) ASSERT_EQ(visits[static_cast<size_t>(i)], 1) << count << " " << i;
  }
}

TEST(ForEachVertexRange, LoopsFromSeveralThreadsKeepTheirOwnBodies) {
  // Each caller's loops run one after another on the shared threads; a thread
  // that wakes late must not run a block of the next loop with the last
  // loop's body.
  constexpr int32_t kCount = 70001;
  auto caller = [](int32_t seed, bool* ok) {
    std::vector<int64_t> values(kCount);
    for (int round = 0; round < 20 && *ok; ++round) {
      int64_t* data = values.data();
      const int64_t factor = seed * 100 + round;
      ForEachVertexRange(kCount, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) data[i] = factor * i;
      });
      for (int32_t i = 0; i < kCount; ++i) {
        if (values[static_cast<size_t>(i)] != factor * i) *ok = false;
      }
    }
  };
  bool ok[3] = {true, true, true};
  std::thread first(caller, 1, &ok[0]);
  std::thread second(caller, 2, &ok[1]);
  caller(3, &ok[2]);
  first.join();
  second.join();
  EXPECT_TRUE(ok[0] && ok[1] && ok[2]);
}

}  // namespace
}  // namespace morvane
