// The main window's view commands: the six fixed views of the View menu, the
// pan and rotate pads, and the scale bar.

#include "morvane/wireframe.h"
#include "platform/imagecontrol.h"
#include "window/busy.h"
#include "window/mainform.h"
#include "window/padbutton.h"

namespace morvane {

void TMainForm::ConnectViewControls() {
  connect(ScaleScrollBar, &platform::ScrollBar::Scroll, this, &TMainForm::ScaleScrollBarScroll);
  connect(ScrollBitBtn, &PadButton::MouseDown, this, &TMainForm::ScrollBitBtnMouseDown);
  connect(ScrollBitBtn, &PadButton::MouseMove, this, &TMainForm::ScrollBitBtnMouseMove);
  connect(XYBitBtn, &PadButton::MouseDown, this, &TMainForm::XYBitBtnMouseDown);
  connect(XYBitBtn, &PadButton::MouseMove, this, &TMainForm::XYBitBtnMouseMove);
  connect(XZBitBtn, &PadButton::MouseDown, this, &TMainForm::XZBitBtnMouseDown);
  connect(XZBitBtn, &PadButton::MouseMove, this, &TMainForm::XZBitBtnMouseMove);
}

void TMainForm::RedrawView() {
  DrawPreview(ObjectImage->Canvas(), doc_.model, doc_.extents, doc_.camera);
  if (doc_.model.vertexCount() > 0) ObjectImage->Refresh();
}

// ---------------------------------------------------------------------------
// View menu: the scale and the view centre stay; the redraw follows on the timer.

void TMainForm::ShowFixedView(CanonicalView view) {
  SetCanonicalView(doc_.camera, view);
  BeginBusy();
  ArmTimer(*DrawDemon);
}

void TMainForm::FrontItemClick() { ShowFixedView(CanonicalView::Front); }
void TMainForm::BackItemClick() { ShowFixedView(CanonicalView::Back); }
void TMainForm::LeftItemClick() { ShowFixedView(CanonicalView::Left); }
void TMainForm::RightItemClick() { ShowFixedView(CanonicalView::Right); }
void TMainForm::TopItemClick() { ShowFixedView(CanonicalView::Top); }
void TMainForm::BottomItemClick() { ShowFixedView(CanonicalView::Bottom); }

// ---------------------------------------------------------------------------
// The pads: a left press records where the drag starts; each move with the
// left button held steps the camera once and redraws at once, outside the
// pipeline.

void TMainForm::PadMouseDown(PadStep press, platform::MouseButton button, int x, int y) {
  if (button == platform::mbLeft) press(doc_.camera, x, y);
}

void TMainForm::PadMouseMove(PadStep move, platform::ShiftState shift, int x, int y) {
  if (!shift.testFlag(platform::ssLeft)) return;
  move(doc_.camera, x, y);
  RedrawView();
}

void TMainForm::ScrollBitBtnMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y) {
  PadMouseDown(PressPanPad, button, x, y);
}
void TMainForm::ScrollBitBtnMouseMove(platform::ShiftState shift, int x, int y) {
  PadMouseMove(MovePanPad, shift, x, y);
}
void TMainForm::XYBitBtnMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y) {
  PadMouseDown(PressXYPad, button, x, y);
}
void TMainForm::XYBitBtnMouseMove(platform::ShiftState shift, int x, int y) {
  PadMouseMove(MoveXYPad, shift, x, y);
}
void TMainForm::XZBitBtnMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y) {
  PadMouseDown(PressXZPad, button, x, y);
}
void TMainForm::XZBitBtnMouseMove(platform::ShiftState shift, int x, int y) {
  PadMouseMove(MoveXZPad, shift, x, y);
}

// Every scroll event rescales about the current view centre, by the position
// the bar has when the event comes: at the end of the scroll, the final one.
void TMainForm::ScaleScrollBarScroll(platform::ScrollCode, int&) {
  if (doc_.model.vertexCount() == 0) return;
  RescaleView(doc_.camera, doc_.extents, ScaleScrollBar->Position());
  BeginBusy();
  ArmTimer(*DrawDemon);
  doc_.focusCode = kFocusScale;
}

}  // namespace morvane
