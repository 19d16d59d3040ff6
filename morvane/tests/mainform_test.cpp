// The deformer's window driven on the offscreen platform: its start state,
// its captions in both languages, and its pipeline against files that the
// tests put into a temp folder as the modeler would.

#include "window/mainform.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QMessageBox>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "model_files.h"
#include "platform/cursor.h"
#include "platform/imagecontrol.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/about.h"
#include "testing/file_size_limit.h"
#include "window/padbutton.h"
#include "window/reversebox.h"
#include "window_driver.h"
#include "window_fixture.h"

namespace {

using namespace morvane;
using model_files::Bytes;
using model_files::CanRead;
using model_files::ReadFile;
using model_files::WriteFile;
using platform::MsgResult;
using window_driver::ModalScript;
using window_driver::Shown;
using window_driver::WaitFor;

// ---------------------------------------------------------------------------
// The window as it opens

TEST_F(MainWindow, OpensWithNoModelAndEveryControlAtItsDefault) {
  Open();
  EXPECT_EQ(form->windowTitle(), "Morvane");
  EXPECT_EQ(form->centralWidget()->size(), QSize(633, 290));
  EXPECT_EQ(form->MainStatusBar->height(), 20);
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(form->StatusText->text(), "");

  const platform::Canvas& canvas = form->ObjectImage->Canvas();
  ASSERT_EQ(QSize(canvas.Width(), canvas.Height()), QSize(384, 288));
  EXPECT_EQ(form->ObjectImage->geometry().topLeft(), QPoint(0, 0));
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 384; ++x) ASSERT_EQ(canvas.Pixel(x, y), 0u) << x << "," << y;

  for (QAction* item : {form->LoadItem, form->FileExitItem, form->HelpAboutItem}) EXPECT_TRUE(item->isEnabled());
  for (QAction* item : ModelCommands()) EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  for (QAction* hidden : {form->HelpItem, form->TopicItem, form->N2}) EXPECT_FALSE(hidden->isVisible());
  EXPECT_FALSE(form->HoldButton->isEnabled());
  EXPECT_FALSE(form->FetchButton->isEnabled());
  EXPECT_TRUE(form->XRadioButton->isChecked());
  EXPECT_FALSE(form->YRadioButton->isChecked() || form->ZRadioButton->isChecked());
  EXPECT_EQ(form->WorkPageControl->ActivePage(), form->TwisterTabSheet);
  EXPECT_EQ(form->WorkPageControl->count(), 4);
  EXPECT_FALSE(form->TwisterReverse->isChecked() || form->SpreadReverse->isChecked());

