#pragma once
// The deformer's main window: the view image, the deformation and view
// controls, the File, View, Object and Help menus, the status bar, and the
// four timers that chain the main loop:
//
//   FileDemon    (250 ms) polls the temp folder for "kvxout.tmp" or "Mvout.tmp";
//   TmpTimer     (250 ms) imports the file found, one period later;
//   ProcessDemon (1 ms, one shot) applies the active deformation;
//   DrawDemon    (1 ms, one shot) redraws the view.
//
// A handler arms the next timer and returns; the one-shot timers switch
// themselves off when they run. No timer does its work while a modal box or
// dialog of the program is open: the handler that opened it may still be
// using the model and the locked files. A timer that comes due meanwhile
// sleeps until the box has closed, then runs.
//
// The components are public, as the handlers of the other units (the
// deformation controls, HOLD/FETCH, the view, the object list) reach them.
//
// mainform.cpp builds the window; the handlers are grouped by what they serve:
//   filecommands.cpp    the File and Help menus
//   timers.cpp          the four timers, the busy marker, the focus
//   deformcontrols.cpp  axis buttons, pages, deformation bars, reverse boxes,
//                       HOLD/FETCH, Change Object
//   viewcontrols.cpp    the View menu, the drag pads, the scale bar

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "morvane/deformsettings.h"
#include "morvane/handoff.h"
#include "morvane/view.h"
#include "platform/mouse.h"
#include "platform/scrollbar.h"
#include "shared/modelstate.h"
#include "shared/tempfiles.h"
#include "shared/text.h"
#include "window/filedialog.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace platform {
class ImageControl;
class PageControl;
}  // namespace platform

namespace morvane {

class PadButton;
class ReverseBox;

// The focus codes: the control FocusCurrentControl focuses after a redraw.
enum FocusCode : uint8_t {
  kFocusScale = 0,
  kFocusTwister = 1,
  kFocusTwisterReverse = 2,
  kFocusSpread = 3,
  kFocusSpreadReverse = 4,
  kFocusWavingHeight = 5,
  kFocusWavingCycle = 6,
  kFocusWavingLag = 7,
  kFocusZigzagHeight = 8,
  kFocusZigzagCycle = 9,
  kFocusZigzagLag = 10,
  kFocusNone = 255,
};

// Everything the deformer knows about the model it works on and its view.
// One instance, owned by the main window, lives for the whole process.
struct Document {
  shared::ModelState model;
  shared::TempFileLock lock;  // "Morvane.tmp" and "Mvbkup.tmp" while a model is loaded
  int16_t languageId = 0;     // read once at start; 1041 selects the Japanese texts
  SettingsTable settings;     // HOLD ring entries, current and applied settings
  HoldRing hold;
  MeshExtents extents;
  ViewCamera camera;
  uint8_t focusCode = kFocusScale;
  uint8_t rebaseFlag = 0;  // the next zigzag first removes the applied one
  // The input the last poll found and prepared the import for
  // (kInputFromModeler or kInputReimport); the import takes that one.
  int16_t pendingInput = kInputFromModeler;
  // The last failed import, while its input and the temp folder stay as it
  // left them: the poll tries that input again only now and then.
  std::optional<FailedImport> failedImport;
};

// Model names are stored as bytes in the modeler's code page (Shift-JIS);
// this is how they show on the screen.
QString DisplayText(std::string_view bytes);

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window in its start state, the deformer's one document empty.
  explicit TMainForm(QWidget* owner = nullptr);
  // Runs FormDestroy.
  ~TMainForm() override;

  Document& Doc() { return doc_; }
  const Document& Doc() const { return doc_; }

  // The state one hand-off operation works on.
  HandoffContext Handoff() { return {doc_.model, doc_.lock, doc_.languageId, effects_}; }

  // The checked axis radio button, tested in the order X, Y, Z.
  Axis CheckedAxis() const;

  // ---- Components -----------------------------------------------------
  platform::ImageControl* ObjectImage;
  QStatusBar* MainStatusBar;
  QLabel* StatusText;  // the status bar's single text

  QMenu* FileMenu;
  QAction* LoadItem;
  QAction* SaveItem;
  QAction* N1;
  QAction* TransferItem;
  QAction* ResetItem;
  QAction* N4;
  QAction* FileExitItem;
  QMenu* ShowMenu;
  QAction* FrontItem;
  QAction* BackItem;
  QAction* LeftItem;
  QAction* RightItem;
  QAction* TopItem;
  QAction* BottomItem;
  QMenu* ObjectMenu;
  QAction* ChangeObjItem;
  QMenu* HelpMenu;
  QAction* HelpItem;
  QAction* TopicItem;
  QAction* N2;
  QAction* HelpAboutItem;

