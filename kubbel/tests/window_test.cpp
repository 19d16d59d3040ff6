/*
 * Drives the real main window on screen through mouse and keyboard helpers and checks what it
 * shows and does. It covers bar ranges and labels, the face and vertex counts, preview pixels, the
 * transfer to the modeler's temp folder, Japanese and English texts, the About box and the layout.
 * KubbelWindow sets LanguageId before each Open, because the form reads it while it is built.
 * ModelerFolders gives each test its own temp folder and settings store. The KubbelProgram tests
 * start the built program as separate processes and check that only one instance runs and that end
 * signals exit with 0.
 */
#include "window/mainform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QtTest/QTest>

#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "modeler_folders.h"
#include "platform/cursor.h"
#include "platform/file.h"
#include "platform/imagecontrol.h"
#include "platform/language.h"
#include "platform/scrollbar.h"
#include "shared/modelreader.h"
#include "testing/desktop.h"
#include "testing/modal.h"
#include "testing/program_starts.h"
#include "testing/scroll.h"

namespace kubbel {
namespace {

using platform::MsgResult;
using platform::test::MessageBoxAnswerer;
using platform::test::PressKey;
using platform::test::Toward;

// TColor keeps red in the low byte, as MakeRGB in mainform packs it, so 0x00FFFF is red plus
// green.
constexpr platform::TColor Y = 0x00FFFF;  // yellow
constexpr platform::TColor B = 0x000000;  // black

// The window on the screen, with the modeler's folders of its own.
class KubbelWindow : public ::testing::Test, public ModelerFolders {
 protected:
  // Every test starts in Japanese. A test that wants English sets LanguageId before Open, because
  // the form picks its texts in its constructor.
  void SetUp() override { LanguageId = platform::kLangJapanese; }

