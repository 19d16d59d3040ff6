/*
 * Drives the main window with mouse, keyboard and wheel helpers, then checks what it shows:
 * captions and tooltips in both locales, bar ranges and places, preview pixels, and the face and
 * vertex counts in the status bar after each change. Each MainWindow test builds a fresh form
 * through Open, which sets LC_ALL first because the form picks its language while it is
 * constructed. TearDown destroys the form and restores C.UTF-8. The transfer tests run the
 * HOSTMODELER_PATH program as a child process on the fixture's settings store, and the Program
 * tests start the built executable to check single-instance starts and signal exits.
 */
#include "window/mainform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeler_folder.h"
#include "platform/singleinstance.h"
#include "testing/desktop.h"
#include "testing/modal.h"
#include "testing/program_starts.h"
#include "testing/scroll.h"
#include "testing/temp_dir.h"
#include "zahlix/solid.h"

namespace zahlix {
namespace {

using platform::MsgResult;
using platform::test::ClickArrow;
using platform::test::ClickTrough;
using platform::test::DragThumb;
using platform::test::PressKey;
using platform::test::Toward;
using platform::test::TurnWheel;

// The two colours the preview is checked against: kBlack where nothing is drawn, where outlines
// run and where a hole is cut, and kYellow inside the wheel.
constexpr platform::TColor kBlack = 0x000000;
constexpr platform::TColor kYellow = 0x00FFFF;

// Opens a menu of the menu bar with the mouse and clicks one of its items.
void ChooseMenuItem(QMainWindow& window, QMenu* menu, QAction* item) {
  platform::test::ClickMenuItem(window, *menu, *item);
}

// Each test gets its own temporary directory, a modeler folder built on it, and the form under
// test.
class MainWindow : public ::testing::Test {
 protected:
  // The form is destroyed explicitly, and LC_ALL is reset so that a Japanese Open does not carry
  // over into the next test.
  void TearDown() override {
    form.reset();
    ::setenv("LC_ALL", "C.UTF-8", 1);
  }
  // LC_ALL has to be set before the form is constructed: its constructor reads the system language
  // once, and later changes have no effect on it. The ASSERT stops the test if the window is never
  // exposed, because grab() in Shown needs a shown window.
  void Open(const char* locale = "C.UTF-8") {
    ::setenv("LC_ALL", locale, 1);
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // Runs the stand-in of the modeler on the same settings store; its output,
  // or a note of its failure.
  std::string HostModeler(const QStringList& arguments) {
    // MODELER_REGISTRY points the child at this fixture's store, so it sees what the form writes
    // there.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MODELER_REGISTRY", QString::fromStdString(temp.Store()));
    process.setProcessEnvironment(environment);
    process.start(HOSTMODELER_PATH, arguments);
    // A timeout after 10 s or a nonzero exit returns "failed: " plus stderr, so an ASSERT_EQ
    // against "" prints why the child failed.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
      return "failed: " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
  }
  std::string Status() const { return form->StatusText->text().toStdString(); }
  // Pixel reads the drawn canvas, while Shown reads what the widget actually paints, which only
  // changes after a refresh.
  platform::TColor Pixel(int x, int y) const { return form->ZahlixImage->Canvas().Pixel(x, y); }
  // What the screen shows of the preview.
  platform::TColor Shown(int x, int y) const {
    return platform::FromQRgb(form->ZahlixImage->grab().toImage().pixel(x, y));
  }

  // dir is declared before temp because temp is built from it, and members are initialised in
  // declaration order.
  TempDir dir;
  test::ModelerFolder temp{dir};
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainWindow, StartsWithTheDefaultWheel) {
  Open();
  EXPECT_EQ(form->windowTitle(), "Zahlix");
  EXPECT_EQ(form->CogValue->text(), "32");
  EXPECT_EQ(form->TaperValue->text(), "50%");
  EXPECT_EQ(form->InnerValue->text(), "50%");
  EXPECT_EQ(form->ZdivideValue->text(), "16");
  EXPECT_EQ(form->ZdepthValue->text(), "16");
  EXPECT_EQ(form->HoleValue->text(), "50%");
  EXPECT_FALSE(form->HoleCheckBox->isChecked());
  EXPECT_FALSE(form->HoleLabel->isEnabled());
  EXPECT_FALSE(form->HoleValue->isEnabled());
  EXPECT_FALSE(form->HoleScrollBar->isEnabled());
  EXPECT_TRUE(form->HoleCheckBox->isEnabled());
  // The expected counts fit F = 8·n·(z+1) and V = 4·n·(z+1)+2 for a solid without a hole: 8·32·17
  // = 4352 and 4·32·17+2 = 2178.
  EXPECT_EQ(Status(), "F:4352 V:2178");
  // Four dots per tooth plus one: 4·32+1 = 129, just as 2 teeth give 9 later on.
  EXPECT_EQ(form->Outline().dots.Count(), 129);
  // Half of the tip radius 32, for the default 50% inside diameter.
  EXPECT_EQ(form->Outline().RootRadius, 16);

  struct Bar {
    platform::ScrollBar* bar;
    int min, max;
    QRect geometry;
  };
  // The layout's places, but for the inner-radius bar, one pixel lower and
  // shorter below its 13-pixel captions, and the hole box, ending where the
  // hole's caption begins.
  for (const Bar& b : {Bar{form->CogScrollBar, 2, 64, {24, 26, 129, 16}},
                       Bar{form->TaperScrollBar, 0, 100, {24, 66, 129, 16}},
                       Bar{form->InnerScrollBar, 1, 100, {26, 103, 128, 19}},
                       Bar{form->ZdivideScrollBar, 1, 32, {24, 144, 129, 17}},
                       Bar{form->ZdepthScrollBar, 0, 32, {24, 184, 129, 17}},
                       Bar{form->HoleScrollBar, 1, 100, {24, 235, 129, 17}}}) {
    EXPECT_EQ(b.bar->Min(), b.min);
    EXPECT_EQ(b.bar->Max(), b.max);
    EXPECT_EQ(b.bar->geometry(), b.geometry);
    EXPECT_EQ(b.bar->parentWidget(), form->ControlBox);
  }
  EXPECT_EQ(form->centralWidget()->size(), QSize(431, 282));
  EXPECT_EQ(form->ZahlixImage->geometry(), QRect(0, 5, 256, 256));
  EXPECT_EQ(form->ControlBox->geometry(), QRect(264, 0, 166, 262));
  EXPECT_EQ(form->HoleCheckBox->geometry(), QRect(8, 203, 145, 16));
  EXPECT_EQ(form->MainStatusBar->geometry(), QRect(0, 265, 431, 17));

  EXPECT_EQ(Pixel(0, 0), kBlack);
  EXPECT_EQ(Pixel(128, 128), kYellow);
  EXPECT_EQ(Pixel(192, 124), kBlack);  // tooth 0's root corner, outlined
  EXPECT_EQ(Pixel(255, 128), kYellow);  // its tips lie one column beyond
  EXPECT_EQ(Shown(255, 128), kYellow);
  EXPECT_EQ(Shown(255, 255), kBlack);
}

TEST_F(MainWindow, EnglishTextsOffAJapaneseSystem) {
  Open();
  EXPECT_EQ(form->LanguageId, 1033);
  EXPECT_EQ(form->FileMenu->title(), "File(&F)");
  EXPECT_EQ(form->TransferItem->text(), "Transfer(&T)");
  EXPECT_TRUE(form->N1->isSeparator());
  EXPECT_EQ(form->ExitItem->text(), "Exit(&X)");
  EXPECT_EQ(form->HelpMenu->title(), "Help(&H)");
  EXPECT_EQ(form->HelpAboutItem->text(), "Version(&A)");
  EXPECT_EQ(form->CogLabel->text(), "Cog");
  EXPECT_EQ(form->TaperLabel->text(), "Taper");
  EXPECT_EQ(form->InnerLabel->text(), "Inside Diameter");
  EXPECT_EQ(form->ZdivideLabel->text(), "Division");
  EXPECT_EQ(form->ZdepthLabel->text(), "Length");
  EXPECT_EQ(form->HoleCheckBox->text(), "Drill a hole");
  EXPECT_EQ(form->HoleLabel->text(), "Hole's size");
  EXPECT_EQ(form->CogScrollBar->toolTip(), "This scrollbar sets the number of cog.");
  EXPECT_EQ(form->TaperScrollBar->toolTip(), "This scrollbar sets the taper rate.");
  EXPECT_EQ(form->InnerScrollBar->toolTip(), "This scrollbar sets the Inside Diameter.");
  EXPECT_EQ(form->ZdivideScrollBar->toolTip(), "This scrollbar sets the number of division.");
  EXPECT_EQ(form->ZdepthScrollBar->toolTip(), "This scrollbar sets the depth.");
  EXPECT_EQ(form->HoleCheckBox->toolTip(), "This checkbox decides to drill a hole or not.");
  EXPECT_EQ(form->HoleScrollBar->toolTip(), "This scrollbar sets the Hole's size.");
  // A caption is never cut short.
  EXPECT_GE(form->InnerLabel->width(), form->InnerLabel->sizeHint().width());

  form.reset();
  Open("ja_JP.UTF-8");
  EXPECT_EQ(form->LanguageId, 1041);
  EXPECT_EQ(form->windowTitle(), "Zahlix");
  EXPECT_EQ(form->FileMenu->title(), "ファイル(&F)");
  EXPECT_EQ(form->TransferItem->text(), "データ転送(&T)");
  EXPECT_EQ(form->ExitItem->text(), "終了(&X)");
  EXPECT_EQ(form->HelpMenu->title(), "ヘルプ(&H)");
  EXPECT_EQ(form->HelpAboutItem->text(), "バージョン情報(&A)");
  EXPECT_EQ(form->CogLabel->text(), "歯の数");
  EXPECT_EQ(form->TaperLabel->text(), "先細り率");
  EXPECT_EQ(form->InnerLabel->text(), "内径");
  EXPECT_EQ(form->ZdivideLabel->text(), "奥行分割数");
  EXPECT_EQ(form->ZdepthLabel->text(), "奥行幅");
  EXPECT_EQ(form->HoleCheckBox->text(), "穴を開ける");
  EXPECT_EQ(form->HoleLabel->text(), "穴の大きさ");
  EXPECT_EQ(form->CogScrollBar->toolTip(), "歯の数を設定します。");
  EXPECT_EQ(form->HoleCheckBox->toolTip(), "歯車に穴を開けるかどうかを設定します。");
  EXPECT_EQ(form->HoleScrollBar->toolTip(), "穴の大きさを設定します。");
  EXPECT_EQ(form->CogValue->text(), "32");
  EXPECT_EQ(form->TaperValue->text(), "50%");
}

TEST_F(MainWindow, DepthAndDivisionBarsChangeOnlyTheCounts) {
  Open();
  const QImage before = form->ZahlixImage->Canvas().Image();
  PressKey(*form->ZdepthScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->ZdepthValue->text(), "0");
  // With depth 0 the counts are those of one flat outline: 4·32 = 128 faces and 4·32+1 = 129
  // vertices.
  EXPECT_EQ(Status(), "F:128 V:129");
  PressKey(*form->ZdivideScrollBar, Qt::Key_End);  // depth 0: z changes nothing
  EXPECT_EQ(form->ZdivideValue->text(), "32");
  EXPECT_EQ(Status(), "F:128 V:129");
  ClickArrow(*form->ZdepthScrollBar, Toward::Max);
  EXPECT_EQ(form->ZdepthValue->text(), "1");
  // Division is now 32 and depth is above 0: 8·32·33 = 8448 faces and 4·32·33+2 = 4226 vertices.
  EXPECT_EQ(Status(), "F:8448 V:4226");
  DragThumb(*form->ZdepthScrollBar, 32);
  EXPECT_EQ(form->ZdepthValue->text(), "32");
  // Depth 1 and depth 32 give the same counts, because depth changes only how long the solid is.
  EXPECT_EQ(Status(), "F:8448 V:4226");
  PressKey(*form->ZdivideScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->ZdivideValue->text(), "1");
  EXPECT_EQ(Status(), "F:512 V:258");
  TurnWheel(*form->ZdivideScrollBar, Toward::Max);
  EXPECT_EQ(form->ZdivideValue->text(), "2");
  EXPECT_EQ(Status(), "F:768 V:386");
  // Neither bar redraws, so the preview is bit-for-bit the one from before.
  EXPECT_EQ(form->ZahlixImage->Canvas().Image(), before);
}

TEST_F(MainWindow, ShapeBarsRedrawTheWheel) {
  Open();
  // Tooth 0's upper flank runs from (192, 124) to the tip: at 50% taper it
  // passes (250, 125.8), so (250, 125) lies outside it.
  EXPECT_EQ(Pixel(250, 125), kBlack);
  PressKey(*form->TaperScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->TaperValue->text(), "0%");
  EXPECT_EQ(Pixel(250, 125), kYellow);
  // From 0, one click in the trough moves this bar by a single step.
  ClickTrough(*form->TaperScrollBar, Toward::Max);
  EXPECT_EQ(form->TaperValue->text(), "1%");
  PressKey(*form->TaperScrollBar, Qt::Key_End);
  EXPECT_EQ(form->TaperValue->text(), "100%");
  EXPECT_EQ(Pixel(250, 125), kBlack);
  // Taper reshapes the teeth but leaves the counts as they were.
  EXPECT_EQ(Status(), "F:4352 V:2178");

  // The inside diameter at 1%: root radius 0, the teeth are spokes.
  EXPECT_EQ(Pixel(168, 168), kYellow);
  PressKey(*form->InnerScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->InnerValue->text(), "1%");
  // 1% of the tip radius 32 is 0.32, which truncates to 0.
  EXPECT_EQ(form->Outline().RootRadius, 0);
  EXPECT_EQ(Pixel(168, 168), kBlack);
  EXPECT_EQ(Status(), "F:4352 V:2178");
  // At 100% the root is the tip: a round wheel filling the preview.
  PressKey(*form->InnerScrollBar, Qt::Key_End);
  EXPECT_EQ(form->InnerValue->text(), "100%");
  EXPECT_EQ(form->Outline().RootRadius, 32);
  EXPECT_EQ(Pixel(168, 168), kYellow);
  EXPECT_EQ(Pixel(128, 3), kYellow);
  EXPECT_EQ(Pixel(20, 20), kBlack);
  ClickArrow(*form->InnerScrollBar, Toward::Min, 2);
  EXPECT_EQ(form->InnerValue->text(), "98%");
  EXPECT_EQ(form->Outline().RootRadius, 31);  // 31.36

  // Teeth: the counts follow.
  PressKey(*form->CogScrollBar, Qt::Key_Home);
  EXPECT_EQ(form->CogValue->text(), "2");
  // With 2 teeth: 8·2·17 = 272 faces and 4·2·17+2 = 138 vertices.
  EXPECT_EQ(Status(), "F:272 V:138");
  EXPECT_EQ(form->Outline().dots.Count(), 9);
  PressKey(*form->CogScrollBar, Qt::Key_Right, 2);
  EXPECT_EQ(form->CogValue->text(), "5");
  EXPECT_EQ(Status(), "F:680 V:342");
  PressKey(*form->CogScrollBar, Qt::Key_End);
  EXPECT_EQ(form->CogValue->text(), "64");
  EXPECT_EQ(Status(), "F:8704 V:4354");
}

TEST_F(MainWindow, HoleBoxDrillsAndFillsTheHole) {
  Open();
  QTest::mouseClick(form->HoleCheckBox, Qt::LeftButton);
  ASSERT_TRUE(form->HoleCheckBox->isChecked());
  EXPECT_TRUE(form->HoleLabel->isEnabled());
  EXPECT_TRUE(form->HoleValue->isEnabled());
  EXPECT_TRUE(form->HoleScrollBar->isEnabled());
  // A hole raises the counts to F = 12·n·(z+1) = 12·32·17 = 6528 and V = 6·n·(z+1) = 3264.
  EXPECT_EQ(Status(), "F:6528 V:3264");
  // A black hole of half the root radius, outlined at 32 pixels.
  EXPECT_EQ(Pixel(128, 128), kBlack);
  EXPECT_EQ(Pixel(161, 128), kYellow);
  EXPECT_EQ(Pixel(168, 168), kYellow);

  ClickTrough(*form->HoleScrollBar, Toward::Max);
  EXPECT_EQ(form->HoleValue->text(), "51%");
  DragThumb(*form->HoleScrollBar, 100);
  EXPECT_EQ(form->HoleValue->text(), "100%");
  EXPECT_EQ(Pixel(168, 168), kBlack);  // the hole reaches the roots
  EXPECT_EQ(Pixel(255, 128), kYellow);
  // The hole's size changes the drawing but not the counts.
  EXPECT_EQ(Status(), "F:6528 V:3264");

  QTest::mouseClick(form->HoleCheckBox, Qt::LeftButton);
  EXPECT_FALSE(form->HoleScrollBar->isEnabled());
  EXPECT_FALSE(form->HoleLabel->isEnabled());
  EXPECT_EQ(Status(), "F:4352 V:2178");
  EXPECT_EQ(Pixel(128, 128), kYellow);
  // Unchecking the box disables the bar but keeps its position.
  EXPECT_EQ(form->HoleValue->text(), "100%");
}

TEST_F(MainWindow, TransferHandsTheWheelShownToTheModeler) {
  Open();
  // The modeler has handed a model over; the new object takes its place.
  ASSERT_EQ(HostModeler({"sample", QString::fromStdString(dir / "sample.kvx")}), "");
  ASSERT_EQ(HostModeler({"send", QString::fromStdString(dir / "sample.kvx")}), "");
  ASSERT_TRUE(temp.Holds("kvxout.tmp"));

  PressKey(*form->CogScrollBar, Qt::Key_Home);
  ClickArrow(*form->CogScrollBar, Toward::Max, 5);  // 7 teeth
  QTest::mouseClick(form->HoleCheckBox, Qt::LeftButton);
  PressKey(*form->ZdivideScrollBar, Qt::Key_Left, 12);  // 3 levels
  EXPECT_EQ(Status(), "F:336 V:168");

  ChooseMenuItem(*form, form->FileMenu, form->TransferItem);
  // After the transfer, the modeler's handed-over file is gone and no Addzahlix.tmp remains.
  EXPECT_FALSE(temp.Holds("kvxout.tmp"));
  EXPECT_FALSE(temp.Holds("Addzahlix.tmp"));
  std::filesystem::create_directory(dir / "taken");
  // "take" moves the result into the given directory and prints its path, which leaves the modeler
  // folder empty.
  ASSERT_EQ(HostModeler({"take", QString::fromStdString(dir / "taken")}), dir / "taken/kvxin.mrg\n");
  EXPECT_TRUE(std::filesystem::is_empty(temp.Folder()));

  // What the modeler reads: one object "Zahlix" of the counts shown, tooth
  // 0's first tip corner on the front, 16 radius units deep, y up.
  const std::string dump = HostModeler({"dump", QString::fromStdString(dir / "taken/kvxin.mrg")});
  // Dot 1 of the outline is tooth 0's first tip corner; the dump writes y negated.
  const outline::Point tip = form->Outline().dots.GetDot(1);
  for (const std::string& line :
       {std::string("variant v81\nobjects 1 current 0\nname 0 Zahlix\nvertices 168 polygons 336\n"),
        "\nv 1 " + std::to_string(tip.x) + " " + std::to_string(-tip.y) + " " + std::to_string(16 * 655360) + "\n",
        std::string("\nf 0 2 1 0 0xc001\n")}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  }

  ExtrudedMesh mesh;
  ExtrudeMesh(form->Outline(), form->Settings(), mesh);
  const std::vector<uint8_t> image = MakeModelImage(mesh, form->Settings());
  // The transferred file matches, byte for byte, the image built from the same outline and
  // settings.
  EXPECT_EQ(TempDir::Read(dir / "taken/kvxin.mrg"), std::string(image.begin(), image.end()));
  EXPECT_EQ(Status(), "F:336 V:168");  // the window is unchanged
}

TEST_F(MainWindow, FailedTransferShowsItsBox) {
  Open();
  // Without the key, the transfer fails before anything is written to the folder.
  temp.RemoveKey();
  platform::test::MessageBoxAnswerer answerer({MsgResult::Ok});
  ChooseMenuItem(*form, form->FileMenu, form->TransferItem);
  // Waits until the answerer has clicked Ok on every box it expected.
  ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.Pending() == 0; }));
  ASSERT_EQ(answerer.Boxes().size(), 1u);
  EXPECT_EQ(answerer.Boxes()[0].text, "Registry key didn't open.");
  EXPECT_EQ(answerer.Boxes()[0].caption, "Error");
  EXPECT_EQ(answerer.Boxes()[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_TRUE(std::filesystem::is_empty(temp.Folder()));
}

TEST_F(MainWindow, HelpVersionShowsTheAboutBox) {
  for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    Open(locale);
    std::string caption, title;
    // The watcher runs when the modal box opens: it records the caption and title, then clicks OK
    // so that exec returns.
    platform::test::ModalWatcher user([&](QWidget* window) {
      auto* box = qobject_cast<shared::TAboutBox*>(window);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->parentWidget(), form.get());
      EXPECT_TRUE(platform::test::LiesOver(*box, *form));
      caption = platform::test::ShownTitle(*box);
      title = box->TitleLabel()->text().toStdString();
      QTest::mouseClick(box->OKButton(), Qt::LeftButton);
    });
    ChooseMenuItem(*form, form->HelpMenu, form->HelpAboutItem);
    // The caption follows the language the form chose, checked once per locale.
    EXPECT_EQ(caption, form->LanguageId == 1041 ? "バージョン情報" : "About Zahlix");
    EXPECT_EQ(title, "Zahlix Ver.2.02");
    EXPECT_EQ(form->AboutBox, nullptr);  // destroyed once closed
  }
}

