#pragma once
// The outline extruder's window on the offscreen platform or an X server,
// driven as a user
// drives it: real mouse clicks and moves on the image, the popup and main
// menus clicked, the message boxes and dialogs answered, the worker awaited
// through the event loop.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cursor.h"
#include "platform/file.h"
#include "platform/imagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/modelreader.h"
#include "stelvik/solid.h"
#include "testing/desktop.h"
#include "testing/modal.h"
#include "testing/scroll.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"
#include "window/mainform.h"
#include "window/progressbox.h"

namespace stelvik::window_test {

using platform::MsgResult;

using platform::test::ModalScript;
using platform::test::Shown;

inline const Shown kCrossing{"Error", "This line cross others.", platform::MsgIcon::Exclamation};
inline const Shown kTooNear{"Error", "This dot is too near others", platform::MsgIcon::Exclamation};
inline const Shown kCannotDelete{"Error", "You cannot delete dot more.", platform::MsgIcon::Exclamation};

inline std::vector<Point> PointsOf(const DotList& dots) {
  return std::vector<Point>(dots.Nodes().begin(), dots.Nodes().end());
}

// A rectangle, clockwise on the screen.
inline const std::vector<Point> kRectangle = {{100, 80}, {250, 80}, {250, 200}, {100, 200}};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override { form.reset(); }

  Document& doc() { return form->Doc(); }
  platform::ImageControl& image() { return form->CurrentImage(); }
  std::vector<Point> Points() { return PointsOf(doc().outline.dots); }
  uint8_t State() { return doc().EditorState; }

  void Click(Point p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&image(), button, {}, QPoint(p.x, p.y));
  }
  void Move(Point p) { platform::test::MoveMouse(image(), QPoint(p.x, p.y)); }
  void Enter(const std::vector<Point>& points) {
    for (const Point& p : points) Click(p);
  }

  // Opens the popup menu with a right click at `at` and clicks `item`.
  void Popup(QAction* item, Point at = {10, 320}) {
    Click(at, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->PopupMenu->isVisible(); }, 2000));
    QTest::mouseClick(form->PopupMenu, Qt::LeftButton, {},
                      form->PopupMenu->actionGeometry(item).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->PopupMenu->isVisible(); }, 2000));
  }

  // Opens the menu from the menu bar and clicks the item.
  void MenuItem(QMenu* menu, QAction* item) { platform::test::ClickMenuItem(*form, *menu, *item); }

  void Close(const std::vector<Point>& points) {
    Enter(points);
    Popup(form->FinishItem);
    ASSERT_EQ(State(), kClosed);
  }

  void WaitForBuildEnd() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Building(); }, 20000));
  }

  // Holds each build on the worker until Cancel (or closing) sets the flag.
  void HoldBuildsUntilCancelled() {
    std::atomic<bool>& cancelRequested = doc().CancelRequested;
    form->SetBeforeBuild([&cancelRequested] {
      while (!cancelRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }

  std::unique_ptr<TMainForm> form;
};

// With a settings store and a temp folder, for the builds that hand over.
class Build : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    store.WriteModelerKey(dir.Folder());
  }
  ScratchSettingsStore store;
  TempDir dir;
};

// A bitmap file of the given size: dark blue with one lighter pixel.
inline std::string WriteBmp(const TempDir& dir, const std::string& name, int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 128));
  picture.setPixel(10, 10, qRgb(200, 100, 50));
  const std::string path = dir / name;
  EXPECT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
  return path;
}

}  // namespace stelvik::window_test
