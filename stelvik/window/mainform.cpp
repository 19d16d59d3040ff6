/*
 * Builds the main window's widgets and holds the small helpers that the editor's handlers share.
 * The constructor creates the editing area, the menus and the groups in that order. It then ties
 * ImageTable's two slots to Image and Image2, so that CurrentImage() can pick a surface by
 * doc_.CurrentImage, and only after that sizes and clears the surface. The helpers read the
 * document's state (EditorState, the outline's dots, the two depth bars) to derive what the
 * widgets show, such as the face and vertex counts in the status bar. Closing the window stops any
 * running build before the outline lists and the hit map are released.
 */
#include "window/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <string>

#include "platform/cursor.h"
#include "platform/fonts.h"
#include "platform/imagecontrol.h"
#include "platform/language.h"
#include "platform/scrollbar.h"
#include "shared/about.h"
#include "shared/clearimage.h"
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
// The status bar starts where the central widget ends. The central widget is kClientWidth by
// kStatusBarTop (580 by 338), and 338 + 19 = 357 = kClientHeight.
constexpr int kStatusBarTop = 338;
constexpr int kStatusBarHeight = 19;
// The plain surface's starting size, just inside the 425 by 337 scroll box. The scroll box's
// contents are resized to it at construction.
constexpr int kPlainImageWidth = 417;
constexpr int kPlainImageHeight = 329;


// Every caption, hint and status text handed to a widget goes through here, read as UTF-8 so that
// the Japanese literals decode.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---------------------------------------------------------------------------
// Colour panels

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  // Without auto-fill the frame would not paint its palette's Window colour, and SetColor would
  // show nothing.
  setAutoFillBackground(true);
  // Brings color_ and the palette into agreement before anyone outside calls SetColor.
  SetColor(0);
}

// Keeps the colour in color_ for Color() and shows it by copying the palette, changing its Window
// role and setting it back whole.
void ColorPanel::SetColor(platform::TColor color) {
  color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, platform::ToQColor(color));
  setPalette(palette);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // The base handler runs first. OnClick fires only for a left-button release whose point is still
  // inside the panel, so pressing and then dragging off the panel cancels the click, as with a
  // button. An unset OnClick is skipped.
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
  // The central widget is fixed at 580 by 338, which leaves the last 19 pixels of client height to
  // the status bar made in BuildEditingArea.
  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kStatusBarTop);
  setCentralWidget(client);
  // Order matters: BuildGroups places its boxes in the central widget made above, and the table
  // filled below needs Image and Image2 from BuildEditingArea.
  BuildEditingArea();
  BuildMenus();
  BuildGroups();

  // The outline lists start empty and the editor in state 0; Image is the
  // current surface, and the hidden image and the hit map take its size.
  ImageTable[0] = Image;
  // CurrentImage() indexes this table by doc_.CurrentImage (0 or 1), so both slots must be set
  // before anything calls it.
  ImageTable[1] = Image2;
  doc_.CurrentImage = 0;
  SizeMatching();
  SetDefaultDrawColors();
  // Set after SetDefaultDrawColors and before the clear below, which fills the surface with it.
  doc_.BackColor = kScrollBoxColor;
  // Nothing drawn yet: the surface shows the scroll box's colour.
  shared::ClearImage(*Image, doc_.BackColor);
  SetEnglishCaptions(*this);

  // The box holds doc_.CancelRequested by reference, so its CANCEL button sets the very flag the
  // worker polls; doc_ lives as long as the window. LanguageId is copied as it stands at this
  // point.
  ProcessBox = new TProcessBox(doc_.CancelRequested, doc_.LanguageId, this);
  ProcessBox->hide();

  move(48, 38);
  // adjustSize fits the window around the central widget, the menu bar and the status bar.
  // setFixedSize then freezes that size, to match the border without a maximise box.
  adjustSize();
  setFixedSize(size());
}

TMainForm::~TMainForm() {
  if (worker_) {
    // Set before the reset, so the worker can see it and return while the reset waits for it.
    doc_.CancelRequested.store(true);
    worker_.reset();  // waits for the worker
    platform::SetScreenCursor(platform::crDefault);
  }
}

