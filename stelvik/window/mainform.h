#pragma once
// The outline extruder's main window: the editing surfaces in the scroll
// box (the plain image and the image over a background bitmap) with the
// hidden outline image, the background, colour, vertex-mode and depth
// groups, the File and Help menus, the popup menu of the editor, the status
// bar and the progress box of the cap build.
//
// The handlers carry the outline editor: a state machine over the outline
// points (EditorState), the hit map that tells which point a pixel belongs
// to, the drawing of the outline, the background bitmap and the colours,
// the cap build on a worker thread and the hand-off to the modeler.
//
// The components are public: the English captions (captions.cpp) and the
// tests reach them.
//
// mainform.cpp builds the window; the handlers are grouped by what they serve:
//   editor.cpp         the editor's state machine: clicks, drags, the popup menu
//   images.cpp         the hit map, drawing, colours, the background bitmap, New
//   buildcommands.cpp  Divide and its worker, the depth bars, Transfer
// messages.h holds the boxes they show.

#include <QFrame>
#include <QImage>
#include <QMainWindow>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "outline/tempfile.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/mouse.h"
#include "platform/queuedcalls.h"
#include "stelvik/capbuild.h"
#include "stelvik/drawing.h"
#include "stelvik/hitmap.h"
#include "stelvik/lists.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStatusBar;

namespace platform {
class ImageControl;
class ScrollBar;
}  // namespace platform

namespace stelvik {

class TProcessBox;
class CapBuildWorker;

// The outline extruder's one document and the editor's state. Made with the
// window (the background's file name empty, Extremes all zero) and released
// with it.
// Colours and places the window's units share.
inline constexpr platform::TColor kBlack = 0x000000;
inline constexpr platform::TColor kWhite = 0xFFFFFF;
// The colour of the scroll box, the plain surface's fill.
inline constexpr platform::TColor kScrollBoxColor = kBlack;
// Where the surface that is not current waits, out of sight.
inline constexpr int kAway = -10000;

struct Document {
  OutlineDocument outline;
  int16_t LanguageId = 0;  // read once at start; 1041 selects the Japanese texts
  uint8_t EditorState = kEntering;
  int32_t SelectedDot = 0;
  Point PointerPos;
  HitMap hitMap;
  DrawColors drawColors = kDefaultDrawColors;
  platform::TColor BackColor = 0;
  QString BitmapFileName;  // full path; empty when there is no background
  QImage background;       // the background bitmap as decoded
  int8_t CurrentImage = 0;  // 0 the plain image, 1 the image over the bitmap
  // Set by Cancel (and by closing the window), polled by the worker, cleared
  // when the build has ended.
  std::atomic<bool> CancelRequested{false};
};

// A colour panel: a sunken frame showing a colour, clicked like a button.
class ColorPanel : public QFrame {
 public:
  explicit ColorPanel(QWidget* parent);
  void SetColor(platform::TColor color);
  platform::TColor Color() const { return color_; }
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  platform::TColor color_ = 0;
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* owner = nullptr);
  // A build still running is cancelled and waited for.
  ~TMainForm() override;

  Document& Doc() { return doc_; }
  const Document& Doc() const { return doc_; }

  // The image shown and edited: Image, or Image2 over a background bitmap.
  platform::ImageControl& CurrentImage() const;
  // The status bar's simple text, empty while the simple panel is off.
  QString StatusText() const;
  // Whether a cap build is running.
  bool Building() const { return worker_ != nullptr; }
  // Runs on the worker before each build (tests hold a build there).
  void SetBeforeBuild(std::function<void()> beforeBuild) { beforeBuild_ = std::move(beforeBuild); }

  // Cancels a running build, waits for the worker and finishes the build
  // as cancelled; nothing when none runs.
  void StopBuild();

  // ---- Handlers -------------------------------------------------------
  void SetPoint(platform::MouseButton button, platform::ShiftState shift, int X, int Y);
  void ImageMouseMove(platform::ShiftState shift, int X, int Y);
  void FinishItemClick();
  void ModifyItemClick();
  void DeleteOneClick();
  void DeleteAllClick();
  void DeleteOneItemClick() { DeleteOneClick(); }
  void DeleteAllItemClick() { DeleteAllClick(); }
  void VmoveButtonClick();
  void VcreateButtonClick();
  void VdeleteButtonClick();
  void DivideItemClick();
  void NormalDPanelClick() { ChooseDrawColor(kNormalDot); }
  void FirstDPanelClick() { ChooseDrawColor(kFirstDot); }
  void NormalLPanelClick() { ChooseDrawColor(kNormalLine); }
  void LastLPanelClick() { ChooseDrawColor(kLastLine); }
  void BmpLoadClick();
  void BmpClearClick();
  void ResetItemClick();
  void TransferItemClick();
  void ZScrollBar0Change();
  void ZScrollBar1Change();
  void FileExit();
  void HelpAbout();
  void FormClose();

