/*
 * Builds the main window in a fixed order and holds the small helpers the handlers share. The
 * constructor lays out the image and status bar, then the menus, both group boxes, and the timers
 * and dialogs. It wires the controls and fills effects_, the callbacks through which hand-off
 * operations reach the window. Every caption and hint goes through Texts, which shows the Japanese
 * text at once and queues the English one; SetEnglishCaptions replays that queue unless the system
 * language is Japanese. Commands that need a model start disabled, and only FileDemon runs from
 * the start.
 */
#include "window/mainform.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTimer>

#include "morvane/deform.h"
#include "platform/imagecontrol.h"
#include "platform/language.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "platform/translations.h"
#include "shared/clearimage.h"
#include "shared/text.h"
#include "window/busy.h"
#include "window/padbutton.h"
#include "window/reversebox.h"

namespace morvane {

// Starts null; the destructor resets it only while it still names the window being destroyed.
TMainForm* MainForm = nullptr;

namespace {

// The colour the view is cleared to, at start and through effects_.clearView.
constexpr platform::TColor kBlack = 0x000000;

// Client area: the view and the two group boxes above a status bar.
constexpr int kClientWidth = 633;
// The central widget gets this height less the status bar, 310 - 20 = 290, which holds the
// 288-high image and the group boxes spanning 0..194 and 196..288.
constexpr int kClientHeight = 310;
constexpr int kStatusBarHeight = 20;

constexpr int kPollInterval = 250;  // ms, FileDemon and TmpTimer
constexpr int kOneShotInterval = 1;  // ms, ProcessDemon and DrawDemon

// Both file dialogs share this filter, so only .kvx files are listed.
constexpr const char* kFileFilter = "kvx files(*.kvx)";

// The hints of the controls, Japanese and English.
using Hint = shared::Text;
// Each pair goes through Texts, so the Japanese text is the tooltip until SetEnglishCaptions
// switches it.
constexpr Hint kScaleHint{"オブジェクトの表示を拡大・縮小します。", "This scrollbar magnifies the object."};
constexpr Hint kScrollHint{"オブジェクトを水平方向、垂直方向に移動させます。",
                           "This scrollbar moves the object to up,down,right and left."};
constexpr Hint kXYHint{"オブジェクトをX軸、Y軸周りに回転させます。",
                       "This scrollbar rotates the object on X and Y axis."};
constexpr Hint kXZHint{"オブジェクトをX軸、Z軸周りに回転させます。",
                       "This scrollbar rotates the object on X and Z axis."};
constexpr Hint kAxisHint{"変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."};
constexpr Hint kTwisterHint{"ねじる角度を設定します。", "This scrollbar sets angle to Twist."};
constexpr Hint kTwisterReverseHint{"固定させる側とねじる側を逆転させます。",
                                   "This checkbox decides to twist the other side."};
constexpr Hint kSpreadHint{"拡散させる量を設定します。", "This scrollbar sets scale to spread."};
constexpr Hint kSpreadReverseHint{"固定させる側と拡散させる側を逆転させます。",
                                  "This checkbox decides to spread the other side."};
constexpr Hint kWavingHeightHint{"波の高さを設定します。", "This scrollbar sets the Height of wave."};
constexpr Hint kWavingCycleHint{"波の数を設定します。", "This scrollbar sets the number of wave."};
constexpr Hint kWavingLagHint{"波をずらす量を設定します。", "This scrollbar sets the lag of wave."};
constexpr Hint kZigzagHeightHint{"山の高さを設定します。", "This scrollbar sets the Height of peak."};
constexpr Hint kZigzagCycleHint{"山の数を設定します。", "This scrollbar sets the number of peak."};
constexpr Hint kZigzagLagHint{"山をずらす量を設定します。", "This scrollbar sets the lag of peak."};
constexpr Hint kHoldHint{"オブジェクトのデータやMorvaneの状態を一時的に保存します。",
                         "This button saves the object's data and the status of Morvane."};
constexpr Hint kFetchHint{"「HOLD」ボタンで保存しておいた状態を復元します。",
                          "This button loads the saved data by HOLD button."};

// The two menu hints, the same in both languages.
constexpr const char* kExitHint = "ｱﾌﾟﾘｹｰｼｮﾝの終了";
// These are set directly with setToolTip rather than through Texts, so nothing replaces them
// later.
constexpr const char* kAboutHint = "ﾌﾟﾛｸﾞﾗﾑ情報を表示";

// The help file the two hidden help items would open, beside the program.
constexpr const char* kHelpFileName = "morvane-help.html";

// Every caption literal in this file is UTF-8 source text, including the Japanese ones, and is
// decoded through this.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// When this Qt build has no Shift_JIS decoder, each byte becomes the Latin-1 character of the same
// value, so ASCII names still read correctly.
QString DisplayText(std::string_view bytes) {
  QStringDecoder decoder("Shift_JIS");
  const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (!decoder.isValid()) return QString::fromLatin1(raw);
  return decoder.decode(raw);
}

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  setObjectName("MainForm");
  setWindowTitle("Morvane");
  // A fixed single border with the system menu and the minimize box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* client = new QWidget(this);
  // Fixed so that adjustSize below can size the window around it, together with the menu bar and
  // the 20-pixel status bar.
  client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
  setCentralWidget(client);
  // The 384×288 view sits at the top left; the group boxes start at x = 388, 4 pixels to its
  // right.
  ObjectImage = new platform::ImageControl(384, 288, client);
  ObjectImage->setObjectName("ObjectImage");
  ObjectImage->move(0, 0);

  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName("MainStatusBar");
  // No size grip, since the window cannot be resized.
  MainStatusBar->setSizeGripEnabled(false);
  MainStatusBar->setFixedHeight(kStatusBarHeight);
  StatusText = new QLabel(MainStatusBar);
  StatusText->setObjectName("StatusText");
  // Stretch 1 lets the single label take the whole bar width, so long status texts have the full
  // line.
  MainStatusBar->addPermanentWidget(StatusText, 1);
  setStatusBar(MainStatusBar);

