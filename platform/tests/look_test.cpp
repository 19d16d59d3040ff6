// The programs' look as the application object sets it up: group boxes with
// the caption on the frame line, plain separators, the UI fonts, and Qt's
// standard buttons in the captions' language.

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QtTest/QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/language.h"
#include "platform/style.h"
#include "platform/translations.h"
#include "testing/desktop.h"
#include "testing/modal.h"

namespace {

using namespace platform;

TEST(GroupBoxStyle, TheCaptionSitsOnTheFramesTopLine) {
  // The geometry helpers are checked against the application's own style, so the test stops at
  // once under any other style.
  ASSERT_NE(dynamic_cast<WindowStyle*>(QApplication::style()), nullptr);
  for (const char* caption : {"奥行", "Z", "リストの順番", "Order of list", ""}) {
    QGroupBox box(QString::fromUtf8(caption));
    box.resize(145, 89);
    const QFontMetrics metrics = box.fontMetrics();
    // The frame's top line runs half a font height down, through the caption's middle. If half is
    // 6, as the layout test below expects of the UI font, the frame is (0, 6) 145 x 83 and the
    // inside (2, 8) 141 x 79.
    const int half = metrics.height() / 2;
    EXPECT_EQ(GroupBoxFrame(box), QRect(0, half, 145, 89 - half)) << caption;
    // The inside is the frame shrunk by the two-pixel etched line on each side.
    EXPECT_EQ(GroupBoxInside(box), QRect(2, half + 2, 141, 89 - half - 4)) << caption;
    const QRect shown = GroupBoxCaption(box);
    // An empty caption has an empty rect, but its frame and inside still leave the half line
    // above.
    if (!*caption) {
      EXPECT_TRUE(shown.isEmpty());
      continue;
    }
    // The caption starts 8 pixels in, at the top, one font line high, and may be wider than the
    // text's advance but not narrower.
    EXPECT_EQ(shown.topLeft(), QPoint(8, 0)) << caption;
    EXPECT_EQ(shown.height(), metrics.height()) << caption;
    EXPECT_GE(shown.width(), metrics.horizontalAdvance(QString::fromUtf8(caption))) << caption;
  }
}

TEST(GroupBoxStyle, DrawsAnEtchedLineBrokenByTheCaption) {
  QGroupBox box(QString::fromUtf8("背景"));
  box.resize(145, 49);
  const QImage drawn = box.grab().toImage();
  const QRect frame = GroupBoxFrame(box);
  const QRect caption = GroupBoxCaption(box);
  const QRgb dark = box.palette().color(QPalette::Dark).rgb();
  const QRgb light = box.palette().color(QPalette::Light).rgb();
  const QRgb background = box.palette().color(QPalette::Window).rgb();
  const int top = frame.top();
  const int bottom = frame.bottom();

  // The shadow line on the outside, the light one inside it, on all four sides.
  EXPECT_EQ(drawn.pixel(2, top), dark);
  // Pixels at x = 2 and 3 lie left of the caption, which starts at x = 8; caption.right() + 5 is
  // on the line past it.
  EXPECT_EQ(drawn.pixel(3, top + 1), light);
  EXPECT_EQ(drawn.pixel(caption.right() + 5, top), dark);
  // The dark rectangle starts at the frame's edge, and the light one sits one pixel right and down
  // of it. So on the left and top the dark line is outside, while on the right and bottom the
  // light line is the outer one.
  EXPECT_EQ(drawn.pixel(0, top + 10), dark);
  EXPECT_EQ(drawn.pixel(1, top + 10), light);
  EXPECT_EQ(drawn.pixel(frame.right() - 1, top + 10), dark);
  EXPECT_EQ(drawn.pixel(frame.right(), top + 10), light);
  EXPECT_EQ(drawn.pixel(40, bottom - 1), dark);
  EXPECT_EQ(drawn.pixel(40, bottom), light);
  // Inside the frame and above its line, only the window color shows.
  EXPECT_EQ(drawn.pixel(40, top + 10), background);
  EXPECT_EQ(drawn.pixel(40, top - 2), background);  // nothing above the line

  // Under the caption the line is broken, and the caption is drawn there.
  int inked = 0;
  // The light line stays absent two pixels beyond each side of the caption rect, so the gap is
  // wider than the caption.
  for (int x = caption.left() - 2; x <= caption.right() + 2; ++x) {
    EXPECT_NE(drawn.pixel(x, top + 1), light) << x;
    for (int y = caption.top(); y <= caption.bottom(); ++y) inked += drawn.pixel(x, y) != background;
  }
  // More than 20 non-background pixels in the caption rect show that the text was drawn, without
  // depending on exact glyphs.
  EXPECT_GT(inked, 20);
}

// A separator given text, even "-", must draw exactly like one without: same size and identical
// pixels.
TEST(WindowStyle, ASeparatorIsAPlainLineWhateverItsText) {
  const auto menuWith = [](const QString& separatorText) {
    auto menu = std::make_unique<QMenu>();
    menu->addAction("Load");
    menu->addSeparator()->setText(separatorText);
    menu->addAction("Exit");
    menu->adjustSize();
    return menu;
  };
  const auto plain = menuWith(QString());
  const auto dashed = menuWith("-");
  EXPECT_EQ(dashed->size(), plain->size());
  EXPECT_EQ(dashed->grab().toImage(), plain->grab().toImage());
}

// A family as the font database names it: by its Latin or, in some locales,
// its Japanese name.
bool IsFamily(const QString& shown, const char* family) {
  // Two families also match their Japanese names; any other family must match exactly.
  const QString latin = QString::fromLatin1(family);
  if (shown == latin) return true;
  if (latin == QLatin1String("IPAPGothic")) return shown == QString::fromUtf8("IPA Pゴシック");
  if (latin == QLatin1String("IPAGothic")) return shown == QString::fromUtf8("IPAゴシック");
  return false;
}

TEST(UiFonts, TheJapaneseGothicFontsAtTwelvePixels) {
  struct Case {
    QFont font;
    const char* family;
    bool fixedPitch;
  };
  // The proportional UI font and the fixed-pitch one, each with the family it must resolve to.
  for (const Case& c : {Case{UiFont(), kUiFontFamily, false},
                        Case{FixedPitchUiFont(), kFixedPitchUiFontFamily, true}}) {
    const QFontInfo shown(c.font);
    EXPECT_TRUE(IsFamily(shown.family(), c.family))
        << shown.family().toStdString() << ": not installed? scripts/setup installs fonts-ipafont-gothic";
    EXPECT_EQ(shown.pixelSize(), 12);
    // Half-width letters of one width in the fixed-pitch font only.
    const QFontMetrics metrics(c.font);
    // 'i' and 'W' have the same advance only in a fixed-pitch font, which tells the two fonts
    // apart beyond their names.
    EXPECT_EQ(metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W'), c.fixedPitch)
        << c.family;
  }
}

TEST(UiFonts, EveryKindOfWindowAndControlGetsTheUiFont) {
  QMainWindow window;
  QMessageBox box;
  QMenu menu;
  QDialog dialog;
  // Top-level windows of several kinds, bars a main window makes for itself, and child controls
  // whose parent, the dialog, deletes them.
  const std::vector<QWidget*> widgets = {
      &window, window.menuBar(), window.statusBar(), &menu, &box, &dialog,
      new QPushButton("OK", &dialog), new QLabel("label", &dialog), new QGroupBox("box", &dialog),
      new QListWidget(&dialog), new QTabBar(&dialog)};
  for (QWidget* widget : widgets) {
    // Polishing applies the application's style and font without showing anything.
    widget->ensurePolished();
    const QFontInfo shown(widget->font());
    EXPECT_TRUE(IsFamily(shown.family(), kUiFontFamily)) << widget->metaObject()->className();
    EXPECT_EQ(shown.pixelSize(), kUiFontPixels) << widget->metaObject()->className();
  }
}

// The buttons of a box with `buttons` as the user reads them.
QStringList ShownButtons(MsgButtons buttons) {
  QStringList texts;
  // The watcher gets the box as it opens, takes its button texts and closes it, so MessageBox
  // returns without a user.
  test::ModalWatcher watcher([&](QWidget* shown) {
    texts = test::ButtonTexts(shown);
    shown->close();
  });
  MessageBox("text", "caption", buttons, MsgIcon::Question);
  return texts;
}

TEST(QtTranslations, TheStandardButtonsSpeakTheLanguageOfTheCaptions) {
  struct Case {
    int16_t languageId;
    MsgButtons buttons;
    QStringList texts;  // sorted
  };
  const Case cases[] = {
      {kLangJapanese, MsgButtons::YesNo, {"いいえ(&N)", "はい(&Y)"}},
      {kLangJapanese, MsgButtons::OkCancel, {"OK", "キャンセル"}},
      {kLangJapanese, MsgButtons::Ok, {"OK"}},
      {kLangEnglishUS, MsgButtons::YesNo, {"&No", "&Yes"}},
      {kLangEnglishUS, MsgButtons::OkCancel, {"Cancel", "OK"}},
  };
  for (const Case& c : cases) {
    // Each case switches Qt's own translations first; without the installed catalogs the test
    // stops rather than report wrong texts.
    ASSERT_TRUE(SelectQtTranslations(c.languageId)) << "scripts/setup installs qt6-translations-l10n";
    EXPECT_EQ(ShownButtons(c.buttons), c.texts) << c.languageId;
  }
  // Restores the system language's translations for later tests.
  SelectQtTranslations(GetSystemDefaultLangID());
}

// The layout check that the programs' window tests rely on finds each kind of
// fault, and nothing in a sound layout.
TEST(LayoutFaults, FindsOverlapsFrameLinesCaptionsAndClippedTexts) {
  // A sound layout first: a group box with two buttons side by side, a list, a label, and a hidden
  // label lying over it. Together they must give no faults.
  QDialog window;
  window.resize(300, 200);
  auto* box = new QGroupBox("Background", &window);
  box->setObjectName("Box");
  box->setGeometry(10, 0, 145, 60);
  const int insideTop = GroupBoxInside(*box).top();
  // Half of the caption font's height plus the two-pixel line; the buttons at y = 16 lie below it.
  ASSERT_EQ(insideTop, 8);  // below the line of a 12-pixel font's caption
  auto* load = new QPushButton("BMP Load", box);
  load->setObjectName("Load");
  load->setGeometry(8, 16, 65, 25);
  auto* clear = new QPushButton("BMP Clear", box);
  clear->setObjectName("Clear");
  // Clear starts at 73, exactly where Load (8 + 65) ends, so touching is no overlap; moving Clear
  // to 72 makes one pixel of overlap.
  clear->setGeometry(73, 16, 63, 25);
  auto* list = new QListWidget(&window);
  list->setObjectName("List");
  list->setGeometry(160, 0, 130, 100);
  list->addItem("cube");
  auto* label = new QLabel("Division", &window);
  label->setObjectName("Label");
  label->setGeometry(10, 70, 100, 16);
  auto* hidden = new QLabel("PointX", &window);
  hidden->setGeometry(10, 70, 10, 10);  // over the label, but hidden on purpose
  hidden->hide();
  ASSERT_THAT(test::LayoutFaults(window), ::testing::IsEmpty());

  struct Case {
    std::function<void()> spoil;
    const char* fault;  // the start of the one fault expected
  };
  // Each case spoils one thing and expects exactly one fault, named by the widget's object name
  // and geometry.
  const Case cases[] = {
      {[&] { clear->move(72, 16); }, "Load: (8, 16) 65 x 25 overlaps Clear"},
      {[&] { load->move(8, 35); }, "Load: (8, 35) 65 x 25 is not inside the frame line of Box"},
      {[&] { load->move(1, 16); }, "Load: (1, 16) 65 x 25 is not inside the frame line of Box"},
      {[&] { load->move(8, insideTop + 1); }, "Load: (8, 9) 65 x 25 overlaps the caption of Box"},
      {[&] { clear->resize(30, 25); }, "Clear: \"BMP Clear\" needs"},
      {[&] { label->resize(30, 16); }, "Label: \"Division\" needs"},
      {[&] { label->resize(100, 10); }, "Label: \"Division\" needs"},
      {[&] { list->item(0)->setSizeHint(QSize(0, 6)); }, "List: \"cube\" needs"},
      {[&] { label->move(10, 190); }, "Label: (10, 190) 100 x 16 leaves"},
  };
  for (const Case& c : cases) {
    // Geometries are saved before and restored after each case, and the item hint is reset, so
    // every case starts from the sound layout.
    const QRect loadAt = load->geometry(), clearAt = clear->geometry(), labelAt = label->geometry();
    c.spoil();
    const std::vector<std::string> faults = test::LayoutFaults(window);
    ASSERT_EQ(faults.size(), 1u) << c.fault << "\n" << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    load->setGeometry(loadAt);
    clear->setGeometry(clearAt);
    label->setGeometry(labelAt);
    list->item(0)->setSizeHint(QSize());
  }
}

}  // namespace
