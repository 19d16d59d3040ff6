#include "window/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include <string>

#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/imagecontrol.h"
#include "platform/language.h"
#include "platform/scrollbar.h"
#include "shared/about.h"
#include "shared/clearimage.h"
#include "stelvik/bitmap.h"
#include "stelvik/geometry.h"
#include "stelvik/solid.h"
#include "window/buildworker.h"
#include "window/captions.h"
#include "window/progressbox.h"

namespace stelvik {

namespace {

// Client area and layout sizes of the window, in pixels.
constexpr int kClientWidth = 580;
constexpr int kClientHeight = 357;
constexpr int kStatusBarTop = 338;
constexpr int kStatusBarHeight = 19;
constexpr int kPlainImageWidth = 417;
constexpr int kPlainImageHeight = 329;
// Where the surface that is not current waits, out of sight.
constexpr int kAway = -10000;

constexpr platform::TColor kBlack = 0x000000;
constexpr platform::TColor kWhite = 0xFFFFFF;
// The colour of the scroll box, the plain surface's fill.
constexpr platform::TColor kScrollBoxColor = kBlack;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// A message box of the editor: text and caption in the program's language.
struct Message {
  const char* japanese;
  const char* english;
  const char* japaneseCaption;
  const char* englishCaption;
};

constexpr Message kLinesCross{"ラインが交差しています。", "This line cross others.", "エラー",
                              "Error"};
constexpr Message kDotTooNear{"点が近すぎます。", "This dot is too near others", "エラー", "Error"};
constexpr Message kCannotDelete{"これ以上、頂点を削除できません。", "You cannot delete dot more.",
                                "エラー", "Error"};
constexpr Message kEraseImage{"現在作成されているイメージを破棄してよろしいですか？",
                              "Do you erase this image?", "確認", "Confirmation"};
constexpr Message kAbandonData{"データを消去します。よろしいですか？",
                               "This command will abandon current data.\nAre you sure?", "確認",
                               "Confirmation"};
constexpr Message kNotBitmap{"このファイルはBMPファイルとして読み込めません。",
                             "This file cannot be read as a BMP file.", "エラー", "Error"};
constexpr Message kTruncatedBitmap{"BMPファイルが途中で切れています。",
                                   "This BMP file is cut short.", "エラー", "Error"};
constexpr Message kBitmapTooLarge{"ビットマップが大きすぎます（縦横8192ピクセルまで）。",
                                  "This bitmap is too large (8192 pixels a side at most).",
                                  "エラー", "Error"};
constexpr Message kOutOfMemory{"メモリが足りないため分割できませんでした。",
                               "There was not enough memory to divide.", "エラー", "Error"};

constexpr Text kOpenDialogTitle{"BMPファイルのロード", "Load a BMP file"};
constexpr Text kOpenDialogFilter{"ビットマップファイル (*.bmp)|*.bmp|すべてのファイル (*.*)|*.*",
                                 "BMP files (*.bmp)|*.bmp|All files (*.*)|*.*"};

// A filter of description|pattern pairs as the dialog takes it: the
// descriptions, which name their patterns, one per line.
QString DialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split('|');
  QStringList descriptions;
  for (qsizetype i = 0; i < parts.size(); i += 2) descriptions.push_back(parts[i]);
  return descriptions.join(";;");
}

}  // namespace

// ---------------------------------------------------------------------------
// Colour panels

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setAutoFillBackground(true);
  SetColor(0);
}

void ColorPanel::SetColor(platform::TColor color) {
  color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, platform::ToQColor(color));
  setPalette(palette);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick();
}