  // The builders must run before the Connect calls, which reach the controls through the member
  // pointers the builders set. BuildTimersAndDialogs also creates the timers that the effects_
  // callbacks below use.
  BuildMenu();
  BuildViewGroup();
  BuildCommonGroup();
  BuildTimersAndDialogs();
  ConnectViewControls();
  ConnectDeformControls();

  // A pending import on TmpTimer is dropped and the poll is armed again.
  effects_.restartPolling = [this] {
    TmpTimer->stop();
    ArmTimer(*FileDemon);
  };
  // Status texts arrive as bytes in the same code page as model names and are decoded through
  // DisplayText before they show.
  effects_.setStatusText = [this](const std::string& text) { StatusText->setText(DisplayText(text)); };
  effects_.clearView = [this] { shared::ClearImage(*ObjectImage, kBlack); };
  // A new model starts afresh: its bars at their defaults, and no deformation
  // applied to it yet, so the first scroll deforms by the whole bar value.
  effects_.resetDeformControls = [this] {
    // The bars go back without raising scroll events, so this reset arms no deformation step of
    // its own.
    ResetDeformControls();
    doc_.settings.ResetAxisValues(kAppliedSettings);
  };

  // The document starts empty: no model, no HOLD entries, the camera at 0.
  shared::ClearImage(*ObjectImage, kBlack);
  // The help file is looked up beside the executable, not in the working directory.
  helpFile_ = QDir(QCoreApplication::applicationDirPath()).filePath(kHelpFileName);
  // Must follow every Texts call above, since it replays only the English texts queued so far.
  SetEnglishCaptions();