  struct Bar {
    platform::ScrollBar* bar;
    QLabel* value;
    int min, max, position;
  };
  for (const Bar& b : {Bar{form->ScaleScrollBar, nullptr, -10, 10, 0},
                       Bar{form->TwisterScrollBar, form->TwisterLabel, 0, 360, 0},
                       Bar{form->SpreadScrollBar, form->SpreadLabel, 1, 8, 1},
                       Bar{form->WavingHeight, form->WavingHeightValue, 0, 8, 0},
                       Bar{form->WavingCycle, form->WavingCycleValue, 1, 8, 1},
                       Bar{form->WavingLag, form->WavingLagValue, 0, 360, 0},
                       Bar{form->ZigzagHeight, form->ZigzagHeightValue, 0, 8, 0},
                       Bar{form->ZigzagCycle, form->ZigzagCycleValue, 1, 8, 1},
                       Bar{form->ZigzagLag, form->ZigzagLagValue, 0, 360, 0}}) {
    SCOPED_TRACE(b.bar->objectName().toStdString());
    EXPECT_EQ(b.bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(std::tuple(b.bar->Min(), b.bar->Max(), b.bar->Position()), std::tuple(b.min, b.max, b.position));
    EXPECT_EQ(b.bar->SmallChange(), 1);
    EXPECT_EQ(b.bar->LargeChange(), 1);
    if (b.value) {
      EXPECT_EQ(b.value->text(), QString::number(b.position));
      EXPECT_TRUE(b.value->alignment() & Qt::AlignRight);
    }
  }
  for (PadButton* pad : {form->ScrollBitBtn, form->XYBitBtn, form->XZBitBtn})
    EXPECT_EQ(pad->focusPolicy(), Qt::NoFocus);

  struct Timer {
    QTimer* timer;
    int interval;
    bool active;
  };
  for (const Timer& t : {Timer{form->FileDemon, 250, true}, Timer{form->TmpTimer, 250, false},
                         Timer{form->ProcessDemon, 1, false}, Timer{form->DrawDemon, 1, false}}) {
    EXPECT_EQ(t.timer->interval(), t.interval) << t.timer->objectName().toStdString();
    EXPECT_EQ(t.timer->isActive(), t.active) << t.timer->objectName().toStdString();
  }
  for (FileDialog* dialog : {form->OpenDialog, form->SaveDialog}) {
    EXPECT_EQ(dialog->Filter(), "kvx files(*.kvx)");
    EXPECT_EQ(dialog->InitialDir, "");
  }
  EXPECT_EQ(form->Doc().focusCode, kFocusScale);
  EXPECT_EQ(form->Doc().model.vertexCount(), 0);
}

// Each text of the window with its Japanese and its English form.
struct TextCase {
  std::function<QString(const TMainForm&)> text;
  const char* japanese;
  const char* english;
};

std::vector<TextCase> WindowTexts() {
  const auto menu = [](QMenu* TMainForm::*m) {
    return [m](const TMainForm& f) { return (f.*m)->title(); };
  };
  const auto item = [](QAction* TMainForm::*a) {
    return [a](const TMainForm& f) { return (f.*a)->text(); };
  };
  const auto itemHint = [](QAction* TMainForm::*a) {
    return [a](const TMainForm& f) { return (f.*a)->toolTip(); };
  };
  const auto title = [](QGroupBox* TMainForm::*g) {
    return [g](const TMainForm& f) { return (f.*g)->title(); };
  };
  const auto label = [](QLabel* TMainForm::*l) {
    return [l](const TMainForm& f) { return (f.*l)->text(); };
  };
  const auto page = [](int index) {
    return [index](const TMainForm& f) { return f.WorkPageControl->tabText(index); };
  };
  const auto check = [](ReverseBox* TMainForm::*c) {
    return [c](const TMainForm& f) { return (f.*c)->text(); };
  };
  const auto hint = [](auto member) {
    return [member](const TMainForm& f) { return (f.*member)->toolTip(); };
  };
  using F = TMainForm;
  return {
      {menu(&F::FileMenu), "ファイル(&F)", "File(&F)"},
      {item(&F::LoadItem), "読み込み(&L)", "Load(&L)"},
      {item(&F::SaveItem), "保存(&S)", "Save(&S)"},
      {item(&F::N1), "", ""},
      {item(&F::TransferItem), "データ転送(&T)", "Transfer(&T)"},
      {item(&F::ResetItem), "リセット(&R)", "Reset(&R)"},
      {item(&F::N4), "", ""},
      {item(&F::FileExitItem), "終了(&X)", "Exit(&X)"},
      {menu(&F::ShowMenu), "視点(&V)", "View(&V)"},
      {item(&F::FrontItem), "前面(&F)", "Front(&F)"},
      {item(&F::BackItem), "後面(&C)", "Back(&C)"},
      {item(&F::LeftItem), "左面(&L)", "Left(&L)"},
      {item(&F::RightItem), "右面(&R)", "Right(&R)"},
      {item(&F::TopItem), "上面(&T)", "Top(&T)"},
      {item(&F::BottomItem), "下面(&B)", "Bottom(&B)"},
      {menu(&F::ObjectMenu), "オブジェクト(&O)", "Object(&O)"},
      {item(&F::ChangeObjItem), "オブジェクトの変更(&C)", "Change Object(&C)"},
      {menu(&F::HelpMenu), "ヘルプ(&H)", "Help(&H)"},
      {item(&F::HelpItem), "目次(&C)", "目次(&C)"},
      {item(&F::TopicItem), "トピックの検索(&I)", "トピックの検索(&I)"},
      {item(&F::N2), "", ""},
      {item(&F::HelpAboutItem), "バージョン情報(&A)", "Version(&A)"},
      {itemHint(&F::FileExitItem), "ｱﾌﾟﾘｹｰｼｮﾝの終了", "ｱﾌﾟﾘｹｰｼｮﾝの終了"},
      {itemHint(&F::HelpAboutItem), "ﾌﾟﾛｸﾞﾗﾑ情報を表示", "ﾌﾟﾛｸﾞﾗﾑ情報を表示"},
      {[](const F& f) { return f.windowTitle(); }, "Morvane", "Morvane"},
      {title(&F::ViewGroupBox), "視点設定", "Set Camera"},
      {label(&F::ScaleLabel), "倍率", "Scale"},
      {label(&F::ScrollLabel), "位置", "Scroll"},
      {label(&F::XYLabel), "XY回転", "RotXY"},
      {label(&F::XZLabel), "XZ回転", "RotXZ"},
      {title(&F::CommonGroupBox), "各種操作", "Operation"},
      {[](const F& f) { return f.XRadioButton->text(); }, "X", "X"},
      {[](const F& f) { return f.YRadioButton->text(); }, "Y", "Y"},
      {[](const F& f) { return f.ZRadioButton->text(); }, "Z", "Z"},
      {page(0), "ねじれ", "Twister"},
      {page(1), "拡散", "Spread"},
      {page(2), "波", "Waving"},
      {page(3), "屈曲", "Zigzag"},
      {check(&F::TwisterReverse), "逆側をねじる", "Twist Other Side"},
      {check(&F::SpreadReverse), "逆側を拡散", "Spread Other Side"},
      {label(&F::WavingHeightLabel), "高さ", "Height"},
      {label(&F::WavingCycleLabel), "波の数", "Number"},
      {label(&F::WavingLagLabel), "ずれ", "Lag"},
      {label(&F::ZigzagHeightLabel), "高さ", "Height"},
      {label(&F::ZigzagCycleLabel), "山の数", "Number"},
      {label(&F::ZigzagLagLabel), "ずれ", "Lag"},
      {label(&F::TwisterLabel), "0", "0"},
      {label(&F::SpreadLabel), "1", "1"},
      {[](const F& f) { return f.HoldButton->text(); }, "HOLD", "HOLD"},
      {[](const F& f) { return f.FetchButton->text(); }, "FETCH", "FETCH"},
      {hint(&F::ScaleScrollBar), "オブジェクトの表示を拡大・縮小します。", "This scrollbar magnifies the object."},
      {hint(&F::ScrollBitBtn), "オブジェクトを水平方向、垂直方向に移動させます。",
       "This scrollbar moves the object to up,down,right and left."},
      {hint(&F::XYBitBtn), "オブジェクトをX軸、Y軸周りに回転させます。",
       "This scrollbar rotates the object on X and Y axis."},
      {hint(&F::XZBitBtn), "オブジェクトをX軸、Z軸周りに回転させます。",
       "This scrollbar rotates the object on X and Z axis."},
      {hint(&F::XRadioButton), "変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."},
      {hint(&F::YRadioButton), "変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."},
      {hint(&F::ZRadioButton), "変形させる基準を設定します。", "This radiobutton sets the basic axis to reform."},
      {hint(&F::TwisterScrollBar), "ねじる角度を設定します。", "This scrollbar sets angle to Twist."},
      {hint(&F::TwisterReverse), "固定させる側とねじる側を逆転させます。",
       "This checkbox decides to twist the other side."},
      {hint(&F::SpreadScrollBar), "拡散させる量を設定します。", "This scrollbar sets scale to spread."},
      {hint(&F::SpreadReverse), "固定させる側と拡散させる側を逆転させます。",
       "This checkbox decides to spread the other side."},
      {hint(&F::WavingHeight), "波の高さを設定します。", "This scrollbar sets the Height of wave."},
      {hint(&F::WavingCycle), "波の数を設定します。", "This scrollbar sets the number of wave."},
      {hint(&F::WavingLag), "波をずらす量を設定します。", "This scrollbar sets the lag of wave."},
      {hint(&F::ZigzagHeight), "山の高さを設定します。", "This scrollbar sets the Height of peak."},
      {hint(&F::ZigzagCycle), "山の数を設定します。", "This scrollbar sets the number of peak."},
      {hint(&F::ZigzagLag), "山をずらす量を設定します。", "This scrollbar sets the lag of peak."},
      {hint(&F::HoldButton), "オブジェクトのデータやMorvaneの状態を一時的に保存します。",
       "This button saves the object's data and the status of Morvane."},
      {hint(&F::FetchButton), "「HOLD」ボタンで保存しておいた状態を復元します。",
       "This button loads the saved data by HOLD button."},
  };
}

// What a user sees on a desktop, in either language: the title alone, plain
// separators, every control inside its frame below the caption, clear of the
// others, and every text within its control.
TEST_F(MainWindow, TheLayoutHoldsEveryControlAndTextInBothLanguages) {
  for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    Open(locale);
    EXPECT_EQ(platform::test::ShownTitle(*form), "Morvane");
    for (QAction* separator : {form->N1, form->N4, form->N2}) {
      EXPECT_TRUE(separator->isSeparator());
      EXPECT_EQ(separator->text(), "") << separator->objectName().toStdString();
    }
    EXPECT_THAT(platform::test::LayoutFaults(*form), ::testing::IsEmpty());
    form.reset();
  }
}

