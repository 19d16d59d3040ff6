#pragma once
// Zahlix's main window: the preview at the left, the six scroll bars and the
// hole box at the right, the counts in the status bar, and the File and Help
// menus. Every change of a control rebuilds, redraws and recounts at once;
// File > Transfer hands the wheel to the modeler.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include <cstdint>
#include <memory>

#include "outline/tempfile.h"
#include "platform/imagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/about.h"
#include "zahlix/gearoutline.h"

namespace zahlix {

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* owner = nullptr);

  // The settings as the controls hold them now.
  CogSettings Settings() const;
  // The wheel's outline, as the handlers last built it.
  const CogOutline& Outline() const { return cog_; }
  // The language the window chose its texts by: 1041 Japanese, else English.
  int16_t LanguageId = 0;

  // Handlers.
  void TransferItemClick();
  void ExitItemClick();
  void HelpAboutItemClick();
  void CogScrollBarChange();
  void TaperScrollBarChange();
  void InnerScrollBarChange();
  void ZdivideScrollBarChange();
  void ZdepthScrollBarChange();
  void HoleCheckBoxClick();
  void HoleScrollBarChange();
  void FormClose();

  // Empties the outline lists; the start-up runs it when an exception ends
  // the program.
  void ClearAllLists() { zahlix::ClearAllLists(cog_); }

  // Controls.
  QMenu* FileMenu = nullptr;
  QAction* TransferItem = nullptr;
  QAction* N1 = nullptr;
  QAction* ExitItem = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* HelpAboutItem = nullptr;
  platform::ImageControl* ZahlixImage = nullptr;
  QGroupBox* ControlBox = nullptr;
  QLabel* CogLabel = nullptr;
  QLabel* CogValue = nullptr;
  platform::ScrollBar* CogScrollBar = nullptr;
  QLabel* TaperLabel = nullptr;
  QLabel* TaperValue = nullptr;
  platform::ScrollBar* TaperScrollBar = nullptr;
  QLabel* InnerLabel = nullptr;
  QLabel* InnerValue = nullptr;
  platform::ScrollBar* InnerScrollBar = nullptr;
  QLabel* ZdivideLabel = nullptr;
  QLabel* ZdivideValue = nullptr;
  platform::ScrollBar* ZdivideScrollBar = nullptr;
  QLabel* ZdepthLabel = nullptr;
  QLabel* ZdepthValue = nullptr;
  platform::ScrollBar* ZdepthScrollBar = nullptr;
  QCheckBox* HoleCheckBox = nullptr;
  QLabel* HoleLabel = nullptr;
  QLabel* HoleValue = nullptr;
  platform::ScrollBar* HoleScrollBar = nullptr;
  QStatusBar* MainStatusBar = nullptr;
  QLabel* StatusText = nullptr;  // the status bar's one simple panel
  // The About box while Help > Version shows it.
  std::unique_ptr<shared::TAboutBox> AboutBox;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void ConnectHandlers();
  // The outline, the preview, and the counts of the solid, after a change.
  void Rebuild();
  void Redraw();
  void ShowCounts();
  void SetEnglishCaptions();

  CogOutline cog_;
  outline::TempFileHandle tempFile_;
};

// The program: one instance at a time ("ZahlixMutex"; a second start brings
// the running window to the front and ends), the main window and the message
// loop. Returns the exit code, 0.
int WinMain(int& argc, char** argv);

}  // namespace zahlix
