#include "platform/queuedcalls.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QtTest/QTest>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Calls posted from another thread run on this one, in their order; those
// still queued when the object goes are dropped, and what they hold is
// released.
TEST(QueuedCalls, RunOnTheOwnersThreadInOrderOrAreDropped) {
  platform::QueuedCalls calls;
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      calls.Post([&ran, i] {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        ran.push_back(i);
      });
  });
  worker.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 100; }));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);

  auto held = std::make_shared<int>(1);
  auto dropped = std::make_unique<platform::QueuedCalls>();
  dropped->Post([held] { ADD_FAILURE() << "a call of an object that went"; });
  dropped.reset();
  EXPECT_EQ(held.use_count(), 1);
  QTest::qWait(10);
}

}  // namespace
