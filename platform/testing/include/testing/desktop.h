#pragma once
// What the windows look like on a desktop, for tests that run on the
// offscreen platform and on a real X server (xcb): the titles the window
// system shows, the layout of the controls and the fit of their texts,
// where a box opens, and input that reaches a window the same way on both.

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

#include <string>
#include <vector>

namespace platform::test {

// True on Qt's offscreen platform, false on a window system.
bool OnOffscreenPlatform();

// The title of a window as the window system shows it: on X the window's
// name property (_NET_WM_NAME) as the server holds it, elsewhere the title of
// the platform window. Empty for a window that is not shown.
std::string ShownTitle(const QWidget& window);

// The titles of every top-level window on the X server, of any program, as
// ShownTitle reads them; empty on other platforms.
std::vector<std::string> XServerWindowTitles();

// Asks the window system to make the shown window the active one and waits
// until it is (QApplication::setActiveWindow does not reach an X server).
[[nodiscard]] bool Activate(QWidget& window);

// Moves the pointer over `widget` to `pos` (widget coordinates), delivered
// through the window at once, on every platform; buttons that a test holds
// down stay held.
void MoveMouse(QWidget& widget, QPoint pos);

// The faults of a window's layout, one line each; empty when there is none:
// - a control that leaves its parent, lies on a group box's frame line or
//   caption, or overlaps another control of its parent;
// - a text that does not fit its control by the control's font metrics:
//   labels, buttons, radio buttons, check boxes, group box captions, list
//   rows, and tabs that do not fit side by side.
// Controls hidden on purpose (hide()) are left out; so are the inner parts of
// compound widgets (scroll areas, status and menu bars).
std::vector<std::string> LayoutFaults(const QWidget& window);

// True when `box` is owned by `owner`'s window and its centre lies on it.
bool LiesOver(const QWidget& box, const QWidget& owner);

}  // namespace platform::test

// For a test that holds only on the offscreen platform: skipped on a window
// system, with the reason.
#define SKIP_UNLESS_OFFSCREEN(reason)            \
  if (!::platform::test::OnOffscreenPlatform()) \
  GTEST_SKIP() << "needs the offscreen platform: " << reason

// For a test that needs a real X server (scripts/xtests runs it there):
// skipped elsewhere, with the reason.
#define SKIP_UNLESS_X_SERVER(reason)                                    \
  if (::QGuiApplication::platformName() != QLatin1String("xcb"))        \
  GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb): " << reason
