/*
 * Builds and runs the gear editor's main window: a fixed-size form with a preview image, a group
 * box of six bars and a hole check box, and a status line with face and vertex counts. A change to
 * any bar or to the box lands in a handler that updates its value label and then does whatever
 * that setting needs: rebuild the outline held in cog_, redraw the preview, or recount. All of
 * these read the current positions through Settings. Every text is first set in Japanese, and the
 * constructor switches to English unless the system language is Japanese. WinMain lets only one
 * instance run, through a named mutex, and shows the form.
 */
#include "window/mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/endsignals.h"
#include "platform/language.h"
#include "platform/singleinstance.h"
#include "platform/translations.h"
#include "shared/clearimage.h"
#include "shared/text.h"
#include "zahlix/solid.h"

namespace zahlix {
namespace {

constexpr char kTitle[] = "Zahlix";
// A second start that finds this mutex taken ends at once with 0.
constexpr char kMutexName[] = "ZahlixMutex";

// Japanese and English texts of the window.
using shared::Text;
// Each pair holds the Japanese text first and the English one second. The layout is built with the
// Japanese texts, and SetEnglishCaptions replaces them when needed.
constexpr Text kFileMenu{"ファイル(&F)", "File(&F)"};
constexpr Text kTransferItem{"データ転送(&T)", "Transfer(&T)"};
constexpr Text kExitItem{"終了(&X)", "Exit(&X)"};
constexpr Text kHelpMenu{"ヘルプ(&H)", "Help(&H)"};
constexpr Text kHelpAboutItem{"バージョン情報(&A)", "Version(&A)"};
constexpr Text kCogLabel{"歯の数", "Cog"};
constexpr Text kTaperLabel{"先細り率", "Taper"};
constexpr Text kInnerLabel{"内径", "Inside Diameter"};
constexpr Text kZdivideLabel{"奥行分割数", "Division"};
constexpr Text kZdepthLabel{"奥行幅", "Length"};
constexpr Text kHoleCheckBox{"穴を開ける", "Drill a hole"};
constexpr Text kHoleLabel{"穴の大きさ", "Hole's size"};
constexpr Text kCogHint{"歯の数を設定します。", "This scrollbar sets the number of cog."};
constexpr Text kTaperHint{"歯の形状を設定します。", "This scrollbar sets the taper rate."};
constexpr Text kInnerHint{"歯車の内径を設定します。", "This scrollbar sets the Inside Diameter."};
constexpr Text kZdivideHint{"Z方向の分割数を設定します。", "This scrollbar sets the number of division."};
constexpr Text kZdepthHint{"Z方向の長さを設定します。", "This scrollbar sets the depth."};
constexpr Text kHoleCheckBoxHint{"歯車に穴を開けるかどうかを設定します。",
                                 "This checkbox decides to drill a hole or not."};
constexpr Text kHoleHint{"穴の大きさを設定します。", "This scrollbar sets the Hole's size."};

QString Japanese(const Text& text) { return QString::fromUtf8(text.japanese); }
QString English(const Text& text) { return QString::fromUtf8(text.english); }

// The window's client area, below the menu bar; the controls in the group
// box are placed in its coordinates.
constexpr int kClientWidth = 431;
constexpr int kClientHeight = 282;

// A caption takes the width of its text, from its left edge.
void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  // The width may grow past the layout's place: "Inside Diameter" needs far more than the 24
  // pixels given to InnerLabel. The height is kept.
  label->resize(label->sizeHint().width(), label->height());
}

// A label is at least a line of its font high.
QRect LineHigh(const QWidget& label, QRect geometry) {
  // A 13-pixel place becomes as high as the font's line whenever that line is taller.
  geometry.setHeight(std::max(geometry.height(), label.fontMetrics().height()));
  return geometry;
}

QLabel* MakeLabel(QWidget* parent, QRect geometry, const QString& text) {
  auto* label = new QLabel(parent);
  // The geometry is set before the text, so SetCaption keeps the LineHigh height and changes only
  // the width.
  label->setGeometry(LineHigh(*label, geometry));
  SetCaption(label, text);
  return label;
}

// A value label is right-aligned on the right edge of its place and has room
// to its left for "100%".
QLabel* MakeValueLabel(QWidget* parent, QRect geometry) {
  // Example: the place {142, 13, 12, 12} has its right edge at 153, so the label spans x 122 to
  // 153 and keeps that same right edge.
  constexpr int kWidth = 32;
  auto* label = new QLabel(parent);
  label->setGeometry(
      LineHigh(*label, {geometry.right() + 1 - kWidth, geometry.top(), kWidth, geometry.height()}));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A horizontal bar with its range and the position the window's layout
// stores; the handlers are connected afterwards.
platform::ScrollBar* MakeScrollBar(QWidget* parent, QRect geometry, int min, int max,
                                   const QString& hint) {
  auto* bar = new platform::ScrollBar(Qt::Horizontal, parent);
  bar->setGeometry(geometry);
  // Handlers are connected only after the whole layout is built, so setting up the bar here raises
  // none of them.
  bar->SetParams(min, min, max);
  bar->setToolTip(hint);
  return bar;
}

// Formats a position as a percent text, for example 50 becomes "50%".
QString Percent(int value) { return QString::number(value) + QLatin1Char('%'); }

}  // namespace

// BuildLayout runs first so that every widget exists, and ConnectHandlers runs before the
// positions are set so that the SetPosition calls below raise the handlers.
TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  BuildLayout();
  ConnectHandlers();

