// The main window's deformation controls (the axis buttons, the pages, the
// eight bars and the two reverse boxes), HOLD and FETCH, and Change Object.
//
// The handlers keep three things in step: what the controls show, the
// current settings and the applied settings (what the base vertices already
// hold). A finished scroll records the bar's value and arms the deformation
// step, which deforms by the difference between the controls and the
// applied settings; a change of axis or page and a reverse toggle fold the
// shown deformation into the base vertices and make the applied settings
// equal to the controls.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/pagecontrol.h"
#include "window/busy.h"
#include "window/mainform.h"
#include "window/objectlist.h"
#include "window/reversebox.h"

namespace morvane {

namespace {

// Where the two groups of controls sit in sidedPages_ and bars_.
enum SidedPage { kTwisterPage, kSpreadPage };
enum WaveBar {
  kWavingHeightBar,
  kWavingCycleBar,
  kWavingLagBar,
  kZigzagHeightBar,
  kZigzagCycleBar,
  kZigzagLagBar,
};

void ShowValue(QLabel* label, int value) { label->setText(QString::number(value)); }

constexpr shared::Text kFetchQuestion{
    "HOLDされていたデータを復元します。\n編集中のデータは全て失われます。\nよろしいですか？",
    "This command will load held data.\nCurrent data will be abandoned.\nAre you sure?"};

}  // namespace

void TMainForm::ConnectDeformControls() {
  sidedPages_ = {
      {TwisterTabSheet, TwisterScrollBar, TwisterLabel, TwisterReverse, kFocusTwister,
       kFocusTwisterReverse, &SettingsTable::GetTwistAngle, &SettingsTable::SetTwistAngle,
       &SettingsTable::GetTwistReverse, &SettingsTable::SetTwistReverse},
      {SpreadTabSheet, SpreadScrollBar, SpreadLabel, SpreadReverse, kFocusSpread,
       kFocusSpreadReverse, &SettingsTable::GetSpreadAmount, &SettingsTable::SetSpreadAmount,
       &SettingsTable::GetSpreadReverse, &SettingsTable::SetSpreadReverse},
  };
  bars_ = {
      {WavingTabSheet, WavingHeight, WavingHeightValue, kFocusWavingHeight,
       &SettingsTable::GetWaveHeight, &SettingsTable::SetWaveHeight},
      {WavingTabSheet, WavingCycle, WavingCycleValue, kFocusWavingCycle,
       &SettingsTable::GetWaveCount, &SettingsTable::SetWaveCount},
      {WavingTabSheet, WavingLag, WavingLagValue, kFocusWavingLag, &SettingsTable::GetWaveLag,
       &SettingsTable::SetWaveLag},
      {ZigzagTabSheet, ZigzagHeight, ZigzagHeightValue, kFocusZigzagHeight,
       &SettingsTable::GetZigzagHeight, &SettingsTable::SetZigzagHeight},
      {ZigzagTabSheet, ZigzagCycle, ZigzagCycleValue, kFocusZigzagCycle,
       &SettingsTable::GetZigzagCount, &SettingsTable::SetZigzagCount},
      {ZigzagTabSheet, ZigzagLag, ZigzagLagValue, kFocusZigzagLag, &SettingsTable::GetZigzagLag,
       &SettingsTable::SetZigzagLag},
  };

  // An axis button's handler runs when it becomes checked, by a click or
  // from the keyboard.
  const auto onChecked = [this](QRadioButton* button, void (TMainForm::*handler)()) {
    connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
      if (checked) (this->*handler)();
    });
  };
  onChecked(XRadioButton, &TMainForm::XRadioButtonClick);
  onChecked(YRadioButton, &TMainForm::YRadioButtonClick);
  onChecked(ZRadioButton, &TMainForm::ZRadioButtonClick);
  connect(WorkPageControl, &platform::PageControl::Changing, this, &TMainForm::WorkPageControlChanging);
  connect(WorkPageControl, &platform::PageControl::Change, this, &TMainForm::WorkPageControlChange);

  using platform::ScrollBar;
  connect(TwisterScrollBar, &ScrollBar::Scroll, this, &TMainForm::TwisterScrollBarScroll);
  connect(SpreadScrollBar, &ScrollBar::Scroll, this, &TMainForm::SpreadScrollBarScroll);
  connect(WavingHeight, &ScrollBar::Scroll, this, &TMainForm::WavingHeightScroll);
  connect(WavingCycle, &ScrollBar::Scroll, this, &TMainForm::WavingCycleScroll);
  connect(WavingLag, &ScrollBar::Scroll, this, &TMainForm::WavingLagScroll);
  connect(ZigzagHeight, &ScrollBar::Scroll, this, &TMainForm::ZigzagHeightScroll);
  connect(ZigzagCycle, &ScrollBar::Scroll, this, &TMainForm::ZigzagCycleScroll);
  connect(ZigzagLag, &ScrollBar::Scroll, this, &TMainForm::ZigzagLagScroll);
  connect(TwisterReverse, &ReverseBox::MouseUp, this, &TMainForm::TwisterReverseMouseUp);
  connect(TwisterReverse, &ReverseBox::KeyPress, this, &TMainForm::TwisterReverseKeyPress);
  connect(SpreadReverse, &ReverseBox::MouseUp, this, &TMainForm::SpreadReverseMouseUp);
  connect(SpreadReverse, &ReverseBox::KeyPress, this, &TMainForm::SpreadReverseKeyPress);

  connect(HoldButton, &QPushButton::clicked, this, &TMainForm::HoldButtonClick);
  connect(FetchButton, &QPushButton::clicked, this, &TMainForm::FetchButtonClick);
}

