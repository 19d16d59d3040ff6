// Divide and the cap build it runs on the worker thread, with the progress
// box and the build's end; the depth bars and File > Transfer.
#include "window/mainform.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/cursor.h"
#include "platform/imagecontrol.h"
#include "platform/scrollbar.h"
#include "stelvik/geometry.h"
#include "stelvik/solid.h"
#include "window/buildworker.h"
#include "window/messages.h"
#include "window/progressbox.h"

namespace stelvik {

// ---------------------------------------------------------------------------
// The cap build

// New, the background buttons and the colour panels would change the lists,
// the images or the colours: unavailable while a build runs.
void TMainForm::SetBuildCommandsEnabled(bool on) {
  ResetItem->setEnabled(on);
  BmpLoad->setEnabled(on);
  BmpClear->setEnabled(on && !doc_.BitmapFileName.isEmpty());
  ColorGroupBox->setEnabled(on);
}

void TMainForm::DivideItemClick() {
  if (doc_.EditorState != kClosed || worker_) return;
  DotList& dots = doc_.outline.dots;
  if (CloseOutline(dots) == -1) {
    Refuse(doc_, kLinesCross);
    doc_.EditorState = kEntering;
    DeleteOneClick();
    return;
  }
  doc_.EditorState = kBuilding;
  platform::SetScreenCursor(platform::crAppStart);
  EnabledVertexMode(false);
  SetBuildCommandsEnabled(false);
  ProcessBox->ShowBuilding();

  // The raster of the build, drawn and copied here; the worker reads only
  // the copy.
  DrawBuildRaster(HiddenImage->Canvas(), dots);
  PixelSnapshot raster = SnapshotOf(HiddenImage->Canvas());
  const uint64_t build = buildNumber_ = ++lastBuild_;
  worker_ = std::make_unique<CapBuildWorker>(
      doc_.outline, std::move(raster), doc_.CancelRequested,
      [this, build](int32_t value) {
        buildReports_->Post([this, build, value] { ProgressReport(build, value); });
      },
      [this, build](BuildResult result) {
        buildReports_->Post([this, build, result] { BuildFinished(build, result); });
      },
      beforeBuild_);
}

void TMainForm::ProgressReport(uint64_t build, int32_t value) {
  if (build != buildNumber_) return;  // a report of a build that has ended
  ProcessBox->SetProgress(value);
}

void TMainForm::BuildFinished(uint64_t build, BuildResult result) {
  if (build != buildNumber_ || !worker_) return;
  worker_->WaitFor();
  worker_.reset();
  EndBuild(result);
}

void TMainForm::StopBuild() {
  if (!worker_) return;
  doc_.CancelRequested.store(true);
  worker_->WaitFor();
  worker_.reset();
  EndBuild(BuildResult::Cancelled);
}

// The end of a build on the GUI thread, once the worker has ended.
void TMainForm::EndBuild(BuildResult result) {
  buildNumber_ = 0;
  OutlineDocument& outline = doc_.outline;
  const bool completed = result == BuildResult::Completed && !doc_.CancelRequested.load();
  if (completed) {
    DrawLines(CurrentImage(), 1);
    DrawDots(CurrentImage());
    DivideItem->setEnabled(false);
    TransferItem->setEnabled(true);
    ModifyItem->setEnabled(true);
    FinishItem->setEnabled(false);
    platform::MessageBeep(platform::MsgIcon::Asterisk);
    doc_.EditorState = kBuilt;
    ShowCounts(true);
    SetImageCursors(platform::crDefault);
  } else {
    doc_.EditorState = kClosed;
    DivideItem->setEnabled(true);
    outline.dots.RemoveLastDot();
    outline.vertices.ClearVertices();
    outline.edges.ClearEdges();
    outline.triangles.ClearTriangles();
    // The build drew its raster over the hidden outline that Create Dot reads.
    DrawHiddenOutline();
    DrawLines(CurrentImage(), 0);
    DrawDots(CurrentImage());
    EnabledVertexMode(true);
    SetImageCursors(platform::crCross);
  }
  ProcessBox->hide();
  platform::SetScreenCursor(platform::crDefault);
  outline.ridges.ClearRidges();
  doc_.CancelRequested.store(false);
  SetBuildCommandsEnabled(true);
  if (result == BuildResult::OutOfMemory) Show(doc_, kOutOfMemory);
}

// ---------------------------------------------------------------------------
// Depth bars and File > Transfer

void TMainForm::ZScrollBar0Change() {
  ZLabel1->setText(QString::number(ZScrollBar0->Position()));
  if (doc_.EditorState == kBuilt) ShowCounts(true);
}

void TMainForm::ZScrollBar1Change() {
  ZLabel3->setText(QString::number(10 * ZScrollBar1->Position()));
  if (doc_.EditorState == kBuilt) ShowCounts(false);
}

void TMainForm::TransferItemClick() {
  if (doc_.EditorState != kBuilt) return;
  const platform::Canvas& shown = CurrentImage().Canvas();
  TransferData(doc_.outline, tempFile_, shown.Width(), shown.Height(), ZScrollBar0->Position(),
               ZScrollBar1->Position(), doc_.LanguageId);
}

}  // namespace stelvik