  void Open() {
    // Reassigning the pointer destroys any earlier form, so a test can switch the language and
    // call Open again.
    form = std::make_unique<TMainForm>();
    form->show();
    // An ASSERT failing here ends only Open. The calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  std::set<std::string> TempFiles() const {
    std::set<std::string> names;
    // Lists only the top level of the temp folder. The tests use it to prove that a transfer
    // leaves no other files behind.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Folder()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // Opens the menu on the menu bar with the mouse and clicks its item.
  void Choose(QMenu* menu, QAction* item) { platform::test::ClickMenuItem(*form, *menu, *item); }

  std::string Status() const { return form->StatusText->text().toStdString(); }
  // Reads the image control's canvas rather than the screen, so where the window lies does not
  // matter.
  platform::TColor Pixel(int x, int y) const { return form->BoxImage->Canvas().Pixel(x, y); }

  // Expects black exactly at the listed x (or y) of one row (or column) of
  // the view, yellow everywhere else.
  void ExpectRow(int y, const std::set<int>& black) {
    // ASSERT stops at the first wrong pixel, so a shifted line gives one failure rather than one
    // per pixel.
    for (int x = 0; x < 248; ++x)
      ASSERT_EQ(Pixel(x, y), black.count(x) ? B : Y) << "pixel (" << x << ", " << y << ")";
  }
  void ExpectColumn(int x, const std::set<int>& black) {
    for (int y = 0; y < 248; ++y)
      ASSERT_EQ(Pixel(x, y), black.count(y) ? B : Y) << "pixel (" << x << ", " << y << ")";
  }
  static std::set<int> Union(std::initializer_list<std::set<int>> parts) {
    std::set<int> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
  }
  // For example, Range(0, 11) is the twelve black background pixels left of the outermost ring
  // line at 12.
  static std::set<int> Range(int from, int to) {  // from..to inclusive
    std::set<int> all;
    for (int i = from; i <= to; ++i) all.insert(i);
    return all;
  }

  std::unique_ptr<TMainForm> form;
};

TEST_F(KubbelWindow, StartsWithTheDefaultBox) {
  Open();
  EXPECT_EQ(form->windowTitle(), "Kubbel");
  EXPECT_EQ(form->centralWidget()->height() + form->StatusLine->height(), 276);
  EXPECT_EQ(form->centralWidget()->width(), 426);
  EXPECT_EQ(form->BoxImage->Canvas().Width(), 248);
  EXPECT_EQ(form->BoxImage->Canvas().Height(), 248);
  struct Bar {
    platform::ScrollBar* bar;
    QLabel* value;
    int min, max, position;
    const char* text;
  };
  // Each row pairs a bar with its value label: the range, the start position and the shown text.
  // Only the round bar's text carries a %.
  for (const Bar& b : {Bar{form->RoundScrollBar, form->RoundValue, 0, 100, 50, "50%"},
                       Bar{form->SegmentScrollBar, form->FragmentValue, 1, 18, 9, "9"},
                       Bar{form->HDivideScrollBar, form->HDivideValue, 1, 18, 9, "9"},
                       Bar{form->VDivideScrollBar, form->VDivideValue, 1, 18, 9, "9"},
                       Bar{form->ZDivideScrollBar, form->ZDivideValue, 1, 18, 9, "9"}}) {
    EXPECT_EQ(b.bar->Min(), b.min);
    EXPECT_EQ(b.bar->Max(), b.max);
    EXPECT_EQ(b.bar->Position(), b.position);
    EXPECT_EQ(b.value->text(), b.text);
    EXPECT_TRUE(b.value->alignment() & Qt::AlignRight);
  }
  // These are the counts for the default parameters: round 50, and 9 for every segment bar.
  EXPECT_EQ(Status(), "F:3564 V:1784");
  EXPECT_EQ(form->Parameters(), BoxParameters{});

  // The front view: the flat face's grid at 68, 80, ... 154 (not 155), ...
  // 179; the strip ring lines above, below and beside it; yellow between.
  const std::set<int> grid{68, 80, 93, 105, 117, 130, 142, 154, 167, 179};
  const std::set<int> nearRings{58, 49, 40, 32, 26, 20, 16, 14, 13, 12};
  const std::set<int> farRings{189, 198, 207, 215, 221, 227, 231, 233, 234, 235};
  // Row 100 crosses the flat face. It meets the black margins, the ring lines of the left and
  // right strips, and the vertical grid. Column 100 checks the same pattern vertically.
  ExpectRow(100, Union({Range(0, 11), nearRings, grid, farRings, Range(236, 247)}));
  ExpectColumn(100, Union({Range(0, 11), nearRings, grid, farRings, Range(236, 247)}));
  // The top left corner centre is (68, 68) with radius 55. (62, 62) lies about 8 from it, inside
  // the disc; (20, 20) lies about 68 away, on the black background.
  EXPECT_EQ(Pixel(62, 62), Y);   // inside the top left quarter disc
  EXPECT_EQ(Pixel(20, 20), B);   // outside it
  EXPECT_EQ(Pixel(230, 20), B);  // outside the top right one
}

TEST_F(KubbelWindow, BarsMovedByTheUser) {
  Open();
  // End and Home jump the bar to its max and min. Each move runs the change handler, so the label
  // and counts are already updated when the next line reads them.
  PressKey(*form->SegmentScrollBar, Qt::Key_End);
  EXPECT_EQ(form->FragmentValue->text(), "18");
  EXPECT_EQ(Status(), "F:7452 V:3728");
  PressKey(*form->SegmentScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->FragmentValue->text(), "1");
  EXPECT_EQ(Status(), "F:1196 V:600");

  // With every division count at 1, the counts drop to their smallest here.
  for (platform::ScrollBar* bar : {form->HDivideScrollBar, form->VDivideScrollBar, form->ZDivideScrollBar})
    PressKey(*bar, Qt::Key_Home);
  EXPECT_EQ(form->HDivideValue->text(), "1");
  EXPECT_EQ(form->VDivideValue->text(), "1");
  EXPECT_EQ(form->ZDivideValue->text(), "1");
  EXPECT_EQ(Status(), "F:44 V:24");
  for (platform::ScrollBar* bar : {form->SegmentScrollBar, form->HDivideScrollBar,
                                   form->VDivideScrollBar, form->ZDivideScrollBar})
    platform::test::DragThumb(*bar, 18);
  EXPECT_EQ(Status(), "F:14256 V:7130");

  // One arrow click moves the round bar by one step, from 50 to 51.
  platform::test::ClickArrow(*form->RoundScrollBar, Toward::Max);
  EXPECT_EQ(form->RoundValue->text(), "51%");
  PressKey(*form->RoundScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->RoundValue->text(), "0%");
  // Rounding changes only the shape, so the counts stay those of four bars at 18.
  EXPECT_EQ(Status(), "F:14256 V:7130");
}

TEST_F(KubbelWindow, PreviewWithoutAndWithFullRounding) {
  Open();
  PressKey(*form->RoundScrollBar, Qt::Key_Home);
  // No rounding: the square 12..234 with the grid at 12 + 24.8 i; every ring
  // line lies on the square's edge.
  const std::set<int> grid{12, 37, 62, 86, 111, 136, 161, 185, 210, 235};
  // With no rounding, black covers 0..12 and 235..247, and the grid lines start and end on the
  // square's edges.
  ExpectRow(100, Union({Range(0, 12), grid, Range(235, 247)}));
  ExpectColumn(100, Union({Range(0, 12), grid, Range(235, 247)}));

  PressKey(*form->RoundScrollBar, Qt::Key_End);
  EXPECT_EQ(form->RoundValue->text(), "100%");
  // Full rounding: four quarter discs about (124, 124); every grid line lies
  // on x = 124 or y = 124.
  EXPECT_EQ(Pixel(124, 100), B);
  EXPECT_EQ(Pixel(100, 124), B);
  // Counts yellow pixels and asserts that each lies within 113 of the centre. A high count shows
  // the quarter discs are filled, not merely outlined.
  int yellow = 0;
  for (int y = 0; y < 248; ++y)
    for (int x = 0; x < 248; ++x) {
      if (Pixel(x, y) != Y) continue;
      ++yellow;
      ASSERT_LE((x - 124) * (x - 124) + (y - 124) * (y - 124), 113 * 113) << x << ", " << y;
    }
  EXPECT_GT(yellow, 20000);  // of the disc's 38700 pixels, the rest black lines
}

TEST_F(KubbelWindow, TransferHandsTheBoxOfTheBarsToTheModeler) {
  // The store names the temp folder before the window opens. Without this step the transfer fails,
  // as the next test shows.
  StoreTempFolder(temp.Folder());
  TempDir::Write(temp / "kvxout.tmp", "the modeler's own");
  Open();
  for (platform::ScrollBar* bar : {form->SegmentScrollBar, form->HDivideScrollBar,
                                   form->VDivideScrollBar, form->ZDivideScrollBar})
    PressKey(*bar, Qt::Key_Home);
  // No answers are queued. Any message box would appear in Boxes(), and the test expects none.
  MessageBoxAnswerer user({});
  Choose(form->FileMenu, form->TransportItem);
  EXPECT_TRUE(user.Boxes().empty());
  // The busy cursor set for the transfer must be gone once the menu command returns.
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  EXPECT_EQ(TempFiles(), (std::set<std::string>{"kvxin.mrg", "kvxout.tmp"}));
  EXPECT_EQ(TempDir::Read(temp / "kvxout.tmp"), "the modeler's own");

  platform::File merged;
  ASSERT_TRUE(merged.OpenExisting(temp / "kvxin.mrg", platform::kOpenRead));
  shared::ModelState model;
  // The merged file must read back as a model with the same 24 vertices and 44 faces that the
  // status line shows for the all-1 box.
  ASSERT_EQ(shared::ReadModel(merged, model), shared::kSuccess);
  EXPECT_EQ(model.vertexCount(), 24);
  EXPECT_EQ(model.polygonCount(), 44);
  EXPECT_EQ(std::string(model.objectNames.at(0).data(), 6), "Kubbel");
  // The bars, the counts and the view stay as they were.
  EXPECT_EQ(Status(), "F:44 V:24");
}

TEST_F(KubbelWindow, FailedTransfersShowTheirBoxInJapanese) {
  // English is chosen on purpose: the error box stays Japanese whatever the language.
  LanguageId = platform::kLangEnglishUS;
  Open();
  {
    // No settings store.
    MessageBoxAnswerer user({MsgResult::Ok});
    Choose(form->FileMenu, form->TransportItem);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].text, "テンポラリファイル作成失敗");
    EXPECT_EQ(user.Boxes()[0].caption, "エラー");
    EXPECT_EQ(user.Boxes()[0].icon, platform::MsgIcon::Exclamation);
  }
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  EXPECT_TRUE(TempFiles().empty());
  {
    // A temp folder where the staging file cannot be made.
    StoreTempFolder(temp.Folder());
    // A directory under the staging file's name keeps the file from being created.
    std::filesystem::create_directory(temp / "Addbox.tmp");
    MessageBoxAnswerer user({MsgResult::Ok});
    Choose(form->FileMenu, form->TransportItem);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].text, "テンポラリファイル作成失敗");
  }
  // After the failure, only the blocking directory remains.
  EXPECT_EQ(TempFiles(), std::set<std::string>{"Addbox.tmp"});
}