  // The lists start empty; the radii come from the fixed preview.
  cog_.TipRadius = TipRadiusOfPreview();
  // Half the tip radius, for example 32 gives 16. The handler for the 50% position works it out
  // again.
  cog_.RootRadius = static_cast<int16_t>(cog_.TipRadius / 2);
  // The preview is cleared once, before the first handler draws on it.
  shared::ClearImage(*ZahlixImage, kBackgroundColor);

  // Each new position raises that bar's change handler, which builds, draws
  // and counts the default wheel.
  CogScrollBar->SetPosition(32);
  // Each handler rebuilds from whatever the later bars still hold, so only the state after the
  // last call below is the default wheel.
  TaperScrollBar->SetPosition(50);
  InnerScrollBar->SetPosition(50);
  ZdivideScrollBar->SetPosition(16);
  ZdepthScrollBar->SetPosition(16);
  HoleScrollBar->SetPosition(50);

  // The hole box starts unchecked, and its toggled handler has not run, so the hole controls are
  // disabled here directly.
  HoleLabel->setEnabled(false);
  HoleValue->setEnabled(false);
  HoleScrollBar->setEnabled(false);
  // Shows counts for all six final positions, after the last bar's handler, which does not count.
  ShowCounts();
  // Runs last, when every text it replaces already exists.
  SetEnglishCaptions();
}

