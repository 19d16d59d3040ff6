// The deformer's main loop driven through the window: imports of files that
// the tests put into a temp folder as the modeler would, the deformation and
// redraw steps, and the timers' wait while a box is open.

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

// A disk too full for the import's backup copy, and models handed over as
// the modeler does: written beside the temp folder, then renamed into it.
class FullDisk : public MainWindow {
 protected:
  // With `fillTheDisk`, the disk is full from the moment the file is written.
  void HandOver(const Bytes& bytes, bool fillTheDisk = false) {
    const std::string waiting = dir / "waiting.kvx";
    WriteFile(waiting, bytes);
    if (fillTheDisk) full.emplace(100);
    std::filesystem::rename(waiting, In("kvxout.tmp"));
  }
  void MakeRoom() { full.reset(); }

  std::optional<FileSizeLimit> full;
};

// With the disk full, the import of a waiting model fails at its backup and
// says so once; the box comes again only when the waiting file or the temp
// folder has changed.
TEST_F(FullDisk, AnImportFailingOnAFullDiskSaysSoOncePerFailure) {
  Open();
  const Shown failed{"Error", "Temporary file didn't be created.", platform::MsgIcon::Exclamation};
  HandOver(model_files::ModelV81(), /*fillTheDisk=*/true);
  ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::Press(MsgResult::Ok)});
  ASSERT_TRUE(WaitFor([&] { return script.Windows().size() == 1; }));
  QTest::qWait(2500);  // ten more polls, and a quiet try that fails again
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
  MakeRoom();
  WriteFile(In("other.tmp"), {1});
  std::filesystem::remove(In("other.tmp"));
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; }));
  EXPECT_EQ(script.Windows().size(), 2u);
}

// What made an import fail can pass without a change in the temp folder (a
// full disk gets room elsewhere): the waiting model comes in at a quiet try,
// with no second box.
TEST_F(FullDisk, AnImportBlockedByAFullDiskComesInOnceThereIsRoom) {
  Open();
  HandOver(model_files::ModelV81(), /*fillTheDisk=*/true);
  ModalScript script({ModalScript::Press(MsgResult::Ok)});
  ASSERT_TRUE(WaitFor([&] { return script.Done(); }));
  MakeRoom();
  // Due after the first wait; on a slow machine the box may have stayed open
  // past it, so a quiet try may fail before the room and double the wait.
  EXPECT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; },
                      2 * kFirstRetryWait.count() + 3000));
  EXPECT_EQ(script.Windows().size(), 1u);
  EXPECT_FALSE(form->Doc().failedImport);
}

// A model handed over while an import's box is open is new to the next poll:
// the failure is recorded as the import left the folder, before its box.
TEST_F(FullDisk, AModelHandedOverWhileAnImportsBoxIsOpenComesInAtTheNextPoll) {
  Open();
  HandOver(model_files::ModelV81(), /*fillTheDisk=*/true);
  ModalScript script({ModalScript::Press(MsgResult::Ok, [&] {
    MakeRoom();  // room again, and the modeler hands a new model over
    HandOver(model_files::ModelV81(1));
  })});
  ASSERT_TRUE(WaitFor([&] { return script.Done(); }));
  // The poll after OK prepares its import at once, with no wait for a try.
  form->FileDemonTimer();
  EXPECT_TRUE(form->TmpTimer->isActive());
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "pyramid  F:6 V:5"; }));
  EXPECT_EQ(script.Windows().size(), 1u);
}

}  // namespace