// ---------------------------------------------------------------------------
// The window

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  setObjectName("MainForm");
  setWindowTitle("Stelvik");
  // A fixed single border with the system menu and the minimise box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont uiFont = font();
  uiFont.setPixelSize(12);
  setFont(uiFont);

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kStatusBarTop);
  setCentralWidget(client);
  BuildEditingArea();
  BuildMenus();
  BuildGroups();

  // The outline lists start empty and the editor in state 0; Image is the
  // current surface, and the hidden image and the hit map take its size.
  ImageTable[0] = Image;
  ImageTable[1] = Image2;
  doc_.CurrentImage = 0;
  SizeMatching();
  SetDefaultDrawColors();
  doc_.BackColor = kScrollBoxColor;
  // Nothing drawn yet: the surface shows the scroll box's colour.
  shared::ClearImage(*Image, doc_.BackColor);
  SetEnglishCaptions(*this);

  ProcessBox = new TProcessBox(doc_.CancelRequested, doc_.LanguageId, this);
  ProcessBox->hide();

  move(48, 38);
  adjustSize();
  setFixedSize(size());
}

TMainForm::~TMainForm() {
  if (worker_) {
    doc_.CancelRequested.store(true);
    worker_.reset();  // waits for the worker
    platform::SetScreenCursor(platform::crDefault);
  }
}

void TMainForm::BuildEditingArea() {
  QWidget* client = centralWidget();
  ScrollBox = new QScrollArea(client);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setGeometry(0, 0, 425, 337);
  QPalette black = ScrollBox->palette();
  black.setColor(QPalette::Window, platform::ToQColor(kScrollBoxColor));
  ScrollBox->setPalette(black);
  ScrollBox->setBackgroundRole(QPalette::Window);
  ScrollBox->setAutoFillBackground(true);
  auto* surfaces = new QWidget;
  surfaces->setObjectName("ScrollBoxContents");
  surfaces->setPalette(black);
  surfaces->setAutoFillBackground(true);

  const auto makeImage = [this](QWidget* parent, const char* name, int width, int height) {
    auto* image = new platform::ImageControl(width, height, parent);
    image->setObjectName(name);
    connect(image, &platform::ImageControl::MouseDown, this, &TMainForm::SetPoint);
    connect(image, &platform::ImageControl::MouseMove, this, &TMainForm::ImageMouseMove);
    return image;
  };
  Image = makeImage(surfaces, "Image", kPlainImageWidth, kPlainImageHeight);
  Image->move(0, 0);
  Image2 = makeImage(surfaces, "Image2", 480, 360);
  Image2->move(280, 400);
  Image2->hide();
  ScrollBox->setWidget(surfaces);
  surfaces->resize(kPlainImageWidth, kPlainImageHeight);

  HidenScrollBox = new QWidget(client);
  HidenScrollBox->setObjectName("HidenScrollBox");
  HidenScrollBox->setGeometry(0, 424, 425, 105);
  HidenScrollBox->hide();
  HiddenImage = new platform::ImageControl(417, 97, HidenScrollBox);
  HiddenImage->setObjectName("HiddenImage");
  HiddenImage->hide();

  PointX = new QLabel("PointX", client);
  PointX->setObjectName("PointX");
  PointX->move(440, 336);
  PointX->hide();
  PointY = new QLabel("PointY", client);
  PointY->setObjectName("PointY");
  PointY->move(496, 336);
  PointY->hide();

  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName("MainStatusBar");
  MainStatusBar->setSizeGripEnabled(false);
  MainStatusBar->setFixedHeight(kStatusBarHeight);
  SimpleText = new QLabel(MainStatusBar);
  SimpleText->setObjectName("SimpleText");
  MainStatusBar->addPermanentWidget(SimpleText, 1);
  SimpleText->hide();
  setStatusBar(MainStatusBar);
}