// What a user sees on a desktop, in either language: the title alone, a
// plain separator, every control inside the frame, clear of the others, every
// text within its control, Qt's own texts in the same language.
TEST_F(MainWindow, TheLayoutHoldsEveryControlAndTextInBothLanguages) {
  // Each locale is paired with Qt's own "Cancel" text, which shows that Qt's translations were
  // switched along with the form's texts.
  for (const auto& [locale, cancel] : {std::pair{"ja_JP.UTF-8", "キャンセル"}, std::pair{"C.UTF-8", "Cancel"}}) {
    SCOPED_TRACE(locale);
    Open(locale);
    EXPECT_EQ(platform::test::ShownTitle(*form), "Zahlix");
    EXPECT_TRUE(form->N1->isSeparator());
    EXPECT_EQ(form->N1->text(), "");
    EXPECT_THAT(platform::test::LayoutFaults(*form), ::testing::IsEmpty());
    // Checking the box enables the hole's controls, so the layout is checked a second time with
    // them active.
    form->HoleCheckBox->setChecked(true);
    EXPECT_THAT(platform::test::LayoutFaults(*form), ::testing::IsEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(cancel));
  }
}

TEST_F(MainWindow, ExitClosesTheWindowAndEmptiesTheLists) {
  Open();
  ChooseMenuItem(*form, form->FileMenu, form->ExitItem);
  // Closing runs closeEvent, which empties the outline's lists before the window hides.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
  EXPECT_EQ(form->Outline().dots.Count(), 0);
  EXPECT_EQ(form->Outline().triangles.Count(), 0);
}

