/*
 * Checks the screen cursor. Setting a shape records it and shows it as Qt's application-wide
 * override cursor, and setting crDefault removes the override. A ScreenCursorScope puts back the
 * shape that was set before it, and a ScreenCursorHidden keeps every override off while shapes are
 * still recorded. Each test ends on crDefault so the next one starts with nothing overridden.
 */
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <optional>

namespace {

using namespace platform;

// The override cursor shown over every window, or none.
std::optional<Qt::CursorShape> Shown() {
  const QCursor* cursor = QApplication::overrideCursor();
  // With no override cursor pushed, the result is none, and that is how crDefault is expected to
  // appear.
  if (!cursor) return std::nullopt;
  return cursor->shape();
}

TEST(ScreenCursor, OverridesEveryWindowUntilSetBackToDefault) {
  EXPECT_EQ(ScreenCursor(), crDefault);
  EXPECT_EQ(Shown(), std::nullopt);
  SetScreenCursor(crAppStart);
  EXPECT_EQ(ScreenCursor(), crAppStart);
  EXPECT_EQ(Shown(), Qt::BusyCursor);
  SetScreenCursor(crAppStart);  // setting it again stacks nothing
  // crAppStart was set twice, yet one later set is enough to show the cross.
  SetScreenCursor(crCross);
  EXPECT_EQ(Shown(), Qt::CrossCursor);
  SetScreenCursor(crDefault);
  EXPECT_EQ(ScreenCursor(), crDefault);
  EXPECT_EQ(Shown(), std::nullopt);
}

TEST(ScreenCursor, ScopeRestoresWhatWasSetBefore) {
  SetScreenCursor(crCross);
  {
    ScreenCursorScope busy(crAppStart);
    EXPECT_EQ(Shown(), Qt::BusyCursor);
    {
      ScreenCursorScope idle(crDefault);
      EXPECT_EQ(Shown(), std::nullopt);
    }
    EXPECT_EQ(ScreenCursor(), crAppStart);
  }
  EXPECT_EQ(ScreenCursor(), crCross);
  EXPECT_EQ(Shown(), Qt::CrossCursor);
  SetScreenCursor(crDefault);
}

TEST(ScreenCursor, HiddenWhileABoxShowsButStillReportedAndChangeable) {
  SetScreenCursor(crAppStart);
  {
    ScreenCursorHidden box;
    EXPECT_EQ(Shown(), std::nullopt);
    EXPECT_EQ(ScreenCursor(), crAppStart);
    SetScreenCursor(crDefault);  // a timer ends the busy state meanwhile
    SetScreenCursor(crCross);
    EXPECT_EQ(Shown(), std::nullopt);
  }
  // On leaving the hidden scope, the last shape set inside it comes back, not the shape from
  // before the scope.
  EXPECT_EQ(Shown(), Qt::CrossCursor);
  SetScreenCursor(crDefault);
  EXPECT_EQ(Shown(), std::nullopt);
}

}  // namespace