void TMainForm::BuildLayout() {
  setWindowTitle(QString::fromLatin1(kTitle));
  // Title bar, system menu, minimise and close buttons only; a maximise button is not offered.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  move(55, 66);

  FileMenu = menuBar()->addMenu(Japanese(kFileMenu));
  TransferItem = FileMenu->addAction(Japanese(kTransferItem));
  N1 = FileMenu->addSeparator();
  ExitItem = FileMenu->addAction(Japanese(kExitItem));
  HelpMenu = menuBar()->addMenu(Japanese(kHelpMenu));
  HelpAboutItem = HelpMenu->addAction(Japanese(kHelpAboutItem));

  auto* client = new QWidget(this);
  // The client area has a fixed size of 431×282, and every control below is placed in its
  // coordinates.
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  ZahlixImage = new platform::ImageControl(kPreviewSize, kPreviewSize, client);
  ZahlixImage->move(0, 5);

  ControlBox = new QGroupBox(client);
  ControlBox->setGeometry(264, 0, 166, 262);
  QWidget* box = ControlBox;
  CogLabel = MakeLabel(box, {8, 10, 39, 13}, Japanese(kCogLabel));
  CogValue = MakeValueLabel(box, {142, 13, 12, 12});
  CogScrollBar = MakeScrollBar(box, {24, 26, 129, 16}, 2, 64, Japanese(kCogHint));
  TaperLabel = MakeLabel(box, {8, 50, 52, 13}, Japanese(kTaperLabel));
  TaperValue = MakeValueLabel(box, {136, 51, 18, 12});
  TaperScrollBar = MakeScrollBar(box, {24, 66, 129, 16}, 0, 100, Japanese(kTaperHint));
  InnerLabel = MakeLabel(box, {8, 90, 24, 12}, Japanese(kInnerLabel));
  InnerValue = MakeValueLabel(box, {136, 90, 18, 12});
  // One pixel lower and shorter than the layout's 102 and 20: its captions
  // above are a line of 13 pixels high.
  InnerScrollBar = MakeScrollBar(box, {26, 103, 128, 19}, 1, 100, Japanese(kInnerHint));
  ZdivideLabel = MakeLabel(box, {8, 128, 65, 13}, Japanese(kZdivideLabel));
  ZdivideValue = MakeValueLabel(box, {142, 131, 12, 12});
  ZdivideScrollBar = MakeScrollBar(box, {24, 144, 129, 17}, 1, 32, Japanese(kZdivideHint));
  ZdepthLabel = MakeLabel(box, {8, 168, 39, 13}, Japanese(kZdepthLabel));
  ZdepthValue = MakeValueLabel(box, {142, 171, 12, 12});
  ZdepthScrollBar = MakeScrollBar(box, {24, 184, 129, 17}, 0, 32, Japanese(kZdepthHint));
  HoleCheckBox = new QCheckBox(Japanese(kHoleCheckBox), box);
  HoleCheckBox->setGeometry(8, 203, 145, 16);  // ends where HoleLabel begins
  HoleCheckBox->setToolTip(Japanese(kHoleCheckBoxHint));
  HoleLabel = MakeLabel(box, {8, 219, 65, 13}, Japanese(kHoleLabel));
  HoleValue = MakeValueLabel(box, {136, 222, 18, 12});
  HoleScrollBar = MakeScrollBar(box, {24, 235, 129, 17}, 1, 100, Japanese(kHoleHint));

  // One simple panel and no size grip; the text sits in a permanent label,
  // which passing over a menu does not clear.
  MainStatusBar = new QStatusBar(client);
  MainStatusBar->setGeometry(0, 265, kClientWidth, 17);
  MainStatusBar->setSizeGripEnabled(false);
  StatusText = new QLabel(MainStatusBar);
  MainStatusBar->addWidget(StatusText, 1);

  // The window takes the size its contents need and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TMainForm::ConnectHandlers() {
  connect(TransferItem, &QAction::triggered, this, &TMainForm::TransferItemClick);
  connect(ExitItem, &QAction::triggered, this, &TMainForm::ExitItemClick);
  connect(HelpAboutItem, &QAction::triggered, this, &TMainForm::HelpAboutItemClick);
  connect(CogScrollBar, &platform::ScrollBar::Change, this, &TMainForm::CogScrollBarChange);
  connect(TaperScrollBar, &platform::ScrollBar::Change, this, &TMainForm::TaperScrollBarChange);
  connect(InnerScrollBar, &platform::ScrollBar::Change, this, &TMainForm::InnerScrollBarChange);
  connect(ZdivideScrollBar, &platform::ScrollBar::Change, this, &TMainForm::ZdivideScrollBarChange);
  connect(ZdepthScrollBar, &platform::ScrollBar::Change, this, &TMainForm::ZdepthScrollBarChange);
  connect(HoleScrollBar, &platform::ScrollBar::Change, this, &TMainForm::HoleScrollBarChange);
  // Like a click, any change of the checked state, by the user or by code.
  connect(HoleCheckBox, &QCheckBox::toggled, this, &TMainForm::HoleCheckBoxClick);
}

// Read fresh from the controls on every call, so each handler sees the current positions. The
// inside diameter is not part of it: it reaches the outline through cog_.RootRadius.
CogSettings TMainForm::Settings() const {
  return {.n = CogScrollBar->Position(),
          .t = TaperScrollBar->Position(),
          .h = HoleScrollBar->Position(),
          .hole = HoleCheckBox->isChecked(),
          .z = ZdivideScrollBar->Position(),
          .d = ZdepthScrollBar->Position()};
}

// Rebuilds the outline in cog_. This must happen before Redraw and ShowCounts, which both read
// cog_.
void TMainForm::Rebuild() { RebuildOutline(cog_, Settings()); }

void TMainForm::Redraw() {
  DrawPreview(cog_, Settings(), ZahlixImage->Canvas());
  // Without this refresh the canvas would change but the widget on screen would not.
  ZahlixImage->Refresh();
}

void TMainForm::ShowCounts() {
  // Produces, for example, "F:4352 V:2178" for the default wheel.
  StatusText->setText(QString::fromStdString(CountsText(CountVerticesFaces(cog_, Settings()))));
}

void TMainForm::CogScrollBarChange() {
  CogValue->setText(QString::number(CogScrollBar->Position()));
  Rebuild();
  Redraw();
  ShowCounts();
}

void TMainForm::TaperScrollBarChange() {
  // Nothing is recounted: the taper reshapes the teeth without changing the number of faces or
  // vertices.
  TaperValue->setText(Percent(TaperScrollBar->Position()));
  Rebuild();
  Redraw();
}

