/*
 * Checks a tab control that asks before a user changes the page and tells after, through Changing
 * and Change. Changes made by code, and pages added or removed, send neither signal. The fixture
 * adds three pages and records each signal with the index active when it is raised. Through
 * allowChange, a test can refuse a change.
 */
#include "platform/pagecontrol.h"

#include <gtest/gtest.h>

#include <QTabBar>
#include <QtTest/QTest>

#include <string>
#include <vector>

namespace {

using platform::PageControl;

// Three pages and every event, with the page active when it is raised.
class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (QWidget* page : pages) pages_.addTab(page, QString("page %1").arg(pages_.count()));
    // allow is passed by reference, and the handler's answer decides whether the switch goes
    // ahead; it is recorded while the old page is still active.
    QObject::connect(&pages_, &PageControl::Changing, [this](bool& allow) {
      events.push_back("changing from " + std::to_string(pages_.ActivePageIndex()));
      allow = allowChange;
    });
    QObject::connect(&pages_, &PageControl::Change, [this] {
      events.push_back("change to " + std::to_string(pages_.ActivePageIndex()));
    });
    pages_.resize(300, 200);
    pages_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages_));
  }
  void ClickTab(int index) {
    QTabBar* bar = pages_.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  }

  QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
  PageControl pages_;
  std::vector<std::string> events;
  bool allowChange = true;
};

using Events = std::vector<std::string>;

TEST_F(PageControlTest, UserChangesAskWhileTheOldPageIsActiveThenTell) {
  EXPECT_EQ(pages_.ActivePage(), pages[0]);
  ClickTab(2);
  EXPECT_EQ(pages_.ActivePage(), pages[2]);
  EXPECT_EQ(pages_.currentWidget(), pages[2]);
  ClickTab(2);  // the active page: nothing
  // Ctrl+Tab wraps past the last page and asks and tells like a click.
  QTest::keyClick(&pages_, Qt::Key_Tab, Qt::ControlModifier);  // on to the next, page 0
  // The click on the already active tab sent nothing, so only two changes were asked and told.
  EXPECT_EQ(events, (Events{"changing from 0", "change to 2", "changing from 2", "change to 0"}));
}

TEST_F(PageControlTest, ARefusedChangeKeepsTheOldPage) {
  allowChange = false;
  ClickTab(1);
  // A refused change sends no Change, and the tab bar, not only the active page, stays on the old
  // tab.
  EXPECT_EQ(events, Events{"changing from 0"});
  EXPECT_EQ(pages_.ActivePage(), pages[0]);
  EXPECT_EQ(pages_.tabBar()->currentIndex(), 0);
  EXPECT_TRUE(pages[0]->isVisible());
  EXPECT_FALSE(pages[1]->isVisible());
}

TEST_F(PageControlTest, CodeSetsThePageSilentlyAndPagesComeAndGoSilently) {
  pages_.SetActivePage(pages[1]);
  EXPECT_EQ(pages_.ActivePageIndex(), 1);
  pages_.SetActivePageIndex(2);
  pages_.SetActivePageIndex(7);  // no such page: nothing
  EXPECT_EQ(pages_.ActivePage(), pages[2]);
  // Inserting before the active page shifts its index from 2 to 3, but the same page stays active.
  pages_.insertTab(0, new QWidget, "first");  // the active page moves along
  EXPECT_EQ(pages_.ActivePage(), pages[2]);
  pages_.removeTab(pages_.indexOf(pages[2]));
  EXPECT_EQ(events, Events{});
  ClickTab(0);
  // A click still asks and tells, so the silent changes left the signals working.
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
