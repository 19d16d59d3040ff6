/*
 * Tests the ScrollBar widget by driving it with the testing helpers (arrow and trough clicks,
 * keys, thumb drags, wheel notches) and comparing a text log of what it raised. The fixture's
 * Scroll and Change lambdas append entries to `events`, and an optional `handler` may rewrite the
 * offered position while Scroll runs. Take drains the log, so each check sees only what followed
 * the previous one. SetUp shows the bar and waits for exposure before any simulated input.
 */
#include "platform/scrollbar.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

#include "testing/scroll.h"

namespace {

using namespace platform;
using platform::test::Toward;

// SetUp indexes these names with the ScrollCode value, so their order has to follow the enum's
// order.
const char* const kCodeNames[] = {"LineUp", "LineDown", "PageUp", "PageDown", "Position",
                                  "Track",  "Top",      "Bottom", "EndScroll"};

// A horizontal bar 0..10 at 5 on the screen, and every event it raises:
// "Code pos/Position" for Scroll (the position offered, and the bar's
// position while the handler runs) and "change Position" for Change.
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The arguments are position, minimum and maximum, as the SetParams calls in the last-but-one
    // test show.
    bar.SetParams(5, 0, 10);
    bar.resize(220, 18);
    QObject::connect(&bar, &ScrollBar::Scroll, [this](ScrollCode code, int& pos) {
      // The offered `pos` is logged before the bar's Position(), so "LineDown 6/5" means 6 was
      // offered while the bar still stood at 5.
      events.push_back(std::string(kCodeNames[code]) + " " + std::to_string(pos) + "/" +
                       std::to_string(bar.Position()));
      // The handler runs after the entry is written, so the log keeps the offered value and not
      // the handler's rewrite.
      if (handler) handler(code, pos);
    });
    QObject::connect(&bar, &ScrollBar::Change,
                     [this] { events.push_back("change " + std::to_string(bar.Position())); });
    bar.show();
    // An assertion failure here stops the test before any input helper runs on a window that is
    // not yet shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  }
  // Returns the log collected so far and leaves it empty.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  ScrollBar bar;
  std::vector<std::string> events;
  std::function<void(ScrollCode, int&)> handler;
};

using Events = std::vector<std::string>;

TEST_F(ScrollBarTest, DefaultsAreOneStepChangesAndATabStop) {
  ScrollBar fresh;
  EXPECT_EQ(fresh.Min(), 0);
  EXPECT_EQ(fresh.Max(), 100);
  EXPECT_EQ(fresh.Position(), 0);
  EXPECT_EQ(fresh.SmallChange(), 1);
  EXPECT_EQ(fresh.LargeChange(), 1);
  EXPECT_EQ(fresh.focusPolicy(), Qt::StrongFocus);
  fresh.SetTabStop(false);
  EXPECT_EQ(fresh.focusPolicy(), Qt::NoFocus);
}

TEST_F(ScrollBarTest, ArrowClicksScrollALineAndEndOncePerClick) {
  test::ClickArrow(bar, Toward::Max, 2);
  test::ClickArrow(bar, Toward::Min);
  EXPECT_EQ(Take(), (Events{"LineDown 6/5", "change 6", "EndScroll 6/6",  //
                            "LineDown 7/6", "change 7", "EndScroll 7/7",  //
                            "LineUp 6/7", "change 6", "EndScroll 6/6"}));
  // At the end of the range the arrow still scrolls, without a change.
  bar.SetPosition(10);
  // Discards the "change 10" that SetPosition raised, so only the click's events are compared.
  Take();
  test::ClickArrow(bar, Toward::Max);
  // At the maximum, LineDown still offers 10 and ends the scroll, but no Change follows because
  // the position stays put.
  EXPECT_EQ(Take(), (Events{"LineDown 10/10", "EndScroll 10/10"}));
}

TEST_F(ScrollBarTest, TroughClicksScrollAPage) {
  bar.SetLargeChange(3);
  // With LargeChange 3, PageUp from 5 offers 2, and PageDown from 2 then offers 5.
  ASSERT_TRUE(test::ClickTrough(bar, Toward::Min));
  ASSERT_TRUE(test::ClickTrough(bar, Toward::Max));
  EXPECT_EQ(Take(), (Events{"PageUp 2/5", "change 2", "EndScroll 2/2",  //
                            "PageDown 5/2", "change 5", "EndScroll 5/5"}));
  bar.SetPosition(0);
  // With the bar at its minimum, a trough click toward Min is expected to report false.
  EXPECT_FALSE(test::ClickTrough(bar, Toward::Min));
}

