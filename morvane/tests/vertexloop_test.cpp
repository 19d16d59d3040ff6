#include "vertexloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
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

bool EachOnce(const std::vector<int>& visits) {
  for (int v : visits) {
    if (v != 1) return false;
  }
  return true;
}

// Runs `work` on a thread of its own and gives its exception, if any; a loop
// that hangs fails the test within a minute instead of hanging the suite (the
// process ends then: the stuck thread cannot be joined).
void EndsInTime(std::function<void()> work) {
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> end = ended->get_future();
  std::thread([work = std::move(work), ended] {
    try {
      work();
      ended->set_value();
    } catch (...) {
      ended->set_exception(std::current_exception());
    }
  }).detach();
  if (end.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    ADD_FAILURE() << "the loop did not end within a minute";
    std::_Exit(1);
  }
  end.get();
}

TEST(ForEachVertexRange, VisitsEveryIndexOnce) {
  // Below, at and above the size that is split over threads, and around
  // block boundaries.
  for (int32_t count : {0, 1, 8191, 32767, 32768, 32769, 5 * 8192, 5 * 8192 + 1, 100003}) {
    const std::vector<int> visits = Visits(count);
    for (int32_t i = 0; i < count; ++i) ASSERT_EQ(visits[static_cast<size_t>(i)], 1) << count << " " << i;
  }
}

TEST(ForEachVertexRange, ABlockMayRunALoopOfItsOwn) {
  // Every block of the outer loop, on the caller and on the other threads,
  // runs a loop large enough to be split over the threads.
  constexpr int32_t kOuter = 200000;
  constexpr int32_t kInner = 50000;
  std::vector<int> outer(kOuter, 0);
  std::atomic<int> innerLoops{0};
  std::atomic<int> innerFaults{0};
  EndsInTime([&] {
    int* visits = outer.data();
    std::atomic<int>* loops = &innerLoops;
    std::atomic<int>* faults = &innerFaults;
    ForEachVertexRange(kOuter, [=](int32_t begin, int32_t end) {
      for (int32_t i = begin; i < end; ++i) ++visits[i];
      if (!EachOnce(Visits(kInner))) ++*faults;
      ++*loops;
    });
  });
  EXPECT_TRUE(EachOnce(outer));
  EXPECT_GT(innerLoops, 1);
  EXPECT_EQ(innerFaults, 0);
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