TEST_F(MainWindow, JapaneseLocaleKeepsEveryJapaneseText) {
  Open("ja_JP.UTF-8");
  EXPECT_EQ(form->Doc().languageId, 1041);
  for (const TextCase& c : WindowTexts()) EXPECT_EQ(c.text(*form), QString::fromUtf8(c.japanese));
}

TEST_F(MainWindow, OtherLocalesShowEveryEnglishText) {
  for (const char* locale : {"en_US.UTF-8", "C.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    Open(locale);
    EXPECT_EQ(form->Doc().languageId, 1033);
    for (const TextCase& c : WindowTexts()) EXPECT_EQ(c.text(*form), QString::fromUtf8(c.english));
    form.reset();
  }
}

// ---------------------------------------------------------------------------
// The pipeline

TEST_F(MainWindow, AModelFromTheModelerIsImportedAndLocked) {
  Open();
  const Bytes input = model_files::ModelV81();
  WriteFile(In("Mvout.tmp"), model_files::ModelV81(1));  // queued for a model this one replaces
  form->Doc().settings.SetTwistAngle(kCurrentSettings, kAxisY, 1, 90);
  Import(input, "tri  F:1 V:3");

  EXPECT_EQ(ReadFile(In("Morvane.tmp")), input);
  EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), input);
  EXPECT_FALSE(CanRead(In("Morvane.tmp")));
  EXPECT_FALSE(CanRead(In("Mvbkup.tmp")));
  EXPECT_FALSE(Exists("Mvout.tmp"));
  for (QAction* item : ModelCommands()) EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_TRUE(form->HoldButton->isEnabled());
  EXPECT_FALSE(form->FetchButton->isEnabled());  // nothing held
  EXPECT_EQ(form->Doc().focusCode, kFocusNone);
  EXPECT_TRUE(form->FileDemon->isActive());
  EXPECT_FALSE(form->TmpTimer->isActive());
  EXPECT_EQ(form->Doc().model.vertexCount(), 3);
  EXPECT_EQ(form->Doc().settings.GetTwistAngle(kCurrentSettings, kAxisY, 1), 0);
  // Measured, fitted and drawn: the wireframe in yellow.
  EXPECT_EQ(form->Doc().extents.maxX, model_files::kOne);
  EXPECT_GT(form->Doc().camera.viewScale, 0.0f);
  const platform::Canvas& canvas = form->ObjectImage->Canvas();
  int yellow = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) yellow += canvas.Pixel(x, y) == 0x00FFFFu;
  EXPECT_GT(yellow, 100);

  // The same model again, in the other variant and with another current object.
  Import(model_files::ModelV91(1), "pyramid  F:6 V:5");
  EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), model_files::ModelV91(1));
}