  // ---- Methods the handlers share -------------------------------------
  void EnabledPopup(bool on);
  void EnabledVertexMode(bool on);
  void SizeMatching();
  void MakeHitMap();
  void DrawLines(platform::ImageControl& image, uint8_t mode);
  void DrawDots(platform::ImageControl& image);
  void DrawHiddenOutline();
  void SetDrawColor(platform::ImageControl& image, platform::TColor color, int index);
  void SwitchImage(int8_t index);

  // ---- Components -----------------------------------------------------
  QScrollArea* ScrollBox;
  platform::ImageControl* Image;
  platform::ImageControl* Image2;
  platform::ImageControl* ImageTable[2];
  QWidget* HidenScrollBox;
  platform::ImageControl* HiddenImage;
  QLabel* PointX;
  QLabel* PointY;
  QStatusBar* MainStatusBar;
  QLabel* SimpleText;  // the status bar's simple panel

  QGroupBox* BmpGroupBox;
  QPushButton* BmpLoad;
  QPushButton* BmpClear;
  QGroupBox* ColorGroupBox;
  ColorPanel* NormalDPanel;
  QLabel* NormalDLabel;
  ColorPanel* FirstDPanel;
  QLabel* FirstDLabel;
  ColorPanel* NormalLPanel;
  QLabel* NormalLLabel;
  ColorPanel* LastLPanel;
  QLabel* LastLLabel;
  QGroupBox* VertGroupBox;
  QRadioButton* OpRadioButton0;
  QRadioButton* OpRadioButton1;
  QRadioButton* OpRadioButton2;
  QGroupBox* ZGroupBox;
  QLabel* ZLabel0;
  QLabel* ZLabel1;
  platform::ScrollBar* ZScrollBar0;
  QLabel* ZLabel2;
  QLabel* ZLabel3;
  platform::ScrollBar* ZScrollBar1;

  QMenu* FileMenu;
  QAction* ResetItem;
  QAction* TransferItem;
  QAction* N2;
  QAction* FileExitItem;
  QMenu* HelpMenu;
  QAction* HelpAboutItem;

  QMenu* PopupMenu;
  QAction* DeleteOne;
  QAction* DeleteAll;
  QAction* N1;
  QAction* FinishItem;
  QAction* DivideItem;
  QAction* ModifyItem;
  QAction* N4;
  QAction* CancelItem;

  // The open dialog's title and filter, set by BmpLoadClick.
  QString OpenDialogTitle;
  QString OpenDialogFilter;
  // The colour the colour dialog shows next: the one chosen last.
  platform::TColor ColorDialogColor = 0;

  TProcessBox* ProcessBox;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildEditingArea();
  void BuildMenus();
  void BuildGroups();

  bool InValidArea(int X, int Y) const;
  VertexMode SelectedVertexMode() const;
  EditorView View() const;
  int32_t PointCount() const;  // the outline's points, without a closing copy
  bool SegmentsOfOutlineCross() const;
  void SetImageCursors(platform::TCursor cursor);
  void RepaintBackground(platform::ImageControl& image);
  void SetSimplePanel(bool on);
  void ShowCounts(bool withBitmapName);
  void FitScrollBox();
  void SetBuildCommandsEnabled(bool on);

  void AddPoint(int X, int Y);
  void DeletePoint();
  void InsertPoint(int X, int Y);
  void DropPoint(int X, int Y);
  void ChooseDrawColor(int index);
  std::array<ColorPanel*, 4> ColorPanels() const;
  void SetDefaultDrawColors();
  bool ChooseBitmapFile(QString& fileName);

  void ProgressReport(uint64_t build, int32_t value);
  void BuildFinished(uint64_t build, BuildResult result);
  void EndBuild(BuildResult result);

  Document doc_;
  outline::TempFileHandle tempFile_;
  std::unique_ptr<CapBuildWorker> worker_;
  // The worker's progress and end, run on the GUI thread; a child of the
  // window, it goes after the window has waited for the worker.
  platform::QueuedCalls* buildReports_ = new platform::QueuedCalls(this);
  uint64_t buildNumber_ = 0;  // of the running build; 0 when none runs
  uint64_t lastBuild_ = 0;
  std::function<void()> beforeBuild_;
};

}  // namespace stelvik