  FileDialog* OpenDialog;
  FileDialog* SaveDialog;

  QGroupBox* ViewGroupBox;
  QLabel* ScaleLabel;
  platform::ScrollBar* ScaleScrollBar;
  QLabel* ScrollLabel;
  PadButton* ScrollBitBtn;
  QLabel* XYLabel;
  PadButton* XYBitBtn;
  QLabel* XZLabel;
  PadButton* XZBitBtn;

  QGroupBox* CommonGroupBox;
  QRadioButton* XRadioButton;
  QRadioButton* YRadioButton;
  QRadioButton* ZRadioButton;
  platform::PageControl* WorkPageControl;
  QWidget* TwisterTabSheet;
  platform::ScrollBar* TwisterScrollBar;
  QLabel* TwisterLabel;
  ReverseBox* TwisterReverse;
  QWidget* SpreadTabSheet;
  platform::ScrollBar* SpreadScrollBar;
  QLabel* SpreadLabel;
  ReverseBox* SpreadReverse;
  QWidget* WavingTabSheet;
  QLabel* WavingHeightLabel;
  platform::ScrollBar* WavingHeight;
  QLabel* WavingHeightValue;
  QLabel* WavingCycleLabel;
  platform::ScrollBar* WavingCycle;
  QLabel* WavingCycleValue;
  QLabel* WavingLagLabel;
  platform::ScrollBar* WavingLag;
  QLabel* WavingLagValue;
  QWidget* ZigzagTabSheet;
  QLabel* ZigzagHeightLabel;
  platform::ScrollBar* ZigzagHeight;
  QLabel* ZigzagHeightValue;
  QLabel* ZigzagCycleLabel;
  platform::ScrollBar* ZigzagCycle;
  QLabel* ZigzagCycleValue;
  QLabel* ZigzagLagLabel;
  platform::ScrollBar* ZigzagLag;
  QLabel* ZigzagLagValue;
  QPushButton* HoldButton;
  QPushButton* FetchButton;

  QTimer* FileDemon;
  QTimer* TmpTimer;
  QTimer* ProcessDemon;
  QTimer* DrawDemon;

 public slots:
  // ---- File and Help menus ----
  void LoadItemClick();
  void SaveItemClick();
  void TransferItemClick();
  void ResetItemClick();
  void FileExit();
  void HelpAbout();
  void HelpItemClick();
  void TopicItemClick();

  // ---- The pipeline ----
  void FileDemonTimer();
  void TmpTimerTimer();
  void ProcessDemonTimer();
  void DrawDemonTimer();

  // Busy: the poll off and the application-start cursor; the default
  // cursor, the poll on and the window enabled again.
  void BeginBusy();
  void EndBusy();
  // Gives the focus to the control the focus code names, when this window
  // is active and that control can take it.
  void FocusCurrentControl();
  // View angles and pan to 0, then a redraw.
  void ResetView();
  // Every deformation bar and its label, and the scale bar, back to the
  // defaults, without raising a scroll event.
  void ResetDeformControls();

  // Reads the language id and, unless it is Japanese, puts the English
  // captions and hints in place. Run once by the constructor.
  void SetEnglishCaptions();

  // ---- The view: the six fixed views, the pads, the scale bar ----
  void FrontItemClick();
  void BackItemClick();
  void LeftItemClick();
  void RightItemClick();
  void TopItemClick();
  void BottomItemClick();
  void ScrollBitBtnMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  void ScrollBitBtnMouseMove(platform::ShiftState shift, int x, int y);
  void XYBitBtnMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  void XYBitBtnMouseMove(platform::ShiftState shift, int x, int y);
  void XZBitBtnMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  void XZBitBtnMouseMove(platform::ShiftState shift, int x, int y);
  void ScaleScrollBarScroll(platform::ScrollCode scrollCode, int& scrollPos);

  // ---- The deformation controls ----
  // The axis handlers: fold the shown deformation into the base vertices,
  // load the active page's controls from the current settings of the axis
  // and make the applied settings equal to them.
  void XRadioButtonClick();
  void YRadioButtonClick();
  void ZRadioButtonClick();
  void WorkPageControlChanging(bool& allowChange);
  void WorkPageControlChange();
  void TwisterScrollBarScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void SpreadScrollBarScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void WavingHeightScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void WavingCycleScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void WavingLagScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void ZigzagHeightScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void ZigzagCycleScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void ZigzagLagScroll(platform::ScrollCode scrollCode, int& scrollPos);
  void TwisterReverseMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  void TwisterReverseKeyPress(QChar key);
  void SpreadReverseMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  void SpreadReverseKeyPress(QChar key);