// The modeler hands its sample over, the deformer hands it back unchanged.
TEST_F(MainWindow, TheModelersSampleMakesTheRoundTrip) {
  Open();
  for (const char* variant : {"--v81", "--v91"}) {
    SCOPED_TRACE(variant);
    const QString sample = QString::fromStdString(dir / "sample.kvx");
    ASSERT_EQ(Modeler(variant == std::string("--v91") ? QStringList{"sample", "--v91", sample}
                                                       : QStringList{"sample", sample}),
              0);
    ASSERT_EQ(Modeler({"send", sample}), 0);
    ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "b  F:12 V:8" && !Exists("kvxout.tmp"); }));
    ModalScript yes({ModalScript::Press(MsgResult::Yes)});
    Click(form->FileMenu, form->TransferItem);
    std::filesystem::create_directory(dir / "taken");
    ASSERT_EQ(Modeler({"take", QString::fromStdString(dir / "taken")}), 0);
    EXPECT_EQ(ReadFile(dir / "taken/kvxin.lod"), ReadFile(dir / "sample.kvx"));
    EXPECT_FALSE(Exists("kvxin.lod"));
    form->StatusText->clear();
  }
}

TEST_F(MainWindow, AFileThatIsNoModelIsDeletedAndTheCommandsDisabled) {
  Open();
  Import(model_files::ModelV81(), "tri  F:1 V:3");
  form->FetchButton->setEnabled(true);
  WriteFile(In("kvxout.tmp"), {'n', 'o', ' ', 'm', 'o', 'd', 'e', 'l'});
  ASSERT_TRUE(WaitFor([&] { return !Exists("kvxout.tmp"); }));
  ASSERT_TRUE(WaitFor([&] { return !form->SaveItem->isEnabled(); }));
  for (QAction* item : ModelCommands()) EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_FALSE(form->HoldButton->isEnabled());
  EXPECT_FALSE(form->FetchButton->isEnabled());
  EXPECT_EQ(form->StatusText->text(), "");
  EXPECT_FALSE(Exists("Morvane.tmp"));
  EXPECT_EQ(form->Doc().model.vertexCount(), 0);
  EXPECT_TRUE(WaitFor([] { return platform::ScreenCursor() == platform::crDefault; }));
  EXPECT_TRUE(form->FileDemon->isActive());  // polling goes on
}