  // Locking the window to the size adjustSize computed keeps the user from resizing it.
  adjustSize();
  setFixedSize(size());
}

TMainForm::~TMainForm() {
  // Runs while the children and timers still exist.
  FormDestroy();
  // Cleared only when it names this window, so destroying another instance leaves the global
  // alone.
  if (MainForm == this) MainForm = nullptr;
}

// Only the english pointer is kept in the queued closure, so it must outlive the window, as the
// string literals passed here do.
void TMainForm::Texts(const char* japanese, const char* english,
                      std::function<void(const QString&)> apply) {
  // The Japanese text is applied at once, so every control has a caption before the language is
  // known.
  apply(Utf8(japanese));
  english_.push_back([apply, english] { apply(Utf8(english)); });
}

// ---------------------------------------------------------------------------
// Building the window

void TMainForm::BuildMenu() {
  // Titles start empty and are filled by Texts; the object name lets the menu be found by name.
  const auto addMenu = [this](const char* name, const char* japanese, const char* english) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(name);
    menu->setToolTipsVisible(true);
    Texts(japanese, english, [menu](const QString& text) { menu->setTitle(text); });
    return menu;
  };
  // A null english keeps the Japanese text in every language; a null handler leaves the item
  // unconnected.
  const auto addItem = [this](QMenu* menu, const char* name, const char* japanese,
                              const char* english, bool enabled, void (TMainForm::*handler)()) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(name);
    item->setEnabled(enabled);
    if (english)
      Texts(japanese, english, [item](const QString& text) { item->setText(text); });
    else
      item->setText(Utf8(japanese));
    if (handler) connect(item, &QAction::triggered, this, handler);
    return item;
  };
  const auto addSeparator = [](QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
  };

  // The & in each caption marks its keyboard mnemonic, in both languages.
  FileMenu = addMenu("FileMenu", "ファイル(&F)", "File(&F)");
  LoadItem = addItem(FileMenu, "LoadItem", "読み込み(&L)", "Load(&L)", true, &TMainForm::LoadItemClick);
  // Save, Transfer, Reset, the View items and Change Object start disabled; EnableModelCommands
  // switches them together.
  SaveItem = addItem(FileMenu, "SaveItem", "保存(&S)", "Save(&S)", false, &TMainForm::SaveItemClick);
  N1 = addSeparator(FileMenu, "N1");
  TransferItem = addItem(FileMenu, "TransferItem", "データ転送(&T)", "Transfer(&T)", false,
                         &TMainForm::TransferItemClick);
  ResetItem = addItem(FileMenu, "ResetItem", "リセット(&R)", "Reset(&R)", false, &TMainForm::ResetItemClick);
  N4 = addSeparator(FileMenu, "N4");
  FileExitItem = addItem(FileMenu, "FileExitItem", "終了(&X)", "Exit(&X)", true, &TMainForm::FileExit);
  FileExitItem->setToolTip(Utf8(kExitHint));

  ShowMenu = addMenu("ShowMenu", "視点(&V)", "View(&V)");
  FrontItem = addItem(ShowMenu, "FrontItem", "前面(&F)", "Front(&F)", false, &TMainForm::FrontItemClick);
  BackItem = addItem(ShowMenu, "BackItem", "後面(&C)", "Back(&C)", false, &TMainForm::BackItemClick);
  LeftItem = addItem(ShowMenu, "LeftItem", "左面(&L)", "Left(&L)", false, &TMainForm::LeftItemClick);
  RightItem = addItem(ShowMenu, "RightItem", "右面(&R)", "Right(&R)", false, &TMainForm::RightItemClick);
  TopItem = addItem(ShowMenu, "TopItem", "上面(&T)", "Top(&T)", false, &TMainForm::TopItemClick);
  BottomItem = addItem(ShowMenu, "BottomItem", "下面(&B)", "Bottom(&B)", false, &TMainForm::BottomItemClick);

  ObjectMenu = addMenu("ObjectMenu", "オブジェクト(&O)", "Object(&O)");
  ChangeObjItem = addItem(ObjectMenu, "ChangeObjItem", "オブジェクトの変更(&C)", "Change Object(&C)",
                          false, &TMainForm::ChangeObjItemClick);

  HelpMenu = addMenu("HelpMenu", "ヘルプ(&H)", "Help(&H)");
  // These two items have no English caption and are hidden at the end of BuildMenu, so the Help
  // menu shows only the version item.
  HelpItem = addItem(HelpMenu, "HelpItem", "目次(&C)", nullptr, true, &TMainForm::HelpItemClick);
  TopicItem = addItem(HelpMenu, "TopicItem", "トピックの検索(&I)", nullptr, true,
                      &TMainForm::TopicItemClick);
  N2 = addSeparator(HelpMenu, "N2");
  HelpAboutItem = addItem(HelpMenu, "HelpAboutItem", "バージョン情報(&A)", "Version(&A)", true,
                          &TMainForm::HelpAbout);
  HelpAboutItem->setToolTip(Utf8(kAboutHint));
  // N2 is hidden with them, so no separator stands alone above the version item.
  for (QAction* hidden : {HelpItem, TopicItem, N2}) hidden->setVisible(false);
}