// Lays out the left side: one contents widget in the scroll box that holds both surfaces, the
// hidden outline surface, the hidden pointer labels and the status bar. The scroll box and its
// contents are both filled with kScrollBoxColor, so any area the surface does not cover shows that
// colour.
void TMainForm::BuildEditingArea() {
  QWidget* client = centralWidget();
  ScrollBox = new QScrollArea(client);
  ScrollBox->setObjectName("ScrollBox");
  // Ends at x 425; the group column begins at 432.
  ScrollBox->setGeometry(0, 0, 425, 337);
  QPalette black = ScrollBox->palette();
  black.setColor(QPalette::Window, platform::ToQColor(kScrollBoxColor));
  ScrollBox->setPalette(black);
  ScrollBox->setBackgroundRole(QPalette::Window);
  ScrollBox->setAutoFillBackground(true);
  // Made without a parent; setWidget below reparents it into the scroll box, which then owns it.
  auto* surfaces = new QWidget;
  surfaces->setObjectName("ScrollBoxContents");
  surfaces->setPalette(black);
  surfaces->setAutoFillBackground(true);

  // Every surface reports presses to SetPoint and moves to ImageMouseMove, so both surfaces drive
  // the same editor handlers.
  const auto makeImage = [this](QWidget* parent, const char* name, int width, int height) {
    auto* image = new platform::ImageControl(width, height, parent);
    image->setObjectName(name);
    connect(image, &platform::ImageControl::MouseDown, this, &TMainForm::SetPoint);
    connect(image, &platform::ImageControl::MouseMove, this, &TMainForm::ImageMouseMove);
    return image;
  };
  Image = makeImage(surfaces, "Image", kPlainImageWidth, kPlainImageHeight);
  Image->move(0, 0);
  // Image2 starts at 480 by 360 and hidden at (280, 400); Image is the surface shown at start.
  Image2 = makeImage(surfaces, "Image2", 480, 360);
  Image2->move(280, 400);
  Image2->hide();
  ScrollBox->setWidget(surfaces);
  // For now the contents take the plain image's size; FitScrollBox later resizes them to whichever
  // surface is current.
  surfaces->resize(kPlainImageWidth, kPlainImageHeight);

  // At y 424 it lies below the 338-pixel client and is hidden as well, so neither it nor its 417
  // by 97 image is ever seen.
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

  // A 19-pixel bar without a size grip, to suit the fixed window. Its one permanent widget,
  // SimpleText with stretch 1, is the simple panel that SetSimplePanel shows and hides.
  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName("MainStatusBar");
  MainStatusBar->setSizeGripEnabled(false);
  MainStatusBar->setFixedHeight(kStatusBarHeight);
  SimpleText = new QLabel(MainStatusBar);
  SimpleText->setObjectName("SimpleText");
  MainStatusBar->addPermanentWidget(SimpleText, 1);
  // Hidden at start, so StatusText returns an empty string until something shows the panel.
  SimpleText->hide();
  setStatusBar(MainStatusBar);
}

