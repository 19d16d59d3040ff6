// The deformer's main loop: the four timers that poll the temp folder, import
// the model found, apply the active deformation and redraw, with the busy
// marker and the focus they leave behind.
#include <QPushButton>
#include <QTimer>

#include <chrono>

#include "morvane/deform.h"
#include "platform/cursor.h"
#include "platform/modaltimer.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "window/busy.h"
#include "window/mainform.h"
#include "window/reversebox.h"

namespace morvane {

// No timer works while a modal box or dialog of the program is open, so that
// the handler that opened it finds the model and the locked files as it left
// them. The tick is only put off (platform::DeferWhileModal): the timer
// sleeps until the box has closed, then does its work.

void TMainForm::FileDemonTimer() {
  if (platform::DeferWhileModal(*FileDemon)) return;
  const int16_t which = shared::CheckPendingInput();
  // An input whose import failed, in a folder that has not changed since,
  // is tried again only now and then.
  if (which < 0 || !ImportDue(doc_.failedImport, which, std::chrono::steady_clock::now())) {
    EndBusy();
    return;
  }
  doc_.pendingInput = which;
  platform::SetScreenCursor(platform::crAppStart);
  shared::UnlockTempFiles(doc_.lock);  // the import replaces the working file
  BeginBusy();
  // A new model from the modeler takes the HOLD snapshots with it, and the
  // ring starts empty again, as after Load and Reset; a re-import of the
  // same model with another current object keeps them.
  shared::ReleaseMesh(doc_.model, static_cast<uint8_t>(which));
  if (which == kInputFromModeler) {
    doc_.hold = HoldRing{};
    FetchButton->setEnabled(false);
  }
  doc_.settings.ResetAxisValues(kCurrentSettings);
  ArmTimer(*TmpTimer);
  FileDemon->stop();
}

void TMainForm::TmpTimerTimer() {
  if (platform::DeferWhileModal(*TmpTimer)) return;
  HandoffContext context = Handoff();
  // The input the poll found, even if another has arrived since: the poll
  // released the mesh and the HOLD snapshots for that one.
  if (ImportModel(context, doc_.pendingInput, doc_.failedImport) != shared::kSuccess) {
    EndBusy();
    EnableModelCommands(false);
    HoldButton->setEnabled(false);
    FetchButton->setEnabled(false);
    return;
  }
  platform::SetScreenCursor(platform::crAppStart);
  TmpTimer->stop();
  EnableModelCommands(true);
  HoldButton->setEnabled(true);
  if (doc_.hold.holdCount != 0) FetchButton->setEnabled(true);
  MeasureAndFit(doc_.model, doc_.extents, doc_.camera, ScaleScrollBar->Position());
  ResetView();
  doc_.focusCode = kFocusNone;
  // The import reset the current settings; the reverse boxes kept their state.
  AlignReverseFlags();
  ArmTimer(*DrawDemon);
  ArmTimer(*FileDemon);
}

void TMainForm::ProcessDemonTimer() {
  if (platform::DeferWhileModal(*ProcessDemon)) return;
  ProcessDemon->stop();
  platform::SetScreenCursor(platform::crAppStart);
  const Axis axis = CheckedAxis();
  const SettingsTable& settings = doc_.settings;
  QWidget* page = WorkPageControl->ActivePage();
  // Twist and spread take the change since the last commit; wave and zigzag
  // take the new and the applied values and remove the applied effect.
  if (page == TwisterTabSheet) {
    const uint8_t side = settings.GetTwistReverse(kAppliedSettings, axis);
    Twist(doc_.model, doc_.extents, axis,
          TwisterScrollBar->Position() - settings.GetTwistAngle(kAppliedSettings, axis, side),
          settings.GetTwistReverse(kCurrentSettings, axis));
  } else if (page == SpreadTabSheet) {
    const uint8_t side = settings.GetSpreadReverse(kAppliedSettings, axis);
    Spread(doc_.model, doc_.extents, axis,
           SpreadScrollBar->Position() - settings.GetSpreadAmount(kAppliedSettings, axis, side),
           settings.GetSpreadReverse(kCurrentSettings, axis));
  } else if (page == WavingTabSheet) {
    Wave(doc_.model, doc_.extents, axis, WavingHeight->Position(), WavingCycle->Position(),
         WavingLag->Position(), settings.GetWaveHeight(kAppliedSettings, axis),
         settings.GetWaveCount(kAppliedSettings, axis), settings.GetWaveLag(kAppliedSettings, axis));
  } else {
    Zigzag(doc_.model, doc_.extents, axis, ZigzagHeight->Position(), ZigzagCycle->Position(),
           ZigzagLag->Position(), settings.GetZigzagHeight(kAppliedSettings, axis),
           settings.GetZigzagCount(kAppliedSettings, axis),
           settings.GetZigzagLag(kAppliedSettings, axis), doc_.rebaseFlag);
  }
  ArmTimer(*DrawDemon);
}

void TMainForm::DrawDemonTimer() {
  if (platform::DeferWhileModal(*DrawDemon)) return;
  RedrawView();
  FocusCurrentControl();
  DrawDemon->stop();
  EndBusy();
}

void TMainForm::BeginBusy() { morvane::BeginBusy(*FileDemon); }

void TMainForm::EndBusy() { morvane::EndBusy(*FileDemon, *this); }

QWidget* TMainForm::FocusControl(uint8_t code) const {
  switch (code) {
    case kFocusScale: return ScaleScrollBar;
    case kFocusTwister: return TwisterScrollBar;
    case kFocusTwisterReverse: return TwisterReverse;
    case kFocusSpread: return SpreadScrollBar;
    case kFocusSpreadReverse: return SpreadReverse;
    case kFocusWavingHeight: return WavingHeight;
    case kFocusWavingCycle: return WavingCycle;
    case kFocusWavingLag: return WavingLag;
    case kFocusZigzagHeight: return ZigzagHeight;
    case kFocusZigzagCycle: return ZigzagCycle;
    case kFocusZigzagLag: return ZigzagLag;
    default: return nullptr;
  }
}

void TMainForm::FocusCurrentControl() {
  if (!isActiveWindow()) return;
  QWidget* control = FocusControl(doc_.focusCode);
  // A control on a page that is not shown is not visible either.
  if (!control || !control->isVisible() || !control->isEnabled()) return;
  control->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ResetView() {
  ResetCamera(doc_.camera);
  ArmTimer(*DrawDemon);
}

}  // namespace morvane
