#pragma once
// The progress box of the cap build: a label, a progress bar 0..100 and a
// Cancel button. Modeless and always on top; it shows only while a build
// runs, and neither Esc nor the window manager closes it then (that would
// take Cancel away): the main window hides it when the build has ended.

#include <QDialog>

#include <atomic>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace stelvik {

class TProcessBox : public QDialog {
  Q_OBJECT

 public:
  // Cancel sets `cancelRequested`; `languageId` chooses the label's language.
  TProcessBox(std::atomic<bool>& cancelRequested, int16_t languageId, QWidget* owner);

  // The text shown while a build runs.
  void ShowBuilding();
  // Sets the bar, kept within 0..100.
  void SetProgress(int32_t value);

  void CancelButtonClick();

  QLabel* ProcessLabel;
  QProgressBar* ProgressBar;
  QPushButton* CancelButton;

 public slots:
  void reject() override;  // Esc

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::atomic<bool>& cancelRequested_;
  int16_t languageId_;
};

}  // namespace stelvik
