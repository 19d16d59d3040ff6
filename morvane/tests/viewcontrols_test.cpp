// The deformer's view commands driven as a user drives them: the View
// menu's fixed views, the drag pads and the scale bar, with the view image
// checked against the wireframe drawn on its own.

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "morvane/wireframe.h"
#include "platform/imagecontrol.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/modelreader.h"
#include "window/padbutton.h"
#include "window/reversebox.h"
#include "window_fixture.h"

namespace {

using namespace morvane;
using platform::test::Toward;
using window_driver::WaitFor;

constexpr platform::TColor kYellow = 0x00FFFF;
constexpr platform::TColor kWhite = 0xFFFFFF;

// ---------------------------------------------------------------------------
// The view

// Sends a mouse event to a pad the way the platform delivers it.
void SendMouse(QWidget* pad, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), pad->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(pad, &event);
}
void Press(QWidget* pad, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(pad, QEvent::MouseButtonPress, at, button, button);
}
void Drag(QWidget* pad, QPoint to) { SendMouse(pad, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }

TEST_F(Controls, TheViewItemsShowAndNameTheFixedViews) {
  OpenWithSample();
  // The cube's front square from (-1, -1) to (1, 1), fitted by height.
  EXPECT_FLOAT_EQ(form->Doc().camera.viewScale, 100.8f);
  EXPECT_EQ(form->ObjectImage->Canvas().Pixel(192, 43), kYellow);
  EXPECT_EQ(form->ObjectImage->Canvas().Pixel(293, 144), kYellow);
  EXPECT_GT(CountPixels(kWhite, QRect(0, 0, 40, 14)), 10);  // "Front"
  ExpectViewShowsTheModel();

  struct Item {
    QAction* TMainForm::*item;
    int32_t alpha, beta, gamma;
  };
  for (const Item& view : {Item{&TMainForm::BackItem, 2048, 0, 0}, Item{&TMainForm::LeftItem, 0, 3072, 0},
                           Item{&TMainForm::RightItem, 0, 1024, 0}, Item{&TMainForm::TopItem, 3072, 0, 0},
                           Item{&TMainForm::BottomItem, 1024, 0, 0}, Item{&TMainForm::FrontItem, 0, 0, 0}}) {
    SCOPED_TRACE((form.get()->*view.item)->objectName().toStdString());
    Press(form->ScrollBitBtn, QPoint(7, 9));
    Drag(form->ScrollBitBtn, QPoint(20, 9));
    Press(form->XYBitBtn, QPoint(5, 6));
    Drag(form->XYBitBtn, QPoint(5, 12));
    Click(form->ShowMenu, form.get()->*view.item);
    const ViewCamera& camera = form->Doc().camera;
    EXPECT_EQ(std::tuple(camera.alpha, camera.beta, camera.gamma),
              std::tuple(view.alpha, view.beta, view.gamma));
    EXPECT_EQ(std::tuple(camera.panX, camera.panY, camera.panPadLastX, camera.panPadLastY),
              std::tuple(0, 0, 0, 0));
    EXPECT_EQ(std::tuple(camera.rotatePadsLastX, camera.xyPadLastY, camera.xzPadLastY), std::tuple(0, 0, 0));
    EXPECT_FLOAT_EQ(camera.viewScale, 100.8f);
    EXPECT_EQ(platform::ScreenCursor(), platform::crAppStart);
    EXPECT_TRUE(form->DrawDemon->isActive());
    WaitIdle();
    ExpectViewShowsTheModel();
    EXPECT_GT(CountPixels(kWhite, QRect(0, 0, 40, 14)), 10);  // each has its name
  }
}

// One fixed step per mouse move, whatever the distance, and the view
// redrawn at once, outside the pipeline.
TEST_F(Controls, ThePadsStepOncePerMoveAndRedrawAtOnce) {
  OpenWithSample();
  const ViewCamera& camera = form->Doc().camera;
  Press(form->ScrollBitBtn, QPoint(5, 5));
  Drag(form->ScrollBitBtn, QPoint(105, 5));  // 100 pixels to the right
  EXPECT_EQ(camera.panX, 4);
  EXPECT_EQ(camera.panY, 0);
  EXPECT_FALSE(form->DrawDemon->isActive());
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  ExpectViewShowsTheModel();
  EXPECT_EQ(form->ObjectImage->Canvas().Pixel(196, 43), kYellow);  // the top edge, 4 pixels on
  Drag(form->ScrollBitBtn, QPoint(105, 1));  // up
  EXPECT_EQ(camera.panY, 4);
  SendMouse(form->ScrollBitBtn, QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(std::tuple(camera.panX, camera.panY), std::tuple(4, 4));
  Press(form->ScrollBitBtn, QPoint(30, 30), Qt::RightButton);
  EXPECT_EQ(std::tuple(camera.panPadLastX, camera.panPadLastY), std::tuple(105, 1));

  Press(form->XYBitBtn, QPoint(10, 10));
  Drag(form->XYBitBtn, QPoint(5, 20));  // left and down
  EXPECT_EQ(std::tuple(camera.alpha, camera.beta, camera.gamma), std::tuple(-55, 55, 0));
  ExpectViewShowsTheModel();
  Press(form->XZBitBtn, QPoint(10, 10));
  Drag(form->XZBitBtn, QPoint(20, 5));  // right and up
  EXPECT_EQ(std::tuple(camera.alpha, camera.beta, camera.gamma), std::tuple(0, 55, 55));
  ExpectViewShowsTheModel();
  EXPECT_EQ(CountPixels(kWhite, QRect(0, 0, 40, 14)), 0);  // no fixed view, no name

  // A step past a whole turn wraps by the remainder.
  form->Doc().camera.alpha = 4090;
  Drag(form->XZBitBtn, QPoint(20, 0));
  EXPECT_EQ(camera.alpha, 49);
}

TEST_F(Controls, TheScaleBarRescalesAboutTheViewCentre) {
  Open();
  platform::test::ClickArrow(*form->ScaleScrollBar, Toward::Max);  // no model: nothing
  EXPECT_FALSE(form->DrawDemon->isActive());
  EXPECT_EQ(form->Doc().camera.viewScale, 0.0f);
  form->ScaleScrollBar->SetPositionSilently(0);

  Import(Sample(), "b  F:12 V:8");
  const ViewCamera before = form->Doc().camera;
  platform::test::ClickArrow(*form->ScaleScrollBar, Toward::Max);
  EXPECT_EQ(form->Doc().focusCode, kFocusScale);
  WaitIdle();
  EXPECT_FLOAT_EQ(form->Doc().camera.viewScale, 108.8f);
  EXPECT_EQ(form->Doc().camera.viewCentreX, before.viewCentreX);
  EXPECT_TRUE(WaitFor([&] { return form->ScaleScrollBar->hasFocus(); }));
  ExpectViewShowsTheModel();
  platform::test::PressKey(*form->ScaleScrollBar, Qt::Key_End);
  WaitIdle();
  EXPECT_FLOAT_EQ(form->Doc().camera.viewScale, 180.8f);
  ExpectViewShowsTheModel();
}

}  // namespace