TEST_F(MainWindow, IdlePollsEndBusy) {
  Open();
  platform::SetScreenCursor(platform::crAppStart);
  EXPECT_TRUE(WaitFor([] { return platform::ScreenCursor() == platform::crDefault; }));
  EXPECT_TRUE(form->FileDemon->isActive());
}

// The twist page active, its bar moved: the deformation step deforms the
// mesh from its base once, the redraw follows, and busy ends.
TEST_F(MainWindow, ADeformationStepRunsOnceThenTheRedrawEndsBusy) {
  Open();
  Import(model_files::ModelV81(1), "pyramid  F:6 V:5");
  const shared::MeshArray<shared::MeshVertex> base = form->Doc().model.baseVertices;
  form->TwisterScrollBar->SetPositionSilently(90);
  form->BeginBusy();
  form->ProcessDemon->start();
  EXPECT_FALSE(form->FileDemon->isActive());
  EXPECT_TRUE(WaitFor([&] {
    return !form->ProcessDemon->isActive() && !form->DrawDemon->isActive() &&
           platform::ScreenCursor() == platform::crDefault;
  }));
  EXPECT_TRUE(form->FileDemon->isActive());
  EXPECT_EQ(form->Doc().model.baseVertices, base);
  EXPECT_NE(form->Doc().model.vertices, base);
}

// After a redraw the focus goes to the control the user last worked with,
// unless it lies on a page that is not shown.
TEST_F(MainWindow, TheRedrawFocusesTheControlOfTheFocusCode) {
  Open();
  form->Doc().focusCode = kFocusTwister;
  form->DrawDemon->start();
  ASSERT_TRUE(WaitFor([&] { return form->TwisterScrollBar->hasFocus(); }));

  form->ScaleScrollBar->setFocus();
  form->WorkPageControl->SetActivePage(form->WavingTabSheet);
  form->DrawDemon->start();
  ASSERT_TRUE(WaitFor([&] { return !form->DrawDemon->isActive(); }));
  EXPECT_TRUE(form->ScaleScrollBar->hasFocus());
  EXPECT_EQ(form->Doc().focusCode, kFocusTwister);

  form->Doc().focusCode = kFocusNone;
  form->DrawDemon->start();
  ASSERT_TRUE(WaitFor([&] { return !form->DrawDemon->isActive(); }));
  EXPECT_TRUE(form->ScaleScrollBar->hasFocus());
}