void TMainForm::InnerScrollBarChange() {
  const int p = InnerScrollBar->Position();
  // The root radius is set before Rebuild, which uses it. For example, 98% of tip 32 gives 31.
  cog_.RootRadius = RootRadiusFor(cog_.TipRadius, p);
  InnerValue->setText(Percent(p));
  Rebuild();
  Redraw();
  ShowCounts();
}

void TMainForm::ZdivideScrollBarChange() {
  // No rebuild or redraw: division and depth change only the counts, and the preview stays as it
  // was.
  ZdivideValue->setText(QString::number(ZdivideScrollBar->Position()));
  ShowCounts();
}

void TMainForm::ZdepthScrollBarChange() {
  ZdepthValue->setText(QString::number(ZdepthScrollBar->Position()));
  ShowCounts();
}

void TMainForm::HoleScrollBarChange() {
  // No recount: the hole's size does not change the counts.
  HoleValue->setText(Percent(HoleScrollBar->Position()));
  Rebuild();
  Redraw();
}

void TMainForm::HoleCheckBoxClick() {
  // The label, value and bar follow the box's state, and toggling the hole changes both the
  // drawing and the counts.
  const bool checked = HoleCheckBox->isChecked();
  HoleLabel->setEnabled(checked);
  HoleValue->setEnabled(checked);
  HoleScrollBar->setEnabled(checked);
  Rebuild();
  Redraw();
  ShowCounts();
}

// Hands the current outline, settings, temporary file and language to TransferData; a failure
// there shows an error box, as the tests check.
void TMainForm::TransferItemClick() { TransferData(cog_, Settings(), tempFile_, LanguageId); }

void TMainForm::ExitItemClick() { close(); }

void TMainForm::HelpAboutItemClick() {
  // The box is kept in AboutBox while it is open. It is reset after exec returns, so AboutBox is
  // null once the box is closed.
  AboutBox = std::make_unique<shared::TAboutBox>(shared::AboutProgram::Zahlix, LanguageId, this);
  AboutBox->exec();
  AboutBox.reset();
}

void TMainForm::FormClose() { ClearAllLists(); }

// The lists are cleared first, then the close is accepted, so a closed window holds no outline
// data.
void TMainForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TMainForm::SetEnglishCaptions() {
  // LanguageId is recorded even for Japanese. Qt's translations are chosen before the early
  // return, so Qt's own texts follow the language in both cases.
  LanguageId = platform::GetSystemDefaultLangID();
  platform::SelectQtTranslations(LanguageId);
  if (LanguageId == platform::kLangJapanese) return;
  FileMenu->setTitle(English(kFileMenu));
  TransferItem->setText(English(kTransferItem));
  ExitItem->setText(English(kExitItem));
  HelpMenu->setTitle(English(kHelpMenu));
  HelpAboutItem->setText(English(kHelpAboutItem));
  SetCaption(CogLabel, English(kCogLabel));
  SetCaption(TaperLabel, English(kTaperLabel));
  SetCaption(InnerLabel, English(kInnerLabel));
  SetCaption(ZdivideLabel, English(kZdivideLabel));
  SetCaption(ZdepthLabel, English(kZdepthLabel));
  // The check box keeps its fixed place, so it gets setText instead of SetCaption.
  HoleCheckBox->setText(English(kHoleCheckBox));
  SetCaption(HoleLabel, English(kHoleLabel));
  CogScrollBar->setToolTip(English(kCogHint));
  TaperScrollBar->setToolTip(English(kTaperHint));
  InnerScrollBar->setToolTip(English(kInnerHint));
  ZdivideScrollBar->setToolTip(English(kZdivideHint));
  ZdepthScrollBar->setToolTip(English(kZdepthHint));
  HoleCheckBox->setToolTip(English(kHoleCheckBoxHint));
  HoleScrollBar->setToolTip(English(kHoleHint));
}


int WinMain(int& argc, char** argv) {
  // Created first, so that the end signals are handled from the start.
  platform::EndSignals endSignals;
  // Taking the mutex is the test: of two starts at once, one runs.
  platform::SingleInstance instance(kMutexName);
  if (!instance.Claim()) return 0;  // the running one came to the front
  platform::Application application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kTitle));
  std::unique_ptr<TMainForm> form;
  try {
    form = std::make_unique<TMainForm>();
    instance.SetMainWindow(form.get());
    form->show();
    application.Run(*form);
  } catch (const std::exception& exception) {
    // On an exception the lists are emptied, just as a normal close empties them, before the error
    // is shown.
    if (form) form->ClearAllLists();
    instance.Release();
    platform::Application::ShowException(exception);
  }
  instance.Release();
  return 0;
}

}  // namespace zahlix