void TMainForm::BuildMenus() {
  const auto addItem = [this](QMenu* menu, const char* name, const char* caption, bool enabled,
                              void (TMainForm::*handler)()) {
    QAction* item = menu->addAction(Utf8(caption));
    item->setObjectName(name);
    item->setEnabled(enabled);
    if (handler) connect(item, &QAction::triggered, this, handler);
    return item;
  };
  const auto addSeparator = [](QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
  };

  FileMenu = menuBar()->addMenu(Utf8(captions::FileMenu.japanese));
  FileMenu->setObjectName("FileMenu");
  FileMenu->setToolTipsVisible(true);
  ResetItem = addItem(FileMenu, "ResetItem", captions::ResetItem.japanese, true,
                      &TMainForm::ResetItemClick);
  TransferItem = addItem(FileMenu, "TransferItem", captions::TransferItem.japanese, false,
                         &TMainForm::TransferItemClick);
  N2 = addSeparator(FileMenu, "N2");
  FileExitItem = addItem(FileMenu, "FileExitItem", captions::FileExitItem.japanese, true,
                         &TMainForm::FileExit);
  FileExitItem->setToolTip(Utf8(hints::FileExitItem));

  HelpMenu = menuBar()->addMenu(Utf8(captions::HelpMenu.japanese));
  HelpMenu->setObjectName("HelpMenu");
  HelpMenu->setToolTipsVisible(true);
  HelpAboutItem = addItem(HelpMenu, "HelpAboutItem", captions::HelpAboutItem.japanese, true,
                          &TMainForm::HelpAbout);
  HelpAboutItem->setToolTip(Utf8(hints::HelpAboutItem));

  // Opened only by SetPoint.
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  DeleteOne = addItem(PopupMenu, "DeleteOne", captions::DeleteOne.japanese, false,
                      &TMainForm::DeleteOneClick);
  DeleteAll = addItem(PopupMenu, "DeleteAll", captions::DeleteAll.japanese, false,
                      &TMainForm::DeleteAllClick);
  N1 = addSeparator(PopupMenu, "N1");
  FinishItem = addItem(PopupMenu, "FinishItem", captions::FinishItem.japanese, false,
                       &TMainForm::FinishItemClick);
  DivideItem = addItem(PopupMenu, "DivideItem", captions::DivideItem.japanese, false,
                       &TMainForm::DivideItemClick);
  ModifyItem = addItem(PopupMenu, "ModifyItem", captions::ModifyItem.japanese, false,
                       &TMainForm::ModifyItemClick);
  N4 = addSeparator(PopupMenu, "N4");
  // Choosing it only closes the menu.
  CancelItem = addItem(PopupMenu, "CancelItem", captions::CancelItem.japanese, true, nullptr);
}