// Every bar built here is horizontal. SetParams takes the position first, then min and max. Small
// and large change are both 1.
platform::ScrollBar* TMainForm::AddBar(QWidget* parent, int min, int max, int position) {
  auto* bar = new platform::ScrollBar(Qt::Horizontal, parent);
  bar->SetParams(position, min, max);
  bar->SetSmallChange(1);
  bar->SetLargeChange(1);
  return bar;
}

void TMainForm::BuildViewGroup() {
  ViewGroupBox = new QGroupBox(centralWidget());
  ViewGroupBox->setObjectName("ViewGroupBox");
  // x = 388 puts the box beside the 384-wide image; y = 196 is just under the common group, which
  // ends at 194.
  ViewGroupBox->setGeometry(388, 196, 241, 92);
  Texts("視点設定", "Set Camera", [box = ViewGroupBox](const QString& text) { box->setTitle(text); });

  // Vertical centring is always added to whatever alignment the caller passes.
  const auto addLabel = [this](const char* name, const char* japanese, const char* english,
                               QRect geometry, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(ViewGroupBox);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    Texts(japanese, english, [label](const QString& text) { label->setText(text); });
    return label;
  };
  const auto hint = [this](QWidget* control, const Hint& text) {
    Texts(text.japanese, text.english, [control](const QString& tip) { control->setToolTip(tip); });
  };

  ScaleLabel = addLabel("ScaleLabel", "倍率", "Scale", QRect(8, 18, 44, 16));
  // Runs from -10 to 10 and starts at 0, the middle.
  ScaleScrollBar = AddBar(ViewGroupBox, -10, 10, 0);
  ScaleScrollBar->setObjectName("ScaleScrollBar");
  ScaleScrollBar->setGeometry(56, 18, 176, 16);
  hint(ScaleScrollBar, kScaleHint);

  // All pads share the top edge at 54, under their captions at 38; only the pan pad is 34 high
  // instead of 33.
  const auto addPad = [this](const char* name, PadButton::Glyph glyph, int left, int height) {
    auto* pad = new PadButton(glyph, ViewGroupBox);
    pad->setObjectName(name);
    pad->setGeometry(left, 54, 33, height);
    return pad;
  };
  // Each pad under its caption.
  ScrollLabel = addLabel("ScrollLabel", "位置", "Scroll", QRect(8, 38, 56, 14), Qt::AlignHCenter);
  ScrollBitBtn = addPad("ScrollBitBtn", PadButton::Glyph::Pan, 20, 34);
  hint(ScrollBitBtn, kScrollHint);
  XYLabel = addLabel("XYLabel", "XY回転", "RotXY", QRect(88, 38, 56, 14), Qt::AlignHCenter);
  XYBitBtn = addPad("XYBitBtn", PadButton::Glyph::RotateXY, 100, 33);
  hint(XYBitBtn, kXYHint);
  XZLabel = addLabel("XZLabel", "XZ回転", "RotXZ", QRect(168, 38, 56, 14), Qt::AlignHCenter);
  XZBitBtn = addPad("XZBitBtn", PadButton::Glyph::RotateXZ, 180, 33);
  hint(XZBitBtn, kXZHint);
}