TEST_F(ScrollBarTest, HeldKeysRepeatTheirCodeAndEndOnceWhenLetGo) {
  bar.SetLargeChange(4);
  // The count of 2 gives three LineDown steps (5 to 8), but only a single EndScroll once the key
  // is let go.
  test::PressKey(bar, Qt::Key_Right, 2);
  EXPECT_EQ(Take(), (Events{"LineDown 6/5", "change 6", "LineDown 7/6", "change 7",
                            "LineDown 8/7", "change 8", "EndScroll 8/8"}));
  test::PressKey(bar, Qt::Key_Left);
  test::PressKey(bar, Qt::Key_PageUp);
  test::PressKey(bar, Qt::Key_PageDown);
  test::PressKey(bar, Qt::Key_End);
  test::PressKey(bar, Qt::Key_Home);
  // With LargeChange 4: Left 8 to 7, PageUp 7 to 3, PageDown 3 to 7, End to the maximum 10, Home
  // to the minimum 0.
  EXPECT_EQ(Take(), (Events{"LineUp 7/8", "change 7", "EndScroll 7/7",      //
                            "PageUp 3/7", "change 3", "EndScroll 3/3",      //
                            "PageDown 7/3", "change 7", "EndScroll 7/7",    //
                            "Bottom 10/7", "change 10", "EndScroll 10/10",  //
                            "Top 0/10", "change 0", "EndScroll 0/0"}));
  // A key the bar does not scroll by ends nothing.
  test::PressKey(bar, Qt::Key_A);
  EXPECT_EQ(Take(), Events{});
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenGivesItsPositionAndTheEnd) {
  test::DragThumb(bar, 8, 3);
  const Events events = Take();
  ASSERT_GE(events.size(), 4u);
  // Track events while dragging, each with its change, then let go.
  for (size_t i = 0; i + 2 < events.size(); ++i) {
    const std::string& e = events[i];
    EXPECT_TRUE(e.rfind("Track ", 0) == 0 || e.rfind("change ", 0) == 0) << e;
  }
  EXPECT_EQ(events[events.size() - 2], "Position 8/8");
  EXPECT_EQ(events.back(), "EndScroll 8/8");
  EXPECT_EQ(bar.Position(), 8);
}

TEST_F(ScrollBarTest, TheHandlerDecidesThePositionTheBarTakes) {
  handler = [](ScrollCode code, int& pos) {
    if (code == scLineDown) pos = 9;
    if (code == scPageUp) pos = -40;   // kept within the range
    if (code == scEndScroll) pos = 3;  // the end of scroll may move it too
  };
  test::PressKey(bar, Qt::Key_Right);
  // The handler turns the offered 6 into 9. On EndScroll it writes 3 after the entry is logged,
  // which adds a last "change 3".
  EXPECT_EQ(Take(), (Events{"LineDown 6/5", "change 9", "EndScroll 9/9", "change 3"}));
  test::PressKey(bar, Qt::Key_PageUp);
  // LargeChange is still 1, so PageUp from 3 offers 2. The handler's -40 is clamped to 0, and
  // EndScroll again moves the bar to 3.
  EXPECT_EQ(Take(), (Events{"PageUp 2/3", "change 0", "EndScroll 0/0", "change 3"}));
  test::DragThumb(bar, 7, 1);
  // The drag's closing EndScroll goes through the same handler, so the bar ends at 3 and not at 7.
  EXPECT_EQ(bar.Position(), 3);
}

TEST_F(ScrollBarTest, CodeRaisesChangeOnlyWhenThePositionMovesAndNeverScroll) {
  bar.SetPosition(7);
  bar.SetPosition(7);
  bar.SetPosition(99);  // kept within the range
  bar.SetMin(20);       // the position follows the range
  bar.SetMax(30);
  bar.SetPositionSilently(25);
  bar.SetParams(22, 21, 40);
  bar.SetParams(22, 0, 40);  // nothing moves
  // The second SetPosition(7) repeats the position and raises nothing. 99 is clamped to 10, and
  // SetMin(20) pulls the position up to 20. SetMax(30) leaves it there, SetPositionSilently(25)
  // raises nothing, and SetParams moves it to 22.
  EXPECT_EQ(Take(), (Events{"change 7", "change 10", "change 20", "change 22"}));
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 40);
}

TEST_F(ScrollBarTest, EachWheelNotchIsAWholeScroll) {
  test::TurnWheel(bar, Toward::Min);
  test::TurnWheel(bar, Toward::Max);
  test::TurnWheel(bar, Toward::Max);
  // Each notch gives one line step with its change and its own EndScroll.
  EXPECT_EQ(Take(), (Events{"LineUp 4/5", "change 4", "EndScroll 4/4",  //
                            "LineDown 5/4", "change 5", "EndScroll 5/5",  //
                            "LineDown 6/5", "change 6", "EndScroll 6/6"}));
}

}  // namespace