void TMainForm::BuildGroups() {
  QWidget* client = centralWidget();
  const auto group = [client](const char* name, const Text& caption, QRect geometry) {
    auto* box = new QGroupBox(Utf8(caption.japanese), client);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
  };
  const auto label = [](QWidget* parent, const char* name, const char* caption, QPoint at) {
    auto* text = new QLabel(Utf8(caption), parent);
    text->setObjectName(name);
    text->move(at);
    text->adjustSize();
    return text;
  };

  BmpGroupBox = group("BmpGroupBox", captions::BmpGroupBox, {432, 0, 145, 49});
  BmpLoad = new QPushButton(Utf8(captions::BmpLoad.japanese), BmpGroupBox);
  BmpLoad->setObjectName("BmpLoad");
  BmpLoad->setGeometry(8, 16, 65, 25);
  BmpLoad->setToolTip(Utf8(hints::BmpLoad.japanese));
  connect(BmpLoad, &QPushButton::clicked, this, &TMainForm::BmpLoadClick);
  BmpClear = new QPushButton(Utf8(captions::BmpClear.japanese), BmpGroupBox);
  BmpClear->setObjectName("BmpClear");
  BmpClear->setGeometry(72, 16, 63, 25);
  BmpClear->setToolTip(Utf8(hints::BmpClear.japanese));
  BmpClear->setEnabled(false);
  connect(BmpClear, &QPushButton::clicked, this, &TMainForm::BmpClearClick);

  ColorGroupBox = group("ColorGroupBox", captions::ColorGroupBox, {432, 56, 145, 113});
  const auto panel = [this](const char* name, const Text& hint, int top,
                            void (TMainForm::*handler)()) {
    auto* colorPanel = new ColorPanel(ColorGroupBox);
    colorPanel->setObjectName(name);
    colorPanel->setGeometry(8, top, 25, 17);
    colorPanel->setToolTip(Utf8(hint.japanese));
    colorPanel->OnClick = [this, handler] { (this->*handler)(); };
    return colorPanel;
  };
  NormalDPanel = panel("NormalDPanel", hints::NormalDPanel, 16, &TMainForm::NormalDPanelClick);
  NormalDLabel = label(ColorGroupBox, "NormalDLabel", captions::NormalDLabel.japanese, {48, 16});
  FirstDPanel = panel("FirstDPanel", hints::FirstDPanel, 40, &TMainForm::FirstDPanelClick);
  FirstDLabel = label(ColorGroupBox, "FirstDLabel", captions::FirstDLabel.japanese, {48, 40});
  NormalLPanel = panel("NormalLPanel", hints::NormalLPanel, 64, &TMainForm::NormalLPanelClick);
  NormalLLabel = label(ColorGroupBox, "NormalLLabel", captions::NormalLLabel.japanese, {48, 64});
  LastLPanel = panel("LastLPanel", hints::LastLPanel, 88, &TMainForm::LastLPanelClick);
  LastLLabel = label(ColorGroupBox, "LastLLabel", captions::LastLLabel.japanese, {48, 88});

  VertGroupBox = group("VertGroupBox", captions::VertGroupBox, {432, 176, 145, 65});
  const auto radio = [this](const char* name, const Text& caption, const Text& hint, int top) {
    auto* button = new QRadioButton(Utf8(caption.japanese), VertGroupBox);
    button->setObjectName(name);
    button->setGeometry(32, top, 105, 17);
    button->setToolTip(Utf8(hint.japanese));
    button->setEnabled(false);
    return button;
  };
  OpRadioButton0 = radio("OpRadioButton0", captions::OpRadioButton0, hints::OpRadioButton0, 14);
  OpRadioButton1 = radio("OpRadioButton1", captions::OpRadioButton1, hints::OpRadioButton1, 30);
  OpRadioButton2 = radio("OpRadioButton2", captions::OpRadioButton2, hints::OpRadioButton2, 46);
  OpRadioButton0->setChecked(true);

  ZGroupBox = group("ZGroupBox", captions::ZGroupBox, {432, 248, 145, 89});
  const auto valueLabel = [](QWidget* parent, const char* name, const char* caption, int right,
                             int top) {
    auto* text = new QLabel(Utf8(caption), parent);
    text->setObjectName(name);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setGeometry(right - 30, top, 30, 12);
    return text;
  };
  const auto bar = [this](const char* name, const Text& hint, int min, int top,
                          void (TMainForm::*handler)()) {
    auto* scrollBar = new platform::ScrollBar(Qt::Horizontal, ZGroupBox);
    scrollBar->setObjectName(name);
    scrollBar->setGeometry(8, top, 127, 17);
    scrollBar->SetParams(16, min, 32);
    scrollBar->SetTabStop(false);
    scrollBar->setToolTip(Utf8(hint.japanese));
    connect(scrollBar, &platform::ScrollBar::Change, this, handler);
    return scrollBar;
  };
  ZLabel0 = label(ZGroupBox, "ZLabel0", captions::ZLabel0.japanese, {5, 13});
  ZLabel1 = valueLabel(ZGroupBox, "ZLabel1", "16", 120, 13);
  ZScrollBar0 = bar("ZScrollBar0", hints::ZScrollBar0, 1, 26, &TMainForm::ZScrollBar0Change);
  ZLabel2 = label(ZGroupBox, "ZLabel2", captions::ZLabel2.japanese, {5, 53});
  ZLabel3 = valueLabel(ZGroupBox, "ZLabel3", "160", 121, 53);
  ZScrollBar1 = bar("ZScrollBar1", hints::ZScrollBar1, 0, 66, &TMainForm::ZScrollBar1Change);
}

// ---------------------------------------------------------------------------
// Small helpers