void TMainForm::BuildCommonGroup() {
  CommonGroupBox = new QGroupBox(centralWidget());
  CommonGroupBox->setObjectName("CommonGroupBox");
  // Fills the right column from the top down to y = 194, where the view group begins.
  CommonGroupBox->setGeometry(388, 0, 241, 194);
  Texts("各種操作", "Operation", [box = CommonGroupBox](const QString& text) { box->setTitle(text); });

  const auto hint = [this](QWidget* control, const Hint& text) {
    Texts(text.japanese, text.english, [control](const QString& tip) { control->setToolTip(tip); });
  };
  // The axis captions are the same in both languages, so they bypass Texts; all three buttons
  // share one hint.
  const auto addAxis = [&](const char* name, const char* caption, int left) {
    auto* button = new QRadioButton(Utf8(caption), CommonGroupBox);
    button->setObjectName(name);
    button->setGeometry(left, 16, 44, 20);
    hint(button, kAxisHint);
    return button;
  };
  XRadioButton = addAxis("XRadioButton", "X", 16);
  YRadioButton = addAxis("YRadioButton", "Y", 88);
  ZRadioButton = addAxis("ZRadioButton", "Z", 160);
  // X starts checked, the first axis CheckedAxis tests.
  XRadioButton->setChecked(true);

  WorkPageControl = new platform::PageControl(CommonGroupBox);
  WorkPageControl->setObjectName("WorkPageControl");
  WorkPageControl->setGeometry(4, 38, 233, 118);
  // Narrow tabs, so that the four fit side by side in either language.
  WorkPageControl->setStyleSheet("QTabBar::tab { padding: 3px 5px; }");
  // Each tab is added with an empty text, and the closure keeps its index, so the English text
  // later lands on that tab as long as tabs are neither removed nor reordered.
  const auto addPage = [&](const char* name, const char* japanese, const char* english) {
    auto* page = new QWidget;
    page->setObjectName(name);
    const int index = WorkPageControl->addTab(page, QString());
    Texts(japanese, english, [control = WorkPageControl, index](const QString& text) {
      control->setTabText(index, text);
    });
    return page;
  };
  // Value labels show numbers and need no translation; they are right-aligned to sit at the bar's
  // end.
  const auto addValueLabel = [](QWidget* page, const char* name, const char* text, QRect geometry) {
    auto* label = new QLabel(Utf8(text), page);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  // Every deformation bar starts at its minimum, unlike the scale bar, which starts in the middle.
  const auto addBar = [&](QWidget* page, const char* name, int min, int max, QRect geometry,
                          const Hint& text) {
    platform::ScrollBar* bar = AddBar(page, min, max, min);
    bar->setObjectName(name);
    bar->setGeometry(geometry);
    hint(bar, text);
    return bar;
  };
  const auto addReverse = [&](QWidget* page, const char* name, const char* japanese,
                              const char* english, const Hint& text) {
    // Both reverse boxes take the same place on their page, under the bar at y = 10.
    auto* box = new ReverseBox(page);
    box->setObjectName(name);
    box->setGeometry(8, 36, 215, 20);
    Texts(japanese, english, [box](const QString& caption) { box->setText(caption); });
    hint(box, text);
    return box;
  };

  TwisterTabSheet = addPage("TwisterTabSheet", "ねじれ", "Twister");
  // Runs 0 to 360, the twist angle the hint speaks of, starting at 0.
  TwisterScrollBar = addBar(TwisterTabSheet, "TwisterScrollBar", 0, 360, QRect(8, 10, 168, 16),
                            kTwisterHint);
  // The first text 0 matches the bar's starting position.
  TwisterLabel = addValueLabel(TwisterTabSheet, "TwisterLabel", "0", QRect(180, 10, 40, 16));
  TwisterReverse = addReverse(TwisterTabSheet, "TwisterReverse", "逆側をねじる", "Twist Other Side",
                              kTwisterReverseHint);

  SpreadTabSheet = addPage("SpreadTabSheet", "拡散", "Spread");
  // Runs 1 to 8, so its label starts at 1.
  SpreadScrollBar = addBar(SpreadTabSheet, "SpreadScrollBar", 1, 8, QRect(8, 10, 168, 16), kSpreadHint);
  SpreadLabel = addValueLabel(SpreadTabSheet, "SpreadLabel", "1", QRect(180, 10, 40, 16));
  SpreadReverse = addReverse(SpreadTabSheet, "SpreadReverse", "逆側を拡散", "Spread Other Side",
                             kSpreadReverseHint);

  // A row of the wave and zigzag pages: caption, bar, value.
  struct Row {
    QLabel* caption;
    platform::ScrollBar* bar;
    QLabel* value;
  };
  // names holds the caption, bar and value-label object names, in that order.
  const auto addRow = [&](QWidget* page, int row, const char* names[3], const char* japanese,
                          const char* english, int min, int max, const Hint& text) {
    // Rows stand 26 pixels apart: row 0 at y = 8, row 1 at 34, row 2 at 60.
    const int top = 8 + 26 * row;
    auto* caption = new QLabel(page);
    caption->setObjectName(names[0]);
    caption->setGeometry(6, top, 52, 16);
    Texts(japanese, english, [caption](const QString& label) { caption->setText(label); });
    platform::ScrollBar* bar = addBar(page, names[1], min, max, QRect(60, top, 124, 16), text);
    // The first text copies the bar's minimum; 0 and 1 are the only minimums the rows here pass.
    QLabel* value = addValueLabel(page, names[2], min == 0 ? "0" : "1", QRect(188, top, 32, 16));
    return Row{caption, bar, value};
  };

  WavingTabSheet = addPage("WavingTabSheet", "波", "Waving");
  const char* wavingHeight[] = {"WavingHeightLabel", "WavingHeight", "WavingHeightValue"};
  const char* wavingCycle[] = {"WavingCycleLabel", "WavingCycle", "WavingCycleValue"};
  const char* wavingLag[] = {"WavingLagLabel", "WavingLag", "WavingLagValue"};
  // Height 0 to 8, count 1 to 8, lag 0 to 360; the zigzag page below uses the same ranges.
  Row row = addRow(WavingTabSheet, 0, wavingHeight, "高さ", "Height", 0, 8, kWavingHeightHint);
  // The comma expressions copy the row's three pointers into the named members.
  WavingHeightLabel = row.caption, WavingHeight = row.bar, WavingHeightValue = row.value;
  row = addRow(WavingTabSheet, 1, wavingCycle, "波の数", "Number", 1, 8, kWavingCycleHint);
  WavingCycleLabel = row.caption, WavingCycle = row.bar, WavingCycleValue = row.value;
  row = addRow(WavingTabSheet, 2, wavingLag, "ずれ", "Lag", 0, 360, kWavingLagHint);
  WavingLagLabel = row.caption, WavingLag = row.bar, WavingLagValue = row.value;

  ZigzagTabSheet = addPage("ZigzagTabSheet", "屈曲", "Zigzag");
  const char* zigzagHeight[] = {"ZigzagHeightLabel", "ZigzagHeight", "ZigzagHeightValue"};
  const char* zigzagCycle[] = {"ZigzagCycleLabel", "ZigzagCycle", "ZigzagCycleValue"};
  const char* zigzagLag[] = {"ZigzagLagLabel", "ZigzagLag", "ZigzagLagValue"};
  row = addRow(ZigzagTabSheet, 0, zigzagHeight, "高さ", "Height", 0, 8, kZigzagHeightHint);
  ZigzagHeightLabel = row.caption, ZigzagHeight = row.bar, ZigzagHeightValue = row.value;
  row = addRow(ZigzagTabSheet, 1, zigzagCycle, "山の数", "Number", 1, 8, kZigzagCycleHint);
  ZigzagCycleLabel = row.caption, ZigzagCycle = row.bar, ZigzagCycleValue = row.value;
  row = addRow(ZigzagTabSheet, 2, zigzagLag, "ずれ", "Lag", 0, 360, kZigzagLagHint);
  ZigzagLagLabel = row.caption, ZigzagLag = row.bar, ZigzagLagValue = row.value;
  // The twist page is the one shown at start.
  WorkPageControl->SetActivePage(TwisterTabSheet);

  // HOLD and FETCH keep the same caption in both languages and start disabled; EnableModelCommands
  // does not cover them.
  HoldButton = new QPushButton("HOLD", CommonGroupBox);
  HoldButton->setObjectName("HoldButton");
  HoldButton->setGeometry(36, 160, 80, 28);
  HoldButton->setEnabled(false);
  hint(HoldButton, kHoldHint);
  FetchButton = new QPushButton("FETCH", CommonGroupBox);
  FetchButton->setObjectName("FetchButton");
  FetchButton->setGeometry(126, 160, 80, 28);
  FetchButton->setEnabled(false);
  hint(FetchButton, kFetchHint);
}

void TMainForm::BuildTimersAndDialogs() {
  // Each timer is parented to the window, so it is destroyed with it, and each timeout calls the
  // given member.
  const auto addTimer = [this](const char* name, int interval, void (TMainForm::*handler)()) {
    auto* timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, handler);
    return timer;
  };
  FileDemon = addTimer("FileDemon", kPollInterval, &TMainForm::FileDemonTimer);
  TmpTimer = addTimer("TmpTimer", kPollInterval, &TMainForm::TmpTimerTimer);
  // With a 1 ms interval, a started step runs on one of the next passes of the event loop.
  ProcessDemon = addTimer("ProcessDemon", kOneShotInterval, &TMainForm::ProcessDemonTimer);
  DrawDemon = addTimer("DrawDemon", kOneShotInterval, &TMainForm::DrawDemonTimer);
  // Only the poll runs from the start; the other three wait until a handler starts them.
  FileDemon->start();

  // The dialogs are owned here; the raw pointers below stay valid as long as the window lives.
  openDialog_ = std::make_unique<FileDialog>(FileDialog::Kind::Open, kFileFilter, "OpenDialog", this);
  saveDialog_ = std::make_unique<FileDialog>(FileDialog::Kind::Save, kFileFilter, "SaveDialog", this);
  OpenDialog = openDialog_.get();
  SaveDialog = saveDialog_.get();
}

void TMainForm::SetEnglishCaptions() {
  // Kept in the document so that hand-off operations get it through Handoff.
  doc_.languageId = platform::GetSystemDefaultLangID();
  // Qt's translations are selected before the early return, so they follow the language id in both
  // cases.
  platform::SelectQtTranslations(doc_.languageId);
  if (doc_.languageId == platform::kLangJapanese) return;
  // Replays the queue in the order the texts were registered; each closure sets its own control's
  // English text.
  for (const auto& apply : english_) apply();
}

// ---------------------------------------------------------------------------
// Small helpers of the handlers

Axis TMainForm::CheckedAxis() const {
  // Falls through to Z when neither X nor Y is checked.
  if (XRadioButton->isChecked()) return kAxisX;
  if (YRadioButton->isChecked()) return kAxisY;
  return kAxisZ;
}

void TMainForm::EnableModelCommands(bool enabled) {
  // Load, Exit and the Help items are not in this list and keep their own state.
  for (QAction* item : {SaveItem, ChangeObjItem, TransferItem, ResetItem, FrontItem, BackItem,
                        LeftItem, RightItem, TopItem, BottomItem})
    item->setEnabled(enabled);
}

}  // namespace morvane