// The program itself: a second start while one runs ends at once with 0.
TEST(Program, SecondStartEndsWithZero) {
  // A private runtime directory, set both here and in the children's environment, so that the test
  // and the two processes look for the mutex in the same place.
  TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Folder().c_str(), 1);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Folder()));
  // The offscreen platform lets the executable run without a display.
  environment.insert("QT_QPA_PLATFORM", "offscreen");

  QProcess first;
  first.setProcessEnvironment(environment);
  first.start(ZAHLIX_EXECUTABLE, {});
  ASSERT_TRUE(first.waitForStarted());
  // The second start waits until the first one holds the mutex; otherwise the two starts would
  // race for it.
  EXPECT_TRUE(QTest::qWaitFor([] { return platform::NamedMutex::Exists("ZahlixMutex"); }, 10000));

  QProcess second;
  second.setProcessEnvironment(environment);
  second.start(ZAHLIX_EXECUTABLE, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  // The second start ended without disturbing the first, which is still running.
  EXPECT_EQ(first.state(), QProcess::Running);

  // terminate() sends SIGTERM, which the next test shows ends the program with 0.
  first.terminate();
  first.waitForFinished(10000);
  ::unsetenv("XDG_RUNTIME_DIR");
}

// Started four times at the same moment: the start that takes the mutex
// runs, the others end with 0.
TEST(Program, OfStartsAtTheSameMomentOneRuns) {
  // Of 4 starts, 1 keeps running and the other 3 exit with code 0.
  const SimultaneousStarts starts = StartAtTheSameMoment(ZAHLIX_EXECUTABLE, 4);
  EXPECT_EQ(starts.running, 1);
  EXPECT_EQ(starts.exitCodes, std::vector<int>(3, 0));
}

// A logout's SIGTERM, a lost session's SIGHUP and Ctrl+C's SIGINT end the
// program as File > Exit ends it, with 0.
TEST(Program, AnEndSignalEndsTheProgramWithZero) {
  EXPECT_EQ(ExitCodesOnEndSignals(ZAHLIX_EXECUTABLE, "ZahlixMutex"), std::vector<int>(3, 0));
}

}  // namespace
}  // namespace zahlix