// Builds the File and Help menus and the editor's popup menu with Japanese captions. Each item
// gets an object name so that the captions code and the tests can find it. Only Reset, Exit, About
// and Cancel start enabled.
void TMainForm::BuildMenus() {
  const auto addItem = [this](QMenu* menu, const char* name, const char* caption, bool enabled,
                              void (TMainForm::*handler)()) {
    QAction* item = menu->addAction(Utf8(caption));
    item->setObjectName(name);
    item->setEnabled(enabled);
    // A null handler leaves the item unconnected; CancelItem relies on this.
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
  // Needed for the tool tips set on Exit and About to show inside the menu.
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

// Builds the four group boxes of the right-hand column at x 432, each 145 wide and stacked at y 0,
// 56, 176 and 248. Their bottoms (49, 169, 241, 337) leave a 7-pixel gap above the next box.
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
  // 64 pixels wide, so that it ends where BMP Clear begins.
  BmpLoad->setGeometry(8, 16, 64, 25);
  BmpLoad->setToolTip(Utf8(hints::BmpLoad.japanese));
  connect(BmpLoad, &QPushButton::clicked, this, &TMainForm::BmpLoadClick);
  BmpClear = new QPushButton(Utf8(captions::BmpClear.japanese), BmpGroupBox);
  BmpClear->setObjectName("BmpClear");
  BmpClear->setGeometry(72, 16, 63, 25);
  BmpClear->setToolTip(Utf8(hints::BmpClear.japanese));
  // Starts disabled, since no background bitmap is loaded at start.
  BmpClear->setEnabled(false);
  connect(BmpClear, &QPushButton::clicked, this, &TMainForm::BmpClearClick);

  ColorGroupBox = group("ColorGroupBox", captions::ColorGroupBox, {432, 56, 145, 113});
  // OnClick captures the member-function pointer and calls it on this, so each panel runs its own
  // handler; for example NormalDPanel calls NormalDPanelClick, which chooses the colour for
  // kNormalDot. The panels sit 24 pixels apart, at tops 16, 40, 64 and 88.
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
    // The layout's fixed-pitch font; 16 pixels high, so that the three
    // buttons, 16 pixels apart, do not overlap.
    button->setFont(platform::FixedPitchUiFont());
    button->setGeometry(32, top, 105, 16);
    button->setToolTip(Utf8(hint.japanese));
    // All three start disabled; EnabledVertexMode switches them together.
    button->setEnabled(false);
    return button;
  };
  OpRadioButton0 = radio("OpRadioButton0", captions::OpRadioButton0, hints::OpRadioButton0, 14);
  OpRadioButton1 = radio("OpRadioButton1", captions::OpRadioButton1, hints::OpRadioButton1, 30);
  OpRadioButton2 = radio("OpRadioButton2", captions::OpRadioButton2, hints::OpRadioButton2, 46);
  // With button 0 checked, SelectedVertexMode returns Move until another button is chosen.
  OpRadioButton0->setChecked(true);

  ZGroupBox = group("ZGroupBox", captions::ZGroupBox, {432, 248, 145, 89});
  // Right-aligned in a 30-pixel box that ends at right, so longer numbers grow leftward: for
  // ZLabel1 the box spans x 90 to 120. The height is the font's line height, or 12 if that is
  // smaller.
  const auto valueLabel = [](QWidget* parent, const char* name, const char* caption, int right,
                             int top) {
    auto* text = new QLabel(Utf8(caption), parent);
    text->setObjectName(name);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setGeometry(right - 30, top, 30, std::max(12, text->fontMetrics().height()));
    return text;
  };
  // Each depth bar spans x 8 to 135 inside its 145-wide box and takes no tab focus. Its minimum is
  // passed as min (1 for the first bar, 0 for the second), and its Change signal runs the given
  // handler.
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
  // Starting text only, shown until a bar's Change handler runs.
  ZLabel1 = valueLabel(ZGroupBox, "ZLabel1", "16", 120, 13);
  ZScrollBar0 = bar("ZScrollBar0", hints::ZScrollBar0, 1, 26, &TMainForm::ZScrollBar0Change);
  ZLabel2 = label(ZGroupBox, "ZLabel2", captions::ZLabel2.japanese, {5, 53});
  ZLabel3 = valueLabel(ZGroupBox, "ZLabel3", "160", 121, 53);
  ZScrollBar1 = bar("ZScrollBar1", hints::ZScrollBar1, 0, 66, &TMainForm::ZScrollBar1Change);
}

// ---------------------------------------------------------------------------
// Small helpers

platform::ImageControl& TMainForm::CurrentImage() const { return *ImageTable[doc_.CurrentImage]; }

// Returns the text only while SimpleText is visible within the status bar, so a hidden panel reads
// as empty even if it still holds old text. isVisibleTo ignores whether the window itself is
// shown.
QString TMainForm::StatusText() const {
  return SimpleText->isVisibleTo(MainStatusBar) ? SimpleText->text() : QString();
}

// A point is valid when it is at least kDotReach from the left and top edges and more than 4
// pixels inside the right and bottom edges of the current surface. For a 417 by 329 surface, X
// must be below 413 and Y below 325.
bool TMainForm::InValidArea(int X, int Y) const {
  const platform::Canvas& canvas = CurrentImage().Canvas();
  return X >= kDotReach && X < canvas.Width() - 4 && Y >= kDotReach && Y < canvas.Height() - 4;
}

