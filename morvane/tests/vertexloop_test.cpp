#include "vertexloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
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

// Waits until `flag` is set, or at most until `until`.
void WaitFor(const std::atomic<bool>& flag,
             std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max()) {
  while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::yield();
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

TEST(ForEachVertexRange, AThrowingBlockReachesTheCallerOnceEveryBlockHasEnded) {
  if (detail::HelperThreadCount() == 0) GTEST_SKIP() << "a single core: no other thread runs blocks";
  // Each case holds one block open on one side while a block throws on the
  // other: the caller's block waits for a helper's throw, or a helper's block
  // stays in its body until the caller has caught the exception (for at most
  // half a second, since it is meant to end first).
  struct Case {
    const char* thrower;
    bool callerThrows;
  };
  for (const Case& c : {Case{"caller", true}, Case{"helper", false}}) {
    constexpr int32_t kCount = 200000;
    std::atomic<int> begun{0}, ended{0};
    std::atomic<bool> helperBegan{false}, helperThrew{false}, caught{false};
    std::string message;
    int endedWhenCaught = -1;
    EndsInTime([&] {
      const std::thread::id caller = std::this_thread::get_id();
      try {
        ForEachVertexRange(kCount, [&, caller](int32_t, int32_t) {
          ++begun;
          if (std::this_thread::get_id() == caller) {
            if (c.callerThrows) {
              WaitFor(helperBegan);
              ++ended;
              throw std::runtime_error("caller");
            }
            WaitFor(helperThrew);
          } else {
            helperBegan = true;
            if (!c.callerThrows) {
              helperThrew = true;
              ++ended;
              throw std::runtime_error("helper");
            }
            WaitFor(caught, std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
          }
          ++ended;
        });
      } catch (const std::runtime_error& e) {
        message = e.what();
        endedWhenCaught = ended;
      }
      caught = true;
      // The next loop runs as usual.
      EXPECT_TRUE(EachOnce(Visits(kCount))) << c.thrower;
    });
    EXPECT_EQ(message, c.thrower);
    EXPECT_EQ(endedWhenCaught, begun) << c.thrower;
  }
}

TEST(ForEachVertexRange, LoopNumbersWrapAround) {
  // Loops 2^32 - 2, 2^32 - 1, 0 and 1.
  detail::SetNextLoopNumber(0xFFFFFFFEu);
  EndsInTime([] {
    for (int loop = 0; loop < 4; ++loop) EXPECT_TRUE(EachOnce(Visits(40000))) << loop;
  });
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
