// The editing surfaces: the hit map, the drawing of the outline and the
// hidden outline, the four colours, the switch between the plain surface and
// the background bitmap's, the bitmap's load and clear, and File > New.
#include "window/mainform.h"

#include <algorithm>

#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/cursor.h"
#include "platform/imagecontrol.h"
#include "shared/clearimage.h"
#include "stelvik/bitmap.h"
#include "window/captions.h"
#include "window/messages.h"

namespace stelvik {

namespace {

// The bitmap dialog's texts; BmpLoadClick picks one half by language before the dialog opens.
constexpr Text kOpenDialogTitle{"BMPファイルのロード", "Load a BMP file"};
constexpr Text kOpenDialogFilter{"ビットマップファイル (*.bmp)|*.bmp|すべてのファイル (*.*)|*.*",
                                 "BMP files (*.bmp)|*.bmp|All files (*.*)|*.*"};

// A filter of description|pattern pairs as the dialog takes it: the
// descriptions, which name their patterns, one per line.
QString DialogFilter(const QString& pairs) {
  // Even-indexed parts are kept, e.g. "BMP files (*.bmp)|*.bmp|All files (*.*)|*.*" gives "BMP
  // files (*.bmp);;All files (*.*)", and Qt reads each pattern from inside the parentheses.
  const QStringList parts = pairs.split('|');
  QStringList descriptions;
  for (qsizetype i = 0; i < parts.size(); i += 2) descriptions.push_back(parts[i]);
  return descriptions.join(";;");
}

}  // namespace

// ---------------------------------------------------------------------------
// Hit map and drawing

void TMainForm::SizeMatching() {
  const platform::Canvas& current = CurrentImage().Canvas();
  // The hidden image and the hit map take the shown surface's size, so pixel tests and hit lookups
  // use the same coordinates.
  HiddenImage->Canvas().SetSize(current.Width(), current.Height());
  doc_.hitMap.Reset(current.Width(), current.Height());
}

void TMainForm::MakeHitMap() {
  const platform::Canvas& current = CurrentImage().Canvas();
  // The map is rebuilt from the dot list at the shown surface's size; callers run this after any
  // change to the dots' positions or count.
  stelvik::MakeHitMap(doc_.hitMap, doc_.outline.dots, PointCount(), current.Width(),
                      current.Height());
}

void TMainForm::RepaintBackground(platform::ImageControl& image) {
  // With a bitmap loaded, the background is a copy of it; otherwise the surface is filled with
  // BackColor.
  if (!doc_.BitmapFileName.isEmpty())
    image.Canvas().Assign(doc_.background);
  else
    shared::ClearImage(image, doc_.BackColor);
}

void TMainForm::DrawLines(platform::ImageControl& image, uint8_t mode) {
  // Only the editing states repaint the background first; in other states the lines are drawn over
  // the picture already there.
  switch (doc_.EditorState) {
    case kEntering: case kMovingOpen: case kClosed: case kMovingClosed:
      RepaintBackground(image);
      break;
    default:
      break;
  }
  DrawLineSet(image.Canvas(), mode, doc_.outline, View(), doc_.drawColors);
}

void TMainForm::DrawDots(platform::ImageControl& image) {
  if (doc_.outline.dots.Empty()) return;
  stelvik::DrawDots(image.Canvas(), doc_.outline.dots, doc_.hitMap, View(), doc_.drawColors);
  // The refresh happens here, so a DrawLines call shows up only once DrawDots follows it.
  image.Refresh();
}

void TMainForm::DrawHiddenOutline() {
  stelvik::DrawHiddenOutline(HiddenImage->Canvas(), doc_.outline.dots);
}

void TMainForm::SetDrawColor(platform::ImageControl& image, platform::TColor color, int index) {
  doc_.drawColors[static_cast<size_t>(index)] = color;
  DrawLines(image, doc_.EditorState == kEntering ? 0 : 1);
  DrawDots(image);
}

void TMainForm::ChooseDrawColor(int index) {
  if (doc_.EditorState == kBuilding) return;
  QColorDialog dialog(platform::ToQColor(ColorDialogColor), this);
  dialog.setObjectName("ColorDialog");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // A cancelled dialog changes neither the colour nor its panel.
  if (dialog.exec() != QDialog::Accepted) return;
  const platform::TColor chosen = platform::FromQRgb(dialog.selectedColor().rgb());
  // The chosen colour is kept and offered as the starting colour of the next dialog.
  ColorDialogColor = chosen;
  SetDrawColor(CurrentImage(), chosen, index);
  ColorPanels()[index]->SetColor(chosen);
}

std::array<ColorPanel*, 4> TMainForm::ColorPanels() const {
  return {NormalDPanel, FirstDPanel, NormalLPanel, LastLPanel};  // by colour index
}

// The four colours and their panels as at start.
void TMainForm::SetDefaultDrawColors() {
  doc_.drawColors = kDefaultDrawColors;
  for (size_t i = 0; i < doc_.drawColors.size(); ++i) ColorPanels()[i]->SetColor(doc_.drawColors[i]);
}

void TMainForm::SwitchImage(int8_t index) {
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  // index must be 0 or 1, because 1 - index picks the other surface. The shown surface moves to
  // 0,0, and the other is moved to kAway and hidden.
  platform::ImageControl* shown = ImageTable[index];
  platform::ImageControl* other = ImageTable[1 - index];
  shown->move(0, 0);
  shown->show();
  other->move(kAway, kAway);
  other->hide();
  doc_.CurrentImage = index;
  FitScrollBox();
}

// ---------------------------------------------------------------------------
// Background bitmap, File > New

bool TMainForm::ChooseBitmapFile(QString& fileName) {
  QFileDialog dialog(this, OpenDialogTitle);
  dialog.setObjectName("OpenDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(DialogFilter(OpenDialogFilter));
  // A cancel or an empty selection returns false and leaves fileName as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().constFirst();
  return true;
}

void TMainForm::BmpLoadClick() {
  if (doc_.EditorState == kBuilding) return;
  // Confirmation is asked only when something would be lost: a loaded bitmap or any dot.
  if ((!doc_.BitmapFileName.isEmpty() || !doc_.outline.dots.Empty()) &&
      !Confirm(doc_, kEraseImage))
    return;
  const bool japanese = Japanese(doc_);
  // The title and filter are set for the current language before ChooseBitmapFile reads them.
  OpenDialogTitle = QString::fromUtf8(japanese ? kOpenDialogTitle.japanese : kOpenDialogTitle.english);
  OpenDialogFilter = QString::fromUtf8(japanese ? kOpenDialogFilter.japanese : kOpenDialogFilter.english);
  QString fileName;
  if (!ChooseBitmapFile(fileName)) return;

  // Decoded once, before anything changes: a file that is refused leaves
  // the editor as it was.
  QImage picture;
  switch (LoadBitmapFile(fileName, picture)) {
    case BitmapStatus::Loaded: break;
    case BitmapStatus::NotBitmap: Show(doc_, kNotBitmap); return;
    case BitmapStatus::Truncated: Show(doc_, kTruncatedBitmap); return;
    case BitmapStatus::TooLarge: Show(doc_, kBitmapTooLarge); return;
    case BitmapStatus::TooManyPixels: Show(doc_, kBitmapTooManyPixels); return;
  }
  // The file name and the picture are stored only after a successful decode.
  doc_.BitmapFileName = fileName;
  doc_.background = std::move(picture);

  SwitchImage(1);
  Image2->Canvas().Assign(doc_.background);
  FitScrollBox();
  // Every list is cleared and entering restarts, so the outline starts empty on the new picture.
  ClearAllLists(doc_.outline);
  doc_.EditorState = kEntering;
  EnabledPopup(false);
  EnabledVertexMode(false);
  FinishItem->setEnabled(false);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  TransferItem->setEnabled(false);
  BmpClear->setEnabled(true);
  // This runs after the bitmap is assigned to the shown surface, so the hidden image and the hit
  // map take the bitmap's size.
  SizeMatching();
  SetImageCursors(platform::crDefault);
  SetSimplePanel(true);
  SimpleText->setText(doc_.BitmapFileName);
}

void TMainForm::BmpClearClick() {
  if (doc_.EditorState == kBuilding) return;
  doc_.BitmapFileName.clear();
  // Unlike a load, a clear keeps the outline and redraws it on the plain surface.
  doc_.background = QImage();
  SwitchImage(0);
  shared::ClearImage(*Image, doc_.BackColor);
  // The hidden image covers the whole plain surface again, whatever the
  // bitmap's size was; it keeps its drawing (and its size where the bitmap
  // was larger, for the points beyond the plain surface).
  platform::Canvas& hidden = HiddenImage->Canvas();
  const platform::Canvas& plain = Image->Canvas();
  // For example, a 1200x400 hidden image and an 800x600 plain surface give a 1200x600 hidden
  // image.
  hidden.SetSize(std::max(hidden.Width(), plain.Width()), std::max(hidden.Height(), plain.Height()));
  // The hit map is rebuilt at the plain surface's size, since that surface is now the current one.
  MakeHitMap();
  DrawLines(*Image, doc_.EditorState == kEntering ? 0 : 1);
  DrawDots(*Image);
  BmpClear->setEnabled(false);
  SetSimplePanel(false);
}

void TMainForm::ResetItemClick() {
  if (doc_.EditorState == kBuilding) return;
  // Unlike Delete All, New always asks first, and it also resets the colours, the background
  // colour and the bitmap.
  if (!Confirm(doc_, kAbandonData)) return;
  ClearAllLists(doc_.outline);
  doc_.EditorState = kEntering;
  SetDefaultDrawColors();
  doc_.BackColor = kScrollBoxColor;
  doc_.BitmapFileName.clear();
  doc_.background = QImage();
  BmpClear->setEnabled(false);
  SwitchImage(0);
  shared::ClearImage(*Image, doc_.BackColor);
  // This runs after the clear, so the hidden image and the hit map take the plain surface's size
  // and drop any larger bitmap size.
  SizeMatching();
  EnabledVertexMode(false);
  EnabledPopup(false);
  TransferItem->setEnabled(false);
  FinishItem->setEnabled(false);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  SimpleText->clear();
}

}  // namespace stelvik