  // ---- HOLD and FETCH, the object list ----
  void HoldButtonClick();
  void FetchButtonClick();
  void ChangeObjItemClick();

 private:
  // A deformation bar of the wave or zigzag page with its value label, its
  // focus code and its per-axis field of the settings table.
  struct BarControls {
    QWidget* page;
    platform::ScrollBar* bar;
    QLabel* label;
    uint8_t focusCode;
    int32_t (SettingsTable::*get)(int8_t entry, int8_t axis) const;
    void (SettingsTable::*set)(int8_t entry, int8_t axis, int32_t value);
  };
  // The twist or the spread page: its bar, label and reverse box, their
  // focus codes, and the two-sided field with its reverse flag.
  struct SidedControls {
    QWidget* page;
    platform::ScrollBar* bar;
    QLabel* label;
    ReverseBox* box;
    uint8_t barFocusCode;
    uint8_t boxFocusCode;
    int32_t (SettingsTable::*get)(int8_t entry, int8_t axis, uint8_t side) const;
    void (SettingsTable::*set)(int8_t entry, int8_t axis, uint8_t side, int32_t value);
    uint8_t (SettingsTable::*getReverse)(int8_t entry, int8_t axis) const;
    void (SettingsTable::*setReverse)(int8_t entry, int8_t axis, uint8_t flag);
  };

  void ConnectViewControls();
  void ConnectDeformControls();
  // The axis handler for one axis.
  void AxisClick(Axis axis);
  // What every deformation bar does on a scroll event: its value label,
  // and at the end of the scroll the deformation step armed, busy and the
  // bar's focus code; true then, for the caller to record the value.
  bool ScrollStep(platform::ScrollBar* bar, QLabel* label, uint8_t focusCode,
                  platform::ScrollCode scrollCode);
  void BarStep(const BarControls& controls, platform::ScrollCode scrollCode);
  void SidedBarStep(const SidedControls& controls, platform::ScrollCode scrollCode);
  // What a reverse box does after the user changed it (or typed on it).
  void ReverseToggle(const SidedControls& controls);
  // The current reverse flag of the checked axis := what the page's reverse
  // box shows, so a twist or spread always acts on the side its box shows;
  // for one page, and for both.
  void AlignReverseFlag(const SidedControls& controls);
  void AlignReverseFlags();
  // A View item: the item's fixed view, drawn on the timer.
  void ShowFixedView(CanonicalView view);
  // What the pads do with the camera: a left press records the position; a
  // move with the left button held steps the camera once and redraws at once.
  using PadStep = void (*)(ViewCamera& camera, int32_t x, int32_t y);
  void PadMouseDown(PadStep press, platform::MouseButton button, int x, int y);
  void PadMouseMove(PadStep move, platform::ShiftState shift, int x, int y);
  // The view drawn now, and shown on the screen when there is a model.
  void RedrawView();


  void BuildMenu();
  void BuildViewGroup();
  void BuildCommonGroup();
  void BuildTimersAndDialogs();
  platform::ScrollBar* AddBar(QWidget* parent, int min, int max, int position);
  // Shows the Japanese text now and keeps the English one for SetEnglishCaptions.
  void Texts(const char* japanese, const char* english, std::function<void(const QString&)> apply);

  // Puts the model-data folder into an empty initial folder, empties the file
  // name and shows the dialog; the chosen path, or empty when cancelled.
  QString ExecuteFileDialog(FileDialog& dialog);
  // Enables or disables the commands that need a model.
  void EnableModelCommands(bool enabled);
  // The control a focus code names, or nullptr.
  QWidget* FocusControl(uint8_t code) const;
  // Asks a Yes/No question after the question beep; true for Yes.
  bool Confirm(const shared::Text& question, const shared::Text& caption, bool exclamation = false);
  // Confirm with the question icon under the caption "確認" / "Confirmation".
  bool ConfirmCommand(const shared::Text& question);
  void FormDestroy();

  Document doc_;
  WindowEffects effects_;
  std::vector<BarControls> bars_;        // the six bars of the wave and zigzag pages
  std::vector<SidedControls> sidedPages_;  // the twist and the spread page
  std::vector<std::function<void()>> english_;  // SetEnglishCaptions' work
  std::unique_ptr<FileDialog> openDialog_, saveDialog_;
  QString helpFile_;
};

// The main window and the object list of the running program (null before
// they are created and after they are gone).
extern TMainForm* MainForm;

}  // namespace morvane