// ---------------------------------------------------------------------------
// File commands

TEST_F(MainWindow, TransferAnsweredYesHandsTheModelBack) {
  Open();
  const Bytes input = model_files::ModelV81();
  Import(input, "tri  F:1 V:3");

  ModalScript no({ModalScript::Press(MsgResult::No)});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_FALSE(Exists("kvxin.lod"));
  ASSERT_EQ(no.Windows().size(), 1u);
  EXPECT_EQ(no.Windows()[0].caption, "Confirmation");
  EXPECT_EQ(no.Windows()[0].text, "This command will transfer current data to modeler.\nAre you sure?");
  EXPECT_EQ(no.Windows()[0].icon, platform::MsgIcon::Question);

  ModalScript yes({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_TRUE(yes.Done());
  EXPECT_EQ(ReadFile(In("kvxin.lod")), input);
  EXPECT_FALSE(CanRead(In("Morvane.tmp")));  // locked again
  EXPECT_FALSE(CanRead(In("Mvbkup.tmp")));
}

// While a box is open the poll waits: the handler that asked finds its
// model and its locked files as it left them.
TEST_F(MainWindow, NoImportRunsWhileABoxIsOpen) {
  Open();
  const Bytes first = model_files::ModelV81();
  Import(first, "tri  F:1 V:3");

  ModalScript script({ModalScript::Press(MsgResult::Yes, [&] {
    WriteFile(In("kvxout.tmp"), model_files::ModelV81(1));
    QTest::qWait(800);  // more than three poll periods, the box open
    EXPECT_TRUE(Exists("kvxout.tmp"));
    EXPECT_EQ(form->StatusText->text(), "tri  F:1 V:3");
    EXPECT_EQ(form->Doc().model.vertexCount(), 3);
    EXPECT_FALSE(CanRead(In("Morvane.tmp")));
  })});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_EQ(ReadFile(In("kvxin.lod")), first);
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "pyramid  F:6 V:5"; }));
}

// A step armed while a box is open sleeps until the box has closed: the 1 ms
// redraw comes due once, then wakes no more, and runs after the box.
TEST_F(MainWindow, AStepWaitingForABoxDoesNotWakeUntilItCloses) {
  Open();
  Import(model_files::ModelV81(), "tri  F:1 V:3");
  WaitIdle();
  int ticks = 0;
  QObject::connect(form->DrawDemon, &QTimer::timeout, [&ticks] { ++ticks; });
  ModalScript script({ModalScript::Press(MsgResult::No, [&] {
    form->ResetView();  // arms the redraw
    QTest::qWait(300);  // three hundred of its periods
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(form->DrawDemon->isActive(), false);
  })});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(form->DrawDemon->isActive());
  WaitIdle();
  EXPECT_EQ(ticks, 2);
}

// With the disk full, the import of a waiting model fails at its backup and
// says so once; the poll tries again only when the waiting file or the temp
// folder has changed.
TEST_F(MainWindow, AnImportFailingOnAFullDiskSaysSoOncePerFailure) {
  Open();
  const std::string waiting = dir / "waiting.kvx";
  WriteFile(waiting, model_files::ModelV81());
  const Shown failed{"Error", "Temporary file didn't be created.", platform::MsgIcon::Exclamation};
  std::optional<FileSizeLimit> full;
  full.emplace(100);
  ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::Press(MsgResult::Ok)});
  std::filesystem::rename(waiting, In("kvxout.tmp"));
  ASSERT_TRUE(WaitFor([&] { return script.Windows().size() == 1; }));
  QTest::qWait(1000);  // four more polls
  EXPECT_EQ(script.Windows(), std::vector<Shown>{failed});
  EXPECT_TRUE(Exists("kvxout.tmp"));
  EXPECT_TRUE(Idle());

  // The modeler writes the file again: one more try, one more box.
  std::filesystem::last_write_time(In("kvxout.tmp"),
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
  ASSERT_TRUE(WaitFor([&] { return script.Windows().size() == 2; }));
  QTest::qWait(600);
  EXPECT_EQ(script.Windows(), (std::vector<Shown>{failed, failed}));

  // Room again, and a file of the folder goes: the import goes through.
  full.reset();
  WriteFile(In("other.tmp"), {1});
  std::filesystem::remove(In("other.tmp"));
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; }));
  EXPECT_EQ(script.Windows().size(), 2u);
}

