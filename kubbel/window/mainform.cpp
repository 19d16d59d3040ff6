/*
 * Builds the program's main window and runs it. The window holds a preview image, five scroll bars
 * with caption and value labels, a status line with face and vertex counts, and File and Help
 * menus. The constructor lays out every control with Japanese texts, draws the preview, then
 * switches to English texts when LanguageId is not Japanese. Each bar change updates its value
 * label and redraws, and each redraw recounts faces and vertices from the five bar positions.
 * WinMain claims the single instance lock before creating the application and window, and releases
 * it after the window's loop ends.
 */
#include "window/mainform.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <exception>
#include <vector>

#include "kubbel/handoff.h"
#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/endsignals.h"
#include "platform/imagecontrol.h"
#include "platform/language.h"
#include "platform/scrollbar.h"
#include "platform/singleinstance.h"
#include "platform/translations.h"
#include "shared/about.h"
#include "shared/clearimage.h"
#include "shared/text.h"

namespace kubbel {

// The constructor and the About box read this value. WinMain sets it from the system language, and
// tests set it directly; either way it must be set before a form is built.
int16_t LanguageId = platform::kLangJapanese;

namespace {

constexpr const char* kTitle = "Kubbel";
constexpr const char* kMutexName = "KubbelMutex";

constexpr int kClientWidth = 426;
// The client height of 276 includes the 19 pixel status line, so the central widget gets 257.
constexpr int kClientHeight = 276;
constexpr int kStatusHeight = 19;
constexpr int kImageSide = 248;

// The preview is cleared to this black, and the faces are then painted yellow over it.
constexpr ColourRecord kBackground{0, 0, 0};
// Red sits in the low byte, as MakeRGB packs it, so this is red plus green.
constexpr platform::TColor kYellow = 0x00FFFF;
constexpr platform::TColor kBlack = 0x000000;

// Texts of the window: Japanese as laid out, English where the language is
// not Japanese.
using shared::Text;
constexpr Text kFileMenuCaption{"ファイル(&F)", "File(&F)"};
constexpr Text kTransportCaption{"データ転送(&T)", "Transfer(&T)"};
constexpr Text kExitCaption{"終了(&X)", "Exit(&X)"};
constexpr Text kHelpMenuCaption{"ヘルプ(&H)", "Help(&H)"};
constexpr Text kAboutCaption{"バージョン情報(&A)", "Version(&A)"};
constexpr Text kRoundCaption{"丸め率", "Round"};
constexpr Text kSegmentCaption{"断片数", "SegCorner"};
constexpr Text kHDivideCaption{"水平分割数", "SegX"};
constexpr Text kVDivideCaption{"垂直分割数", "SegY"};
constexpr Text kZDivideCaption{"奥行分割数", "SegZ"};
// The round bar has no hint of its own in Japanese: the window's shows for it.
constexpr Text kRoundHint{nullptr, "This scrollbar sets the rate of round."};
constexpr Text kSegmentHint{"角の分割数を設定します。",
                            "This scrollbar sets the number of segments in the corner."};
constexpr Text kHDivideHint{"平面部分の水平分割数を設定します。",
                            "This scrollbar sets the number of segments along the X_axis."};
constexpr Text kVDivideHint{"平面部分の垂直分割数を設定します。",
                            "This scrollbar sets the number of segments along the Y_axis."};
constexpr Text kZDivideHint{"平面部分の奥行分割数を設定します。",
                            "This scrollbar sets the number of segments along the Z_axis."};
// These keep their texts in both languages.
constexpr const char* kWindowHint = "一辺における、丸みが占める割合を設定します。";
constexpr const char* kStatusHint = "現在の面数（F）、頂点数（V）です。";
constexpr const char* kExitHint = "このアプリケーションを終了します";
constexpr const char* kAboutHint = "プログラムの情報を表示します";

QString Japanese(const Text& text) { return QString::fromUtf8(text.japanese); }
QString English(const Text& text) { return QString::fromUtf8(text.english); }

QPoint ToQPoint(const PreviewPoint& p) { return {p.x, p.y}; }

std::vector<QPoint> ToQPoints(const std::vector<PreviewPoint>& points) {
  std::vector<QPoint> out;
  out.reserve(points.size());
  for (const PreviewPoint& p : points) out.push_back(ToQPoint(p));
  return out;
}


}  // namespace

// Red goes in bits 0..7, green in 8..15 and blue in 16..23; for example, (255, 255, 0) gives
// 0x00FFFF. Each part must lie in 0..255, or it spills into the next byte.
platform::TColor MakeRGB(int16_t red, int16_t green, int16_t blue) {
  return static_cast<platform::TColor>(red) | static_cast<platform::TColor>(green) << 8 |
         static_cast<platform::TColor>(blue) << 16;
}

void ClearImage(platform::ImageControl& image, const ColourRecord& colour) {
  shared::ClearImage(image, MakeRGB(colour.red, colour.green, colour.blue));
}

// The order matters. DrawPreview needs the image and the bars from BuildLayout, and
// SetEnglishCaptions overwrites texts that BuildLayout set.
TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  BuildLayout();
  DrawPreview();
  SetEnglishCaptions();
}