// ---------------------------------------------------------------------------
// Axis and page

void TMainForm::XRadioButtonClick() { AxisClick(kAxisX); }
void TMainForm::YRadioButtonClick() { AxisClick(kAxisY); }
void TMainForm::ZRadioButtonClick() { AxisClick(kAxisZ); }

// Only the active page is loaded; the controls and applied values of the
// other pages stay. Setting a bar raises no scroll event and keeps the
// value within the bar's range; the applied value is the bar's position.
// Nothing is redrawn: the mesh already shows the committed state.
void TMainForm::AxisClick(Axis axis) {
  shared::CommitDeformation(doc_.model);
  SettingsTable& settings = doc_.settings;
  QWidget* page = WorkPageControl->ActivePage();
  for (const SidedControls& c : sidedPages_) {
    if (c.page != page) continue;
    const uint8_t side = (settings.*c.getReverse)(kCurrentSettings, axis);
    c.bar->SetPositionSilently((settings.*c.get)(kCurrentSettings, axis, side));
    c.box->setChecked(side != 0);
    const uint8_t checked = c.box->isChecked();
    (settings.*c.set)(kAppliedSettings, axis, checked, c.bar->Position());
    (settings.*c.setReverse)(kAppliedSettings, axis, checked);
    ShowValue(c.label, c.bar->Position());
  }
  for (const BarControls& c : bars_) {
    if (c.page != page) continue;
    c.bar->SetPositionSilently((settings.*c.get)(kCurrentSettings, axis));
    (settings.*c.set)(kAppliedSettings, axis, c.bar->Position());
    ShowValue(c.label, c.bar->Position());
  }
  doc_.rebaseFlag = 1;
}

// Leaving a page commits its deformation and re-synchronises its values;
// the change is always allowed.
void TMainForm::WorkPageControlChanging(bool&) { AxisClick(CheckedAxis()); }

// The page that became active keeps its bars and applied values. A twist
// or spread page's reverse box decides the side from now on: the current
// flag of the checked axis follows it.
void TMainForm::WorkPageControlChange() {
  QWidget* page = WorkPageControl->ActivePage();
  if (page == ZigzagTabSheet) doc_.rebaseFlag = 1;
  for (const SidedControls& c : sidedPages_) {
    if (c.page == page) AlignReverseFlag(c);
  }
}

void TMainForm::AlignReverseFlag(const SidedControls& c) {
  (doc_.settings.*c.setReverse)(kCurrentSettings, CheckedAxis(), c.box->isChecked());
}

void TMainForm::AlignReverseFlags() {
  for (const SidedControls& c : sidedPages_) AlignReverseFlag(c);
}

// ---------------------------------------------------------------------------
// The bars: the value label on every scroll event; at the end of the scroll
// the deformation step is armed and the value recorded in the current
// settings of the checked axis (for twist and spread on the side the
// reverse box shows).

bool TMainForm::ScrollStep(platform::ScrollBar* bar, QLabel* label, uint8_t focusCode,
                           platform::ScrollCode scrollCode) {
  ShowValue(label, bar->Position());
  if (scrollCode != platform::scEndScroll) return false;
  ArmTimer(*ProcessDemon);
  BeginBusy();
  doc_.focusCode = focusCode;
  return true;
}

void TMainForm::BarStep(const BarControls& c, platform::ScrollCode scrollCode) {
  if (ScrollStep(c.bar, c.label, c.focusCode, scrollCode))
    (doc_.settings.*c.set)(kCurrentSettings, CheckedAxis(), c.bar->Position());
}

void TMainForm::SidedBarStep(const SidedControls& c, platform::ScrollCode scrollCode) {
  if (ScrollStep(c.bar, c.label, c.barFocusCode, scrollCode))
    (doc_.settings.*c.set)(kCurrentSettings, CheckedAxis(), c.box->isChecked(), c.bar->Position());
}