TEST_F(MainWindow, SaveWritesTheKvxCopyAndAsksBeforeOverwriting) {
  Open();
  const Bytes input = model_files::ModelV91();
  Import(input, "tri  F:1 V:3");

  ModalScript first({ModalScript::ChooseFile("copy")});
  Click(form->FileMenu, form->SaveItem);
  ASSERT_EQ(first.Windows().size(), 1u);
  EXPECT_EQ(first.Windows()[0].text + "/", data);  // the model-data folder
  EXPECT_EQ(ReadFile(data + "copy.kvx"), input);

  // The file exists: No shows the dialog again; Yes overwrites.
  WriteFile(data + "copy.kvx", {1, 2, 3});
  ModalScript again({ModalScript::ChooseFile("copy"), ModalScript::Press(MsgResult::No),
                     ModalScript::ChooseFile("copy.kvx"), ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->SaveItem);
  ASSERT_EQ(again.Windows().size(), 4u);
  EXPECT_EQ(again.Windows()[1].caption, "Overwrite,Save");
  EXPECT_EQ(again.Windows()[1].text, "This file already exists.\nDo you overwrite?");
  EXPECT_EQ(again.Windows()[1].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(again.Windows()[2].kind, "dialog");
  EXPECT_EQ(ReadFile(data + "copy.kvx"), input);
  EXPECT_FALSE(CanRead(In("Morvane.tmp")));  // locked again

  ModalScript cancelled({ModalScript::CancelDialog()});
  Click(form->FileMenu, form->SaveItem);
  EXPECT_EQ(cancelled.Windows().size(), 1u);
}

TEST_F(MainWindow, LoadPlacesTheFileForThePollAndResetsTheBars) {
  Open();
  WriteFile(data + "model.kvx", model_files::ModelV81(1));
  form->TwisterScrollBar->SetPositionSilently(90);
  form->Doc().hold = {2, 2};

  ModalScript cancelled({ModalScript::CancelDialog()});
  Click(form->FileMenu, form->LoadItem);
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(form->TwisterLabel->text(), "0");
  EXPECT_EQ(form->Doc().hold.holdCount, 2);

  ModalScript chosen({ModalScript::ChooseFile("model.kvx")});
  Click(form->FileMenu, form->LoadItem);
  ASSERT_EQ(chosen.Windows().size(), 1u);
  EXPECT_EQ(chosen.Windows()[0].text + "/", data);
  EXPECT_EQ(form->Doc().hold.holdCount, 0);
  EXPECT_EQ(form->Doc().hold.holdIndex, 0);
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "pyramid  F:6 V:5"; }));
  EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), model_files::ModelV81(1));
}

// The temp folder's own "kvxout.tmp" chosen while it waits (the poll waits
// for the dialog too) is imported whole.
TEST_F(MainWindow, LoadingTheWaitingInputItselfKeepsIt) {
  Open();
  ModalScript chosen({[&](QWidget* dialog) {
    WriteFile(In("kvxout.tmp"), model_files::ModelV81());
    QTest::qWait(600);
    ModalScript::ChooseFile(QString::fromStdString(In("kvxout.tmp")))(dialog);
  }});
  Click(form->FileMenu, form->LoadItem);
  EXPECT_EQ(ReadFile(In("kvxout.tmp")), model_files::ModelV81());
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; }));
}