namespace {

bool Japanese(const Document& doc) { return doc.LanguageId == platform::kLangJapanese; }

void Show(const Document& doc, const Message& message) {
  const bool japanese = Japanese(doc);
  platform::MessageBox(japanese ? message.japanese : message.english,
                       japanese ? message.japaneseCaption : message.englishCaption,
                       platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// An edit refused: the asterisk beep, then the box.
void Refuse(const Document& doc, const Message& message) {
  platform::MessageBeep(platform::MsgIcon::Asterisk);
  Show(doc, message);
}

bool Confirm(const Document& doc, const Message& message) {
  const bool japanese = Japanese(doc);
  return platform::MessageBox(japanese ? message.japanese : message.english,
                              japanese ? message.japaneseCaption : message.englishCaption,
                              platform::MsgButtons::OkCancel,
                              platform::MsgIcon::Question) == platform::MsgResult::Ok;
}

}  // namespace

platform::ImageControl& TMainForm::CurrentImage() const { return *ImageTable[doc_.CurrentImage]; }

QString TMainForm::StatusText() const {
  return SimpleText->isVisibleTo(MainStatusBar) ? SimpleText->text() : QString();
}

bool TMainForm::InValidArea(int X, int Y) const {
  const platform::Canvas& canvas = CurrentImage().Canvas();
  return X >= kDotReach && X < canvas.Width() - 4 && Y >= kDotReach && Y < canvas.Height() - 4;
}

VertexMode TMainForm::SelectedVertexMode() const {
  if (OpRadioButton1->isChecked()) return VertexMode::Create;
  if (OpRadioButton2->isChecked()) return VertexMode::Delete;
  return VertexMode::Move;
}

EditorView TMainForm::View() const {
  return {doc_.EditorState, doc_.SelectedDot, doc_.PointerPos, SelectedVertexMode()};
}

int32_t TMainForm::PointCount() const {
  const bool closingCopy = doc_.EditorState == kBuilding || doc_.EditorState == kBuilt;
  return doc_.outline.dots.Count() - (closingCopy ? 1 : 0);
}

// Whether any two segments of the outline, the closing one included, meet.
bool TMainForm::SegmentsOfOutlineCross() const {
  const DotList& dots = doc_.outline.dots;
  const int32_t n = dots.Count();
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      if (i != j && DotLinesCross(dots, i, j) == -1) return true;
  return false;
}

void TMainForm::SetImageCursors(platform::TCursor cursor) {
  Image->SetCursor(cursor);
  Image2->SetCursor(cursor);
}

void TMainForm::SetSimplePanel(bool on) { SimpleText->setVisible(on); }

// "F:" faces " V:" vertices of the solid Transfer would write, and after two
// blanks the background's file name.
void TMainForm::ShowCounts(bool withBitmapName) {
  int32_t vertices = 0, faces = 0;
  CountVerticesFaces(doc_.outline, ZScrollBar0->Position(), ZScrollBar1->Position(), vertices,
                     faces);
  QString text = QString("F:%1 V:%2").arg(faces).arg(vertices);
  if (withBitmapName) text += "  " + doc_.BitmapFileName;
  SetSimplePanel(true);
  SimpleText->setText(text);
}

void TMainForm::FitScrollBox() {
  const platform::Canvas& canvas = CurrentImage().Canvas();
  ScrollBox->widget()->resize(canvas.Width(), canvas.Height());
}

void TMainForm::EnabledPopup(bool on) {
  DeleteOne->setEnabled(on);
  DeleteAll->setEnabled(on);
}

void TMainForm::EnabledVertexMode(bool on) {
  OpRadioButton0->setEnabled(on);
  OpRadioButton1->setEnabled(on);
  OpRadioButton2->setEnabled(on);
}

void TMainForm::VmoveButtonClick() { OpRadioButton0->setChecked(true); }
void TMainForm::VcreateButtonClick() { OpRadioButton1->setChecked(true); }
void TMainForm::VdeleteButtonClick() { OpRadioButton2->setChecked(true); }

// ---------------------------------------------------------------------------
// Hit map and drawing

void TMainForm::SizeMatching() {
  const platform::Canvas& current = CurrentImage().Canvas();
  HiddenImage->Canvas().SetSize(current.Width(), current.Height());
  doc_.hitMap.Reset(current.Width(), current.Height());
}

void TMainForm::MakeHitMap() {
  const platform::Canvas& current = CurrentImage().Canvas();
  stelvik::MakeHitMap(doc_.hitMap, doc_.outline.dots, PointCount(), current.Width(),
                      current.Height());
}

void TMainForm::RepaintBackground(platform::ImageControl& image) {
  if (!doc_.BitmapFileName.isEmpty())
    image.Canvas().Assign(doc_.background);
  else
    shared::ClearImage(image, doc_.BackColor);
}

void TMainForm::DrawLines(platform::ImageControl& image, uint8_t mode) {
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
  if (dialog.exec() != QDialog::Accepted) return;
  const platform::TColor chosen = platform::FromQRgb(dialog.selectedColor().rgb());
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
// The editor

void TMainForm::SetPoint(platform::MouseButton button, platform::ShiftState, int X, int Y) {
  if (!InValidArea(X, Y)) return;
  uint8_t& state = doc_.EditorState;
  switch (button) {
    case platform::mbLeft:
      if (state == kEntering || state == kClosed) {
        const int32_t h = doc_.hitMap(X, Y);
        if (h != -1) {
          doc_.SelectedDot = h;
          if (state == kEntering) {
            state = kMovingOpen;
          } else if (SelectedVertexMode() == VertexMode::Move) {
            state = kMovingClosed;
          } else if (SelectedVertexMode() == VertexMode::Delete) {
            DeletePoint();
          }
        } else if (state == kEntering) {
          AddPoint(X, Y);
        } else if (SelectedVertexMode() == VertexMode::Create &&
                   HiddenImage->Canvas().Pixel(X, Y) != kWhite) {
          InsertPoint(X, Y);
        }
      } else if (state == kMovingOpen || state == kMovingClosed) {
        DropPoint(X, Y);
      }
      return;
    case platform::mbRight:
      if (state == kEntering || state == kClosed || state == kBuilt) {
        // The menu's right edge at the click.
        const QPoint click = CurrentImage().mapToGlobal(QPoint(X, Y));
        PopupMenu->popup(click - QPoint(PopupMenu->sizeHint().width(), 0));
      } else if (state == kMovingOpen || state == kMovingClosed) {
        state = state == kMovingOpen ? kEntering : kClosed;  // the move is abandoned
        DrawLines(CurrentImage(), 2);
        DrawDots(CurrentImage());
      }
      return;
    case platform::mbMiddle:
      return;
  }
}

void TMainForm::AddPoint(int X, int Y) {
  DotList& dots = doc_.outline.dots;
  dots.AddDot(X, Y);
  const int32_t n = dots.Count();
  DrawLines(CurrentImage(), 0);
  DrawDots(CurrentImage());
  for (int32_t i = 0; i <= n - 3; ++i) {
    if (DotLinesCross(dots, i, n - 2) == -1) {
      Refuse(doc_, kLinesCross);
      DeleteOneClick();
      return;
    }
  }
  doc_.hitMap.Stamp({X, Y}, n - 1);
  UpdateExtremes(doc_.outline.Extremes, dots, X, Y);
  EnabledPopup(true);
  if (n >= 3) FinishItem->setEnabled(true);
}

void TMainForm::DeletePoint() {
  DotList& dots = doc_.outline.dots;
  const int32_t s = doc_.SelectedDot;
  const Point p = dots.GetDot(s);
  if (!DeleteDotAt(dots, s, doc_.LanguageId)) return;
  if (SegmentsOfOutlineCross()) {
    MakeHitMap();
    DrawLines(CurrentImage(), 2);
    DrawDots(CurrentImage());
    Refuse(doc_, kLinesCross);
    dots.InsertDot(s, p.x, p.y);
    MakeHitMap();
    return;
  }
  MakeHitMap();
  DrawHiddenOutline();
}

void TMainForm::InsertPoint(int X, int Y) {
  Point q{X, Y};
  const platform::Canvas& hidden = HiddenImage->Canvas();
  if (FindInsertPosition(hidden, doc_.hitMap, PointCount(), q, 0) == -1) return;
  const int32_t k = FindInsertPosition(hidden, doc_.hitMap, PointCount(), q, 1);
  if (k < 0) return;
  doc_.outline.dots.InsertDot(k, q.x, q.y);
  MakeHitMap();
}

void TMainForm::DropPoint(int X, int Y) {
  DotList& dots = doc_.outline.dots;
  // The point goes where the click is; the last pointer movement may have
  // been reported elsewhere.
  doc_.PointerPos = {X, Y};
  const int32_t s = doc_.SelectedDot;
  const Point p = dots.GetDot(s);
  dots.SetDot(s, X, Y);
  if (SegmentsOfOutlineCross()) {
    Refuse(doc_, kLinesCross);
    dots.SetDot(s, p.x, p.y);
    return;
  }
  const int32_t h = doc_.hitMap(doc_.PointerPos);
  if (h != -1 && h != s) {
    Refuse(doc_, kDotTooNear);
    dots.SetDot(s, p.x, p.y);
    return;
  }
  MakeHitMap();
  DrawHiddenOutline();
  UpdateExtremes(doc_.outline.Extremes, dots, X, Y);
  doc_.EditorState = doc_.EditorState == kMovingOpen ? kEntering : kClosed;
}

void TMainForm::ImageMouseMove(platform::ShiftState, int X, int Y) {
  if (!InValidArea(X, Y)) return;
  PointX->setText(QString::number(X));
  PointY->setText(QString::number(Y));
  doc_.PointerPos = {X, Y};
  switch (doc_.EditorState) {
    case kEntering: case kMovingOpen: case kClosed: case kMovingClosed:
      DrawLines(CurrentImage(), 2);
      DrawDots(CurrentImage());
      break;
    default:
      break;
  }
}

void TMainForm::FinishItemClick() {
  DotList& dots = doc_.outline.dots;
  if (doc_.EditorState != kEntering || dots.Count() < 3) return;
  if (CloseOutline(dots) == -1) {
    Refuse(doc_, kLinesCross);
    doc_.EditorState = kEntering;
    DeleteOneClick();
    return;
  }
  DrawLines(CurrentImage(), 0);
  DrawDots(CurrentImage());
  dots.RemoveLastDot();
  SetImageCursors(platform::crCross);
  EnabledVertexMode(true);
  DrawHiddenOutline();
  FinishItem->setEnabled(false);
  DivideItem->setEnabled(true);
  doc_.EditorState = kClosed;
}

void TMainForm::ModifyItemClick() {
  if (doc_.EditorState != kBuilt) return;
  OutlineDocument& outline = doc_.outline;
  outline.dots.RemoveLastDot();
  outline.vertices.ClearVertices();
  outline.edges.ClearEdges();
  outline.triangles.ClearTriangles();
  SetImageCursors(platform::crCross);
  EnabledVertexMode(true);
  DrawHiddenOutline();
  DivideItem->setEnabled(true);
  TransferItem->setEnabled(false);
  doc_.EditorState = kClosed;
  ModifyItem->setEnabled(false);
}

void TMainForm::DeleteOneClick() {
  OutlineDocument& outline = doc_.outline;
  if (doc_.EditorState == kBuilding) return;
  if (doc_.EditorState == kClosed && outline.dots.Count() <= 3) {
    Refuse(doc_, kCannotDelete);
    return;
  }
  outline.dots.RemoveLastDot();
  if (doc_.EditorState == kBuilt) {
    // The first removal took the closing copy: the last point goes too, and the cap.
    outline.dots.RemoveLastDot();
    outline.ridges.ClearRidges();
    outline.vertices.ClearVertices();
    outline.edges.ClearEdges();
    outline.triangles.ClearTriangles();
  }
  doc_.EditorState = kEntering;
  MakeHitMap();
  RepaintBackground(CurrentImage());
  SetImageCursors(platform::crDefault);
  DrawLines(CurrentImage(), 0);
  DrawDots(CurrentImage());
  EnabledVertexMode(false);
  const int32_t n = outline.dots.Count();
  if (n == 0) EnabledPopup(false);
  FinishItem->setEnabled(n >= 3);
  TransferItem->setEnabled(false);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  SetSimplePanel(false);
}

void TMainForm::DeleteAllClick() {
  if (doc_.EditorState == kBuilding) return;
  RepaintBackground(CurrentImage());
  doc_.hitMap.ClearEntries();
  ClearAllLists(doc_.outline);
  SetImageCursors(platform::crDefault);
  EnabledPopup(false);
  EnabledVertexMode(false);
  TransferItem->setEnabled(false);
  FinishItem->setEnabled(false);
  doc_.EditorState = kEntering;
  shared::ClearImage(*HiddenImage, kBlack);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  SetSimplePanel(false);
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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().constFirst();
  return true;
}

void TMainForm::BmpLoadClick() {
  if (doc_.EditorState == kBuilding) return;
  if ((!doc_.BitmapFileName.isEmpty() || !doc_.outline.dots.Empty()) &&
      !Confirm(doc_, kEraseImage))
    return;
  const bool japanese = Japanese(doc_);
  OpenDialogTitle = Utf8(japanese ? kOpenDialogTitle.japanese : kOpenDialogTitle.english);
  OpenDialogFilter = Utf8(japanese ? kOpenDialogFilter.japanese : kOpenDialogFilter.english);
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
  }
  doc_.BitmapFileName = fileName;
  doc_.background = std::move(picture);

  SwitchImage(1);
  Image2->Canvas().Assign(doc_.background);
  FitScrollBox();
  ClearAllLists(doc_.outline);
  doc_.EditorState = kEntering;
  EnabledPopup(false);
  EnabledVertexMode(false);
  FinishItem->setEnabled(false);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  TransferItem->setEnabled(false);
  BmpClear->setEnabled(true);
  SizeMatching();
  SetImageCursors(platform::crDefault);
  SetSimplePanel(true);
  SimpleText->setText(doc_.BitmapFileName);
}

void TMainForm::BmpClearClick() {
  if (doc_.EditorState == kBuilding) return;
  doc_.BitmapFileName.clear();
  doc_.background = QImage();
  SwitchImage(0);
  shared::ClearImage(*Image, doc_.BackColor);
  MakeHitMap();
  DrawLines(*Image, doc_.EditorState == kEntering ? 0 : 1);
  DrawDots(*Image);
  BmpClear->setEnabled(false);
  SetSimplePanel(false);
}

void TMainForm::ResetItemClick() {
  if (doc_.EditorState == kBuilding) return;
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
  SizeMatching();
  EnabledVertexMode(false);
  EnabledPopup(false);
  TransferItem->setEnabled(false);
  FinishItem->setEnabled(false);
  DivideItem->setEnabled(false);
  ModifyItem->setEnabled(false);
  SimpleText->clear();
}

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
  worker_ = std::make_unique<TheThread>(
      doc_.outline, std::move(raster), doc_.CancelRequested,
      [this, build](int32_t value) {
        QMetaObject::invokeMethod(this, [this, build, value] { ProgressReport(build, value); },
                                  Qt::QueuedConnection);
      },
      [this, build](BuildResult result) {
        QMetaObject::invokeMethod(this, [this, build, result] { BuildFinished(build, result); },
                                  Qt::QueuedConnection);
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
// Depth bars, File > Transfer, Exit, Help > Version, closing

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

void TMainForm::FileExit() { close(); }

void TMainForm::HelpAbout() {
  shared::TAboutBox AboutBox(shared::AboutProgram::Stelvik, doc_.LanguageId, this);
  AboutBox.exec();
}

void TMainForm::FormClose() {
  // The worker reads the points and fills the cap lists: it ends first.
  StopBuild();
  ClearAllLists(doc_.outline);
  doc_.hitMap.Release();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace stelvik