void TMainForm::TwisterScrollBarScroll(platform::ScrollCode code, int&) {
  SidedBarStep(sidedPages_[kTwisterPage], code);
}
void TMainForm::SpreadScrollBarScroll(platform::ScrollCode code, int&) {
  SidedBarStep(sidedPages_[kSpreadPage], code);
}
void TMainForm::WavingHeightScroll(platform::ScrollCode code, int&) {
  BarStep(bars_[kWavingHeightBar], code);
}
void TMainForm::WavingCycleScroll(platform::ScrollCode code, int&) { BarStep(bars_[kWavingCycleBar], code); }
void TMainForm::WavingLagScroll(platform::ScrollCode code, int&) { BarStep(bars_[kWavingLagBar], code); }
void TMainForm::ZigzagHeightScroll(platform::ScrollCode code, int&) {
  BarStep(bars_[kZigzagHeightBar], code);
}
void TMainForm::ZigzagCycleScroll(platform::ScrollCode code, int&) { BarStep(bars_[kZigzagCycleBar], code); }
void TMainForm::ZigzagLagScroll(platform::ScrollCode code, int&) { BarStep(bars_[kZigzagLagBar], code); }

// ---------------------------------------------------------------------------
// The reverse boxes: after every change by the user (and every character
// typed on them) the shown deformation is folded in, the side recorded, and
// the page reloaded from the value remembered for that side. The
// deformation step that follows deforms by a difference of 0.

void TMainForm::ReverseToggle(const SidedControls& c) {
  shared::CommitDeformation(doc_.model);
  ArmTimer(*ProcessDemon);
  BeginBusy();
  doc_.focusCode = c.boxFocusCode;
  const Axis axis = CheckedAxis();
  (doc_.settings.*c.setReverse)(kCurrentSettings, axis, c.box->isChecked());
  AxisClick(axis);
}

void TMainForm::TwisterReverseMouseUp(platform::MouseButton, platform::ShiftState, int, int) {
  ReverseToggle(sidedPages_[kTwisterPage]);
}
void TMainForm::TwisterReverseKeyPress(QChar) { ReverseToggle(sidedPages_[kTwisterPage]); }
void TMainForm::SpreadReverseMouseUp(platform::MouseButton, platform::ShiftState, int, int) {
  ReverseToggle(sidedPages_[kSpreadPage]);
}
void TMainForm::SpreadReverseKeyPress(QChar) { ReverseToggle(sidedPages_[kSpreadPage]); }

// Every deformation bar's default is the low end of its range.
void TMainForm::ResetDeformControls() {
  ScaleScrollBar->SetPositionSilently(0);
  for (const SidedControls& c : sidedPages_) {
    c.bar->SetPositionSilently(c.bar->Min());
    ShowValue(c.label, c.bar->Position());
  }
  for (const BarControls& c : bars_) {
    c.bar->SetPositionSilently(c.bar->Min());
    ShowValue(c.label, c.bar->Position());
  }
}

// ---------------------------------------------------------------------------
// HOLD and FETCH: both ignore clicks while the deformer is busy.

void TMainForm::HoldButtonClick() {
  if (IsBusy()) return;
  FetchButton->setEnabled(true);
  HoldModel(doc_.model, doc_.settings, doc_.hold);
}

// The held mesh becomes the shown and the base mesh, measured and fitted
// afresh; it is written into the working file and re-imported, which keeps
// the HOLD arrays and the applied settings. The axis handler then loads the
// active page from the held settings and makes them the applied ones, so the
// next scroll deforms from the fetched state.
void TMainForm::FetchButtonClick() {
  if (IsBusy()) return;
  if (!ConfirmCommand(kFetchQuestion)) return;
  if (!FetchHeldModel(doc_.model, doc_.settings, doc_.hold)) return;
  MeasureAndFit(doc_.model, doc_.extents, doc_.camera, ScaleScrollBar->Position());
  ResetView();
  HandoffContext context = Handoff();
  ReloadWithObject(context, doc_.model.currentObject);  // a failure has shown its box
  AxisClick(CheckedAxis());
}

// ---------------------------------------------------------------------------
// Change Object: the dialog opens in number order with the current object
// selected; another object chosen with OK is written into the working file
// as the current one and re-imported, and the bars return to their defaults.

void TMainForm::ChangeObjItemClick() {
  if (!ObjectForm) ObjectForm = new TObjectForm(this);
  TObjectForm& dialog = *ObjectForm;
  dialog.UseModel(doc_.model, doc_.languageId);
  if (dialog.NumSort->isChecked())
    dialog.NumSortClick();
  else
    dialog.NumSort->setChecked(true);  // runs NumSortClick
  if (dialog.exec() != TObjectForm::kModalResultOk) return;

  const int position = dialog.ObjectListBox->currentRow();
  const std::vector<int32_t>& order = doc_.model.objectOrder;
  if (position < 0 || static_cast<size_t>(position) >= order.size()) return;
  const auto chosen = static_cast<int16_t>(order[static_cast<size_t>(position)]);
  if (chosen == doc_.model.currentObject) return;

  HandoffContext context = Handoff();
  const bool changed = ReloadWithObject(context, chosen) == shared::kSuccess;
  ResetDeformControls();
  // The bars start afresh for the new object, and so does what counts as
  // applied to it. When the object stays (the write failed), the mesh keeps
  // its deformation and the applied settings stay with it.
  if (changed) doc_.settings.ResetAxisValues(kAppliedSettings);
}

}  // namespace morvane
