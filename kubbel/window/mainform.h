#pragma once
// Kubbel's main window: five scroll bars that decide the rounded box, its
// front view with the face and vertex counts, and the File and Help menus.
// Everything runs synchronously in the handlers on the GUI thread.

#include <QMainWindow>

#include <cstdint>

#include "kubbel/boxmesh.h"
#include "kubbel/preview.h"
#include "platform/canvas.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QStatusBar;

namespace platform {
class ImageControl;
class ScrollBar;
}  // namespace platform

namespace kubbel {

// The system default language id, read once at start: 1041 keeps the
// Japanese texts; any other value puts English captions and hints in place.
// The hand-off's messages are Japanese whatever it holds.
extern int16_t LanguageId;

// A colour record: red, green and blue, 0..255 each.
struct ColourRecord {
  int16_t red = 0;
  int16_t green = 0;
  int16_t blue = 0;
};

// The colour value with red in bits 0-7, green in 8-15 and blue in 16-23.
platform::TColor MakeRGB(int16_t red, int16_t green, int16_t blue);

// Fills the whole image with the colour of the record.
void ClearImage(platform::ImageControl& image, const ColourRecord& colour);

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window with the bars at their start positions, draws the
  // default box and its counts, and puts the English texts in place unless
  // LanguageId is 1041.
  explicit TMainForm(QWidget* owner = nullptr);

  // The five bar positions, read at the moment of the call.
  BoxParameters Parameters() const;

  // The window's components.
  platform::ImageControl* BoxImage = nullptr;  // the 248 x 248 front view
  QGroupBox* GroupBox = nullptr;
  platform::ScrollBar* RoundScrollBar = nullptr;
  platform::ScrollBar* SegmentScrollBar = nullptr;
  platform::ScrollBar* HDivideScrollBar = nullptr;
  platform::ScrollBar* VDivideScrollBar = nullptr;
  platform::ScrollBar* ZDivideScrollBar = nullptr;
  QLabel* RoundLabel = nullptr;
  QLabel* SegmentLabel = nullptr;
  QLabel* HDivideLabel = nullptr;
  QLabel* VDivideLabel = nullptr;
  QLabel* ZDivideLabel = nullptr;
  QLabel* RoundValue = nullptr;
  QLabel* FragmentValue = nullptr;
  QLabel* HDivideValue = nullptr;
  QLabel* VDivideValue = nullptr;
  QLabel* ZDivideValue = nullptr;
  QStatusBar* StatusLine = nullptr;
  QLabel* StatusText = nullptr;  // the status bar's one simple panel
  QMenu* FileMenu = nullptr;
  QAction* TransportItem = nullptr;
  QAction* N4 = nullptr;
  QAction* FileExitItem = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* HelpAboutItem = nullptr;

 private:
  void BuildLayout();

  // Handlers.
  void TransportItemClick();
  void FileExit();
  void HelpAbout();
  void ScrollBarChange(platform::ScrollBar* sender);

  void ShowCounts();
  void SetEnglishCaptions();

  // The front view, redrawn whole from the bar positions.
  void DrawPreview();
  void DrawFlatFaces(const BoxParameters& params, const PreviewMeasures& m);
  void DrawCorners(const BoxParameters& params, const PreviewMeasures& m);
  void DrawDivisionLines(const BoxParameters& params, const PreviewMeasures& m);
  void DrawCornerMeshes(const BoxParameters& params, const PreviewMeasures& m);
};

// The program: one instance at a time ("KubbelMutex"; a second start brings
// the running window to the front and ends with 0), the main window and its
// message loop. Returns 0.
int WinMain(int argc, char** argv);

}  // namespace kubbel