TEST_F(KubbelWindow, TextsInJapaneseAndEnglish) {
  Open();
  EXPECT_EQ(form->FileMenu->title(), "ファイル(&F)");
  EXPECT_EQ(form->TransportItem->text(), "データ転送(&T)");
  EXPECT_TRUE(form->N4->isSeparator());
  EXPECT_EQ(form->FileExitItem->text(), "終了(&X)");
  EXPECT_EQ(form->HelpMenu->title(), "ヘルプ(&H)");
  EXPECT_EQ(form->HelpAboutItem->text(), "バージョン情報(&A)");
  EXPECT_EQ(form->RoundLabel->text(), "丸め率");
  EXPECT_EQ(form->ZDivideLabel->text(), "奥行分割数");
  // In Japanese the round bar has no tooltip of its own; the window's hint shows over it instead.
  EXPECT_EQ(form->RoundScrollBar->toolTip(), "");
  EXPECT_EQ(form->toolTip(), "一辺における、丸みが占める割合を設定します。");
  EXPECT_EQ(form->SegmentScrollBar->toolTip(), "角の分割数を設定します。");

  LanguageId = platform::kLangEnglishUS;
  // This builds a fresh form, which reads the English LanguageId in its constructor.
  Open();
  EXPECT_EQ(form->FileMenu->title(), "File(&F)");
  EXPECT_EQ(form->TransportItem->text(), "Transfer(&T)");
  EXPECT_EQ(form->FileExitItem->text(), "Exit(&X)");
  EXPECT_EQ(form->HelpMenu->title(), "Help(&H)");
  EXPECT_EQ(form->HelpAboutItem->text(), "Version(&A)");
  EXPECT_EQ(form->RoundLabel->text(), "Round");
  EXPECT_EQ(form->SegmentLabel->text(), "SegCorner");
  EXPECT_EQ(form->HDivideLabel->text(), "SegX");
  EXPECT_EQ(form->VDivideLabel->text(), "SegY");
  EXPECT_EQ(form->ZDivideLabel->text(), "SegZ");
  EXPECT_EQ(form->RoundScrollBar->toolTip(), "This scrollbar sets the rate of round.");
  EXPECT_EQ(form->SegmentScrollBar->toolTip(),
            "This scrollbar sets the number of segments in the corner.");
  EXPECT_EQ(form->HDivideScrollBar->toolTip(),
            "This scrollbar sets the number of segments along the X_axis.");
  EXPECT_EQ(form->VDivideScrollBar->toolTip(),
            "This scrollbar sets the number of segments along the Y_axis.");
  EXPECT_EQ(form->ZDivideScrollBar->toolTip(),
            "This scrollbar sets the number of segments along the Z_axis.");
  // These keep their texts.
  EXPECT_EQ(form->windowTitle(), "Kubbel");
  EXPECT_EQ(form->RoundValue->text(), "50%");
  // The status, exit and about hints are Japanese in both languages.
  EXPECT_EQ(form->StatusLine->toolTip(), "現在の面数（F）、頂点数（V）です。");
  EXPECT_EQ(form->FileExitItem->toolTip(), "このアプリケーションを終了します");
  EXPECT_EQ(form->HelpAboutItem->toolTip(), "プログラムの情報を表示します");
}

