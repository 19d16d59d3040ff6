#include "platform/modaltimer.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/dialogs.h"
#include "testing/modal.h"

namespace {

using platform::DeferWhileModal;
using platform::MsgResult;
using platform::test::ModalScript;

// A 1 ms timer whose handler must wait for any box: it counts every tick
// and every tick that did its work, and stops after its work as a one-shot
// does.
class WaitingTimer {
 public:
  WaitingTimer() {
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      ++ticks;
      if (DeferWhileModal(timer)) return;
      ++runs;
      timer.stop();
    });
  }
  QTimer timer;
  int ticks = 0;
  int runs = 0;
};

TEST(DeferWhileModal, WithoutABoxTheTimerWorksAtOnce) {
  WaitingTimer t;
  t.timer.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return t.runs == 1; }));
  EXPECT_EQ(t.ticks, 1);
}

TEST(DeferWhileModal, ATimerWaitsForTheBoxAsleepAndWorksOnceItCloses) {
  WaitingTimer t;
  ModalScript user({ModalScript::Press(MsgResult::Ok, [&] {
    t.timer.start();
    QTest::qWait(100);  // a hundred periods of the timer
    EXPECT_EQ(t.ticks, 1);  // put off once, then no more wake-ups
    EXPECT_EQ(t.runs, 0);
    EXPECT_FALSE(t.timer.isActive());
  })});
  platform::MessageBox("box", "caption", platform::MsgButtons::Ok, platform::MsgIcon::None);
  EXPECT_TRUE(user.Done());
  EXPECT_TRUE(t.timer.isActive());  // armed again as the box closed
  ASSERT_TRUE(QTest::qWaitFor([&] { return t.runs == 1; }));
  EXPECT_EQ(t.ticks, 2);
}

TEST(DeferWhileModal, ABoxThatGoesAwayWithoutClosingReleasesItsTimers) {
  WaitingTimer first, second;
  auto* dialog = new QDialog;
  QTimer::singleShot(0, dialog, [&] {
    first.timer.start();
    second.timer.start();
    // Each ticks once, however loaded the machine, and then sleeps.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.ticks + second.ticks >= 2; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(first.ticks + second.ticks, 2);
    dialog->deleteLater();  // destroyed while it shows: its event loop ends
  });
  dialog->exec();
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.runs == 1 && second.runs == 1; }));
}

}  // namespace
