/*
 * Shows a small always-on-top progress dialog for the cap build. Its CANCEL button is turned into
 * a request the worker sees, through an atomic flag the box shares by reference with the document.
 * ShowBuilding resets the bar and shows the working text, and SetProgress moves the bar. Escape
 * and close requests are ignored, so the box stays until code hides it.
 */
#include "window/progressbox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "platform/language.h"

namespace stelvik {

namespace {

constexpr const char* kDividingJapanese = "分割処理中…";
constexpr const char* kDividingEnglish = "Dividing…";
constexpr const char* kCancelledJapanese = "CANCELボタンが押されました！";
constexpr const char* kCancelledEnglish = "Pushed CANCEL Button！";

}  // namespace

// cancelRequested_ is a reference, so the flag must outlive the box; the language is copied once,
// here.
TProcessBox::TProcessBox(std::atomic<bool>& cancelRequested, int16_t languageId, QWidget* owner)
    : QDialog(owner), cancelRequested_(cancelRequested), languageId_(languageId) {
  setObjectName("ProcessBox");
  setWindowTitle("Stelvik");
  // A tool window without title-bar buttons, always on top.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setModal(false);
  setFixedSize(272, 84);

  ProcessLabel = new QLabel(this);
  ProcessLabel->setObjectName("ProcessLabel");
  ProcessLabel->setGeometry(16, 8, 249, 17);
  ProcessLabel->setAlignment(Qt::AlignCenter);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setGeometry(8, 32, 257, 17);
  // SetProgress clamps into this range, so 150 shows as 100 and -5 shows as 0.
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);  // the bar alone

  CancelButton = new QPushButton("CANCEL", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(104, 56, 73, 25);
  // Not auto-default, so Enter in the dialog does not press CANCEL.
  CancelButton->setAutoDefault(false);
  connect(CancelButton, &QPushButton::clicked, this, &TProcessBox::CancelButtonClick);
}

void TProcessBox::ShowBuilding() {
  ProgressBar->setValue(ProgressBar->minimum());
  ProcessLabel->setText(QString::fromUtf8(
      languageId_ == platform::kLangJapanese ? kDividingJapanese : kDividingEnglish));
  show();
}

void TProcessBox::SetProgress(int32_t value) {
  ProgressBar->setValue(std::clamp(value, ProgressBar->minimum(), ProgressBar->maximum()));
}

// Only changes the text and sets the flag; it neither hides the box nor stops the worker itself.
void TProcessBox::CancelButtonClick() {
  ProcessLabel->setText(QString::fromUtf8(
      languageId_ == platform::kLangJapanese ? kCancelledJapanese : kCancelledEnglish));
  cancelRequested_.store(true);
}

// Empty override: Escape, which reaches reject, does nothing.
void TProcessBox::reject() {}

void TProcessBox::closeEvent(QCloseEvent* event) { event->ignore(); }

// Each time the box is shown, its frame (title bar included) is centred on the available area of
// the screen the box is on, before the base show handling runs.
void TProcessBox::showEvent(QShowEvent* event) {
  if (const QScreen* where = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

}  // namespace stelvik
