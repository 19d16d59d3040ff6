/*
 * Checks an image widget that shows a drawable canvas at the canvas's own size and reports mouse
 * input as signals carrying a button, a shift state and canvas coordinates. A fixture connects the
 * three mouse signals to one recorder before showing the widget, so each test reads a single
 * ordered list of events. Tests draw on the canvas or drive the mouse through Qt's test functions,
 * then compare the grabbed pixels or the recorded list.
 */
#include "platform/imagecontrol.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "testing/desktop.h"

#include <string>
#include <vector>

namespace {

using namespace platform;

// One mouse signal as recorded; the defaulted equality lets a whole list be compared at once, and
// PrintTo makes a mismatch print readably.
struct Recorded {
  std::string kind;
  MouseButton button;
  ShiftState shift;
  int x, y;
  bool operator==(const Recorded&) const = default;
  friend void PrintTo(const Recorded& e, std::ostream* out) {
    *out << e.kind << " button " << e.button << " shift " << e.shift.toInt() << " at " << e.x
         << "," << e.y;
  }
};

class ImageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&image, &ImageControl::MouseDown,
                     [this](MouseButton b, ShiftState s, int x, int y) {
                       events.push_back({"down", b, s, x, y});
                     });
    // The move signal carries no button, so moves are stored with mbLeft only to keep every field
    // comparable.
    QObject::connect(&image, &ImageControl::MouseMove, [this](ShiftState s, int x, int y) {
      events.push_back({"move", mbLeft, s, x, y});
    });
    QObject::connect(&image, &ImageControl::MouseUp,
                     [this](MouseButton b, ShiftState s, int x, int y) {
                       events.push_back({"up", b, s, x, y});
                     });
    image.show();
    // Input is sent and pixels are grabbed only after the window is exposed on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
  }
  ImageControl image{40, 30};
  std::vector<Recorded> events;
};

TEST_F(ImageControlTest, ShowsItsCanvasPixelForPixelAndTakesItsSize) {
  EXPECT_EQ(image.size(), QSize(40, 30));
  image.Canvas().SetBrushColor(0x0000FF);
  image.Canvas().FillRect(0, 0, 40, 30);
  image.Canvas().SetPixel(39, 29, 0x00FFFF);
  image.Canvas().SetPixel(0, 0, 0x000000);
  image.Refresh();
  const QImage shown = image.grab().toImage();
  EXPECT_EQ(shown.size(), QSize(40, 30));
  // Colors are given with red in the low byte: 0x0000FF shows as qRgb(255, 0, 0) and 0x00FFFF as
  // qRgb(255, 255, 0).
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(20, 10), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(39, 29), qRgb(255, 255, 0));

  // Resizing the canvas resizes the widget and its size hint with it.
  image.Canvas().SetSize(64, 48);
  EXPECT_EQ(image.size(), QSize(64, 48));
  EXPECT_EQ(image.sizeHint(), QSize(64, 48));
}

TEST_F(ImageControlTest, ReportsButtonsShiftStateAndCanvasPositions) {
  QTest::mousePress(&image, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  platform::test::MoveMouse(image, QPoint(9, 7));
  QTest::mouseRelease(&image, Qt::LeftButton, Qt::NoModifier, QPoint(9, 7));
  platform::test::MoveMouse(image, QPoint(12, 3));
  QTest::mouseClick(&image, Qt::RightButton, Qt::ControlModifier, QPoint(1, 2));
  // The shift state carries the held buttons. The press adds ssLeft, and a move while held still
  // has it. The release and the later free move have none, and Ctrl stays on the right button's
  // release.
  const std::vector<Recorded> expected = {
      {"down", mbLeft, ShiftState(ssLeft | ssShift), 5, 6},
      {"move", mbLeft, ShiftState(ssLeft), 9, 7},
      {"up", mbLeft, ShiftState(), 9, 7},
      {"move", mbLeft, ShiftState(), 12, 3},
      {"down", mbRight, ShiftState(ssRight | ssCtrl), 1, 2},
      {"up", mbRight, ShiftState(ssCtrl), 1, 2},
  };
  EXPECT_EQ(events, expected);
}

TEST_F(ImageControlTest, TheSecondPressOfADoubleClickIsAMouseDownWithDouble) {
  // Through the window system, as real input arrives.
  QTest::mouseDClick(image.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  std::vector<ShiftState> downs;
  for (const Recorded& e : events)
    if (e.kind == "down") downs.push_back(e.shift);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0], ShiftState(ssLeft));
  // ssDouble marks only the second press.
  EXPECT_EQ(downs[1], ShiftState(ssLeft | ssDouble));
}

TEST_F(ImageControlTest, CursorIsSettable) {
  EXPECT_EQ(image.Cursor(), crDefault);
  image.SetCursor(crCross);
  EXPECT_EQ(image.Cursor(), crCross);
  EXPECT_EQ(image.cursor().shape(), Qt::CrossCursor);
  image.SetCursor(crDefault);
  EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