void TMainForm::BuildLayout() {
  setWindowTitle(kTitle);
  // Only the title, system menu, minimise and close buttons are shown: there is no maximise, to
  // fit the fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setToolTip(QString::fromUtf8(kWindowHint));

  auto* client = new QWidget(this);
  // The status line takes the rest of the client height.
  client->setFixedSize(kClientWidth, kClientHeight - kStatusHeight);
  setCentralWidget(client);

  BoxImage = new platform::ImageControl(kImageSide, kImageSide, client);
  BoxImage->setObjectName("BoxImage");
  BoxImage->move(4, 4);

  GroupBox = new QGroupBox(client);
  GroupBox->setObjectName("GroupBox");
  GroupBox->setGeometry(258, 0, 164, 253);

  // The Row fields are references to the member pointers, so the loop below fills the form's
  // members themselves.
  struct Row {
    platform::ScrollBar*& bar;
    QLabel*& caption;
    QLabel*& value;
    const char* barName;
    const char* captionName;
    const char* valueName;
    const Text& captionText;
    const Text& hint;
    int min, max, position;
    const char* valueText;
  };
  const Row rows[] = {
      {RoundScrollBar, RoundLabel, RoundValue, "RoundScrollBar", "RoundLabel", "RoundValue",
       kRoundCaption, kRoundHint, 0, 100, 50, "50%"},
      {SegmentScrollBar, SegmentLabel, FragmentValue, "SegmentScrollBar", "SegmentLabel",
       "FragmentValue", kSegmentCaption, kSegmentHint, 1, 18, 9, "9"},
      {HDivideScrollBar, HDivideLabel, HDivideValue, "HDivideScrollBar", "HDivideLabel",
       "HDivideValue", kHDivideCaption, kHDivideHint, 1, 18, 9, "9"},
      {VDivideScrollBar, VDivideLabel, VDivideValue, "VDivideScrollBar", "VDivideLabel",
       "VDivideValue", kVDivideCaption, kVDivideHint, 1, 18, 9, "9"},
      {ZDivideScrollBar, ZDivideLabel, ZDivideValue, "ZDivideScrollBar", "ZDivideLabel",
       "ZDivideValue", kZDivideCaption, kZDivideHint, 1, 18, 9, "9"},
  };
  // Rows are 48 apart from 14: caption and value share one line, with the bar 16 below them.
  int top = 14;
  for (const Row& row : rows) {
    row.caption = new QLabel(Japanese(row.captionText), GroupBox);
    row.caption->setObjectName(row.captionName);
    row.caption->setGeometry(8, top, 96, 14);
    row.value = new QLabel(row.valueText, GroupBox);
    row.value->setObjectName(row.valueName);
    row.value->setGeometry(104, top, 52, 14);
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.bar = new platform::ScrollBar(Qt::Horizontal, GroupBox);
    row.bar->setObjectName(row.barName);
    row.bar->setGeometry(8, top + 16, 148, 16);
    // A null Japanese hint, as the round bar has, leaves the bar without a tooltip.
    if (row.hint.japanese) row.bar->setToolTip(Japanese(row.hint));
    // Range and start position first: the handler runs for later changes only.
    row.bar->SetParams(row.position, row.min, row.max);
    platform::ScrollBar* bar = row.bar;
    // The lambda captures the bar, so the handler knows its sender without looking it up.
    connect(bar, &platform::ScrollBar::Change, this, [this, bar] { ScrollBarChange(bar); });
    top += 48;
  }

  StatusLine = new QStatusBar(this);
  StatusLine->setObjectName("StatusLine");
  StatusLine->setSizeGripEnabled(false);
  StatusLine->setFixedHeight(kStatusHeight);
  StatusLine->setToolTip(QString::fromUtf8(kStatusHint));
  // A permanent label: hovering the menus does not clear it.
  StatusText = new QLabel(StatusLine);
  // A stretch of 1 lets the label span the whole status bar.
  StatusLine->addPermanentWidget(StatusText, 1);
  setStatusBar(StatusLine);

  FileMenu = menuBar()->addMenu(Japanese(kFileMenuCaption));
  FileMenu->setObjectName("FileMenu");
  FileMenu->setToolTipsVisible(true);
  TransportItem = FileMenu->addAction(Japanese(kTransportCaption));
  TransportItem->setObjectName("TransportItem");
  N4 = FileMenu->addSeparator();
  N4->setObjectName("N4");
  FileExitItem = FileMenu->addAction(Japanese(kExitCaption));
  FileExitItem->setObjectName("FileExitItem");
  FileExitItem->setToolTip(QString::fromUtf8(kExitHint));
  HelpMenu = menuBar()->addMenu(Japanese(kHelpMenuCaption));
  HelpMenu->setObjectName("HelpMenu");
  HelpMenu->setToolTipsVisible(true);
  HelpAboutItem = HelpMenu->addAction(Japanese(kAboutCaption));
  HelpAboutItem->setObjectName("HelpAboutItem");
  HelpAboutItem->setToolTip(QString::fromUtf8(kAboutHint));
  connect(TransportItem, &QAction::triggered, this, &TMainForm::TransportItemClick);
  connect(FileExitItem, &QAction::triggered, this, &TMainForm::FileExit);
  connect(HelpAboutItem, &QAction::triggered, this, &TMainForm::HelpAbout);

  // A fixed single border: the window keeps the size of its contents.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The fields are in BoxParameters order: round, corner segments, then X, Y and Z divisions.
BoxParameters TMainForm::Parameters() const {
  return {RoundScrollBar->Position(), SegmentScrollBar->Position(), HDivideScrollBar->Position(),
          VDivideScrollBar->Position(), ZDivideScrollBar->Position()};
}

// Finds the value label by the bar's object name, which BuildLayout set. An unknown name updates
// no label but still redraws. For example, round at 51 shows "51%".
void TMainForm::ScrollBarChange(platform::ScrollBar* sender) {
  QString text = QString::number(sender->Position());
  const QString name = sender->objectName();
  QLabel* label = nullptr;
  if (name == "RoundScrollBar") {
    label = RoundValue;
    text += '%';
  } else if (name == "SegmentScrollBar") {
    label = FragmentValue;
  } else if (name == "HDivideScrollBar") {
    label = HDivideValue;
  } else if (name == "VDivideScrollBar") {
    label = VDivideValue;
  } else if (name == "ZDivideScrollBar") {
    label = ZDivideValue;
  }
  if (label) label->setText(text);
  DrawPreview();
}

void TMainForm::ShowCounts() {
  int32_t vertices = 0, faces = 0;
  // CountVerticesFaces writes both counts through its reference arguments.
  CountVerticesFaces(Parameters(), vertices, faces);
  StatusText->setText(QStringLiteral("F:%1 V:%2").arg(faces).arg(vertices));
}

void TMainForm::TransportItemClick() {
  // The scope puts the cursor back when the method returns, even when the transfer fails.
  platform::ScreenCursorScope busy(platform::crAppStart);
  // Let the busy cursor show and the closed menu repaint; input waits.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  TransferData(Parameters());
}

void TMainForm::FileExit() { close(); }

void TMainForm::HelpAbout() {
  // A local modal dialog: exec blocks until OK, and the dialog is destroyed on return.
  shared::TAboutForm AboutForm(shared::AboutProgram::Kubbel, LanguageId, this);
  AboutForm.exec();
}

void TMainForm::SetEnglishCaptions() {
  // Qt's own texts follow LanguageId in both languages, so this call comes before the early
  // return.
  platform::SelectQtTranslations(LanguageId);
  if (LanguageId == platform::kLangJapanese) return;
  FileMenu->setTitle(English(kFileMenuCaption));
  TransportItem->setText(English(kTransportCaption));
  FileExitItem->setText(English(kExitCaption));
  HelpMenu->setTitle(English(kHelpMenuCaption));
  HelpAboutItem->setText(English(kAboutCaption));
  RoundLabel->setText(English(kRoundCaption));
  SegmentLabel->setText(English(kSegmentCaption));
  HDivideLabel->setText(English(kHDivideCaption));
  VDivideLabel->setText(English(kVDivideCaption));
  ZDivideLabel->setText(English(kZDivideCaption));
  RoundScrollBar->setToolTip(English(kRoundHint));
  SegmentScrollBar->setToolTip(English(kSegmentHint));
  HDivideScrollBar->setToolTip(English(kHDivideHint));
  VDivideScrollBar->setToolTip(English(kVDivideHint));
  ZDivideScrollBar->setToolTip(English(kZDivideHint));
}

// The steps go in order. Clear to black, then fill the faces and corners with a yellow pen and
// brush so their edges stay yellow. Then draw the black lines over them, and refresh the counts
// last.
void TMainForm::DrawPreview() {
  const BoxParameters params = Parameters();
  platform::Canvas& canvas = BoxImage->Canvas();
  const PreviewMeasures m = MeasurePreview(params, canvas.Width(), canvas.Height());
  ClearImage(*BoxImage, kBackground);
  canvas.SetBrushColor(kYellow);
  canvas.SetPenColor(kYellow);
  DrawFlatFaces(params, m);
  DrawCorners(params, m);
  canvas.SetPenColor(kBlack);
  DrawDivisionLines(params, m);
  DrawCornerMeshes(params, m);
  ShowCounts();
}

void TMainForm::DrawFlatFaces(const BoxParameters& params, const PreviewMeasures& m) {
  platform::Canvas& canvas = BoxImage->Canvas();
  // Each rect is passed as left, top, right, bottom, the order FlatFaceRects fills them in.
  for (const PreviewRect& r : FlatFaceRects(params, m))
    canvas.FillRect(r.left, r.top, r.right, r.bottom);
}

void TMainForm::DrawCorners(const BoxParameters& params, const PreviewMeasures& m) {
  platform::Canvas& canvas = BoxImage->Canvas();
  for (const auto& polygon : CornerPolygons(params, m)) canvas.Polygon(ToQPoints(polygon));
}

void TMainForm::DrawDivisionLines(const BoxParameters& params, const PreviewMeasures& m) {
  platform::Canvas& canvas = BoxImage->Canvas();
  for (const PreviewPolyline& line : DivisionLines(params, m)) canvas.Polyline(ToQPoints(line));
}

void TMainForm::DrawCornerMeshes(const BoxParameters& params, const PreviewMeasures& m) {
  platform::Canvas& canvas = BoxImage->Canvas();
  for (const PreviewPolyline& line : CornerMeshLines(params, m)) canvas.Polyline(ToQPoints(line));
}

int WinMain(int argc, char** argv) {
  platform::EndSignals endSignals;
  // The language is set before the window is built, because the constructor reads it.
  LanguageId = platform::GetSystemDefaultLangID();
  // Taking the mutex is the test: of two starts at once, one runs.
  platform::SingleInstance instance(kMutexName);
  if (!instance.Claim()) return 0;  // the running one came to the front
  platform::Application app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kTitle));
  try {
    TMainForm form;
    instance.SetMainWindow(&form);
    form.show();
    // Run returns when the window's loop ends, whether through File > Exit, close or an end
    // signal.
    app.Run(form);
  } catch (const std::exception& e) {
    platform::Application::ShowException(e);
  }
  // The lock is freed after a normal end and after a caught std::exception alike; the exit code is
  // 0 in both cases.
  instance.Release();
  return 0;
}

}  // namespace kubbel