TEST_F(KubbelWindow, CountsStayWhileTheMenusAreHovered) {
  Open();
  QMenuBar* bar = form->menuBar();
  // Opens the File menu with a real click, then polls for up to about a second until it appears.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->actionGeometry(form->FileMenu->menuAction()).center());
  for (int i = 0; i < 200 && !form->FileMenu->isVisible(); ++i) QTest::qWait(5);
  for (QAction* item : {form->TransportItem, form->FileExitItem}) {
    platform::test::MoveMouse(*form->FileMenu, form->FileMenu->actionGeometry(item).center());
    QTest::qWait(20);
    // The counts live in a permanent status widget, so hovering menu items with tooltips does not
    // replace them.
    EXPECT_EQ(Status(), "F:3564 V:1784");
    EXPECT_TRUE(form->StatusText->isVisible());
  }
  form->FileMenu->close();
}

// Help > Version shows the About box over the window until OK is clicked,
// then destroys it.
TEST_F(KubbelWindow, VersionShowsTheAboutBox) {
  for (int16_t language : {platform::kLangJapanese, platform::kLangEnglishUS}) {
    LanguageId = language;
    Open();
    std::string caption, title;
    QWidget* parent = nullptr;
    // The watcher's callback receives the About window. It records the caption, parent and title,
    // then clicks OK so that Choose can return.
    platform::test::ModalWatcher user([&](QWidget* window) {
      caption = platform::test::ShownTitle(*window);
      parent = window->parentWidget();
      EXPECT_TRUE(platform::test::LiesOver(*window, *form));
      if (auto* label = window->findChild<QLabel*>("AppNameLabel")) title = label->text().toStdString();
      if (auto* ok = window->findChild<QAbstractButton*>("OkButton")) QTest::mouseClick(ok, Qt::LeftButton);
    });
    Choose(form->HelpMenu, form->HelpAboutItem);
    EXPECT_EQ(caption, language == platform::kLangJapanese ? "バージョン情報" : "About Kubbel");
    EXPECT_EQ(title, "Kubbel Ver.2.02");
    EXPECT_EQ(parent, form.get());
    // No dialog child remains, because HelpAbout's About form is a local that is destroyed when
    // exec returns.
    EXPECT_TRUE(form->findChildren<QDialog*>().isEmpty());
  }
}