TEST_F(MainWindow, ResetBringsBackTheBackup) {
  Open();
  Import(model_files::ModelV81(1), "pyramid  F:6 V:5");
  form->FetchButton->setEnabled(true);
  form->Doc().hold = {3, 3};
  form->SpreadScrollBar->SetPositionSilently(5);

  ModalScript no({ModalScript::Press(MsgResult::No)});
  Click(form->FileMenu, form->ResetItem);
  EXPECT_EQ(no.Windows()[0].text,
            "This command will reload data.\nCurrent data will be abandoned.\nAre you sure?");
  EXPECT_EQ(form->Doc().hold.holdCount, 3);
  EXPECT_FALSE(Exists("kvxout.tmp"));

  ModalScript yes({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->ResetItem);
  EXPECT_FALSE(form->FetchButton->isEnabled());
  EXPECT_EQ(form->Doc().hold.holdCount, 0);
  EXPECT_EQ(form->SpreadScrollBar->Position(), 1);
  EXPECT_EQ(form->SpreadLabel->text(), "1");
  EXPECT_FALSE(CanRead(In("Mvbkup.tmp")));  // locked again
  form->StatusText->clear();
  Import(model_files::ModelV81(1), "pyramid  F:6 V:5");
}

TEST_F(MainWindow, ResetWithoutABackupShowsTheCopyFailure) {
  Open();
  // A re-import of the deformer's own file makes no backup.
  WriteFile(In("Mvout.tmp"), model_files::ModelV81());
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; }));
  ModalScript script({ModalScript::Press(MsgResult::Yes), ModalScript::Press(MsgResult::Ok)});
  Click(form->FileMenu, form->ResetItem);
  ASSERT_EQ(script.Windows().size(), 2u);
  EXPECT_EQ(script.Windows()[1].caption, "Error");
  EXPECT_EQ(script.Windows()[1].text, "Temporary file didn't be created.");
  EXPECT_TRUE(CanRead(In("Morvane.tmp")));  // left unlocked
  EXPECT_EQ(form->StatusText->text(), "tri  F:1 V:3");
}

TEST_F(MainWindow, ClosingDeletesTheWorkingFilesButNotTheHandOff) {
  Open();
  Import(model_files::ModelV81(), "tri  F:1 V:3");
  ModalScript yes({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->TransferItem);
  ASSERT_TRUE(Exists("kvxin.lod"));

  Click(form->FileMenu, form->FileExitItem);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->Doc().model.vertexCount(), 0);
  form.reset();
  EXPECT_FALSE(Exists("Morvane.tmp"));
  EXPECT_FALSE(Exists("Mvbkup.tmp"));
  EXPECT_TRUE(Exists("kvxin.lod"));
}

TEST_F(MainWindow, VersionShowsTheAboutBox) {
  Open();
  QString caption, title;
  ModalScript script({[&](QWidget* window) {
    auto* box = qobject_cast<shared::TAboutBox*>(window);
    ASSERT_NE(box, nullptr);
    caption = QString::fromStdString(platform::test::ShownTitle(*box));
    EXPECT_TRUE(platform::test::LiesOver(*box, *form));
    title = box->TitleLabel()->text();
    QTest::mouseClick(box->OKButton(), Qt::LeftButton);
  }});
  Click(form->HelpMenu, form->HelpAboutItem);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(caption, "About Morvane");
  EXPECT_EQ(title, "Morvane Ver. 2.02");
}

TEST_F(MainWindow, JapaneseBoxesInAJapaneseLocale) {
  Open("ja_JP.UTF-8");
  Import(model_files::ModelV81(), "tri  F:1 V:3");
  // Qt's buttons speak Japanese too.
  QStringList buttons;
  const auto readButtons = [&buttons] {
    buttons = platform::test::ButtonTexts(QApplication::activeModalWidget());
  };
  ModalScript script({ModalScript::Press(MsgResult::No, readButtons), ModalScript::Press(MsgResult::No),
                      ModalScript::Press(MsgResult::No)});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_EQ(buttons, QStringList({"いいえ(&N)", "はい(&Y)"}));
  Click(form->FileMenu, form->ResetItem);
  QTest::mouseClick(form->HoldButton, Qt::LeftButton);
  QTest::mouseClick(form->FetchButton, Qt::LeftButton);
  ASSERT_EQ(script.Windows().size(), 3u);
  EXPECT_EQ(script.Windows()[0].caption, "確認");
  EXPECT_EQ(script.Windows()[0].text, "データを転送します。\nよろしいですか？");
  EXPECT_EQ(script.Windows()[1].text, "データを読み直します。\n編集中のデータは全て失われます\nよろしいですか？");
  EXPECT_EQ(script.Windows()[2].caption, "確認");
  EXPECT_EQ(script.Windows()[2].text,
            "HOLDされていたデータを復元します。\n編集中のデータは全て失われます。\nよろしいですか？");
}

}  // namespace