// Button 1 gives Create and button 2 gives Delete; any other case, button 0 included, gives Move.
VertexMode TMainForm::SelectedVertexMode() const {
  if (OpRadioButton1->isChecked()) return VertexMode::Create;
  if (OpRadioButton2->isChecked()) return VertexMode::Delete;
  return VertexMode::Move;
}

// Built fresh on every call, so the vertex mode reflects the radio buttons at that moment.
EditorView TMainForm::View() const {
  return {doc_.EditorState, doc_.SelectedDot, doc_.PointerPos, SelectedVertexMode()};
}

int32_t TMainForm::PointCount() const {
  // In kBuilding and kBuilt the dot list holds one extra closing copy, so one is subtracted: 5
  // dots in kBuilt count as 4 points.
  const bool closingCopy = doc_.EditorState == kBuilding || doc_.EditorState == kBuilt;
  return doc_.outline.dots.Count() - (closingCopy ? 1 : 0);
}

// Whether any two segments of the outline, the closing one included, meet.
bool TMainForm::SegmentsOfOutlineCross() const {
  // Every ordered pair is tested, so each unordered pair is checked twice, n*(n-1) calls in all.
  // The first result of -1 from DotLinesCross counts as a crossing and ends the search.
  const DotList& dots = doc_.outline.dots;
  const int32_t n = dots.Count();
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      if (i != j && DotLinesCross(dots, i, j) == -1) return true;
  return false;
}

void TMainForm::SetImageCursors(platform::TCursor cursor) {
  // Both surfaces get the cursor, so switching surfaces keeps it.
  Image->SetCursor(cursor);
  Image2->SetCursor(cursor);
}

void TMainForm::SetSimplePanel(bool on) { SimpleText->setVisible(on); }

// "F:" faces " V:" vertices of the solid Transfer would write, and after two
// blanks the background's file name.
void TMainForm::ShowCounts(bool withBitmapName) {
  // The counts come from the outline together with both depth bars' positions, so they follow the
  // bars. For example, 12 faces and 8 vertices without the name show "F:12 V:8".
  int32_t vertices = 0, faces = 0;
  CountVerticesFaces(doc_.outline, ZScrollBar0->Position(), ZScrollBar1->Position(), vertices,
                     faces);
  QString text = QString("F:%1 V:%2").arg(faces).arg(vertices);
  if (withBitmapName) text += "  " + doc_.BitmapFileName;
  SetSimplePanel(true);
  SimpleText->setText(text);
}

void TMainForm::FitScrollBox() {
  // Resizes the scroll box's contents to the current surface, so the scroll range follows
  // whichever image is current.
  const platform::Canvas& canvas = CurrentImage().Canvas();
  ScrollBox->widget()->resize(canvas.Width(), canvas.Height());
}

void TMainForm::EnabledPopup(bool on) {
  // Only the two delete items; the other popup items are left as they are.
  DeleteOne->setEnabled(on);
  DeleteAll->setEnabled(on);
}

void TMainForm::EnabledVertexMode(bool on) {
  OpRadioButton0->setEnabled(on);
  OpRadioButton1->setEnabled(on);
  OpRadioButton2->setEnabled(on);
}

// The three buttons share VertGroupBox as their parent and are auto-exclusive, so checking one
// unchecks the others.
void TMainForm::VmoveButtonClick() { OpRadioButton0->setChecked(true); }
void TMainForm::VcreateButtonClick() { OpRadioButton1->setChecked(true); }
void TMainForm::VdeleteButtonClick() { OpRadioButton2->setChecked(true); }

// ---------------------------------------------------------------------------
// Exit, Help > Version, closing

void TMainForm::FileExit() { close(); }

void TMainForm::HelpAbout() {
  // A modal box on the stack; exec returns once it is closed.
  shared::TAboutBox AboutBox(shared::AboutProgram::Stelvik, doc_.LanguageId, this);
  AboutBox.exec();
}

void TMainForm::FormClose() {
  // The worker reads the points and fills the cap lists: it ends first.
  StopBuild();
  ClearAllLists(doc_.outline);
  doc_.hitMap.Release();
}

// FormClose runs on every close request, and the close is then always accepted. The destructor
// cancels again only if a worker still exists.
void TMainForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace stelvik