// What a user sees on a desktop, in either language: the title alone, a
// plain separator, every control inside the frame, clear of the others, every
// text within its control, Qt's own texts in the same language.
TEST_F(KubbelWindow, TheLayoutHoldsEveryControlAndTextInBothLanguages) {
  // `cancel` is Qt's own Cancel text, which must follow LanguageId just as the form's texts do.
  for (const auto& [language, cancel] : {std::pair{platform::kLangJapanese, "キャンセル"},
                                         std::pair{platform::kLangEnglishUS, "Cancel"}}) {
    SCOPED_TRACE(language);
    LanguageId = language;
    Open();
    EXPECT_EQ(platform::test::ShownTitle(*form), "Kubbel");
    EXPECT_TRUE(form->N4->isSeparator());
    EXPECT_EQ(form->N4->text(), "");
    // LayoutFaults returns one entry per problem found; an empty list passes.
    EXPECT_THAT(platform::test::LayoutFaults(*form), ::testing::IsEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(cancel));
  }
}

TEST_F(KubbelWindow, ExitClosesTheWindow) {
  Open();
  Choose(form->FileMenu, form->FileExitItem);
  // close hides the window; the form object itself lives on until the fixture is destroyed.
  EXPECT_FALSE(form->isVisible());
}

// The program itself: a second start while one runs brings the first forward
// and ends at once with 0.
TEST(KubbelProgram, RunsOnceAtATime) {
  TempDir runtime;  // where the instance's lock file and socket live
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // A private runtime folder keeps this run's lock file and socket apart from any other instance.
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime / ""));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // Points the modeler registry at a file that is never created in the fresh runtime folder.
  environment.insert("MODELER_REGISTRY", QString::fromStdString(runtime / "none.ini"));
  QProcess first, second;
  for (QProcess* process : {&first, &second}) {
    process->setProcessEnvironment(environment);
    process->setProgram(KUBBEL_PROGRAM);
  }
  first.start();
  ASSERT_TRUE(first.waitForStarted());
  // Waits up to about five seconds for the first instance's socket. Its presence shows that the
  // first instance holds the lock before the second starts.
  for (int i = 0; i < 500 && !std::filesystem::exists(runtime / "KubbelMutex.socket"); ++i)
    QTest::qWait(10);
  ASSERT_TRUE(std::filesystem::exists(runtime / "KubbelMutex.socket"));

  second.start();
  // The second start must end on its own within ten seconds, with a normal exit code of 0, while
  // the first keeps running.
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  // The first instance never exits by itself, so the test kills it.
  first.kill();
  first.waitForFinished();
}

// Started four times at the same moment: the start that takes the mutex
// runs, the others end with 0.
TEST(KubbelProgram, OfStartsAtTheSameMomentOneRuns) {
  // Four processes started together: exactly one keeps running, and the other three exit with 0.
  const SimultaneousStarts starts = StartAtTheSameMoment(KUBBEL_PROGRAM, 4);
  EXPECT_EQ(starts.running, 1);
  EXPECT_EQ(starts.exitCodes, std::vector<int>(3, 0));
}

// A logout's SIGTERM, a lost session's SIGHUP and Ctrl+C's SIGINT end the
// program as File > Exit ends it, with 0.
TEST(KubbelProgram, AnEndSignalEndsTheProgramWithZero) {
  EXPECT_EQ(ExitCodesOnEndSignals(KUBBEL_PROGRAM, "KubbelMutex"), std::vector<int>(3, 0));
}

}  // namespace
}  // namespace kubbel
