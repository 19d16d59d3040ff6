// The deformer's File and Help menus driven through the window: Transfer,
// Save, Load, Reset, closing, the About box, the boxes in Japanese.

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
using window_driver::WaitFor;

// Transfer asks first: No writes no kvxin.lod, while Yes hands the imported bytes back unchanged
// and leaves both working files unreadable again.
TEST_F(MainWindow, TransferAnsweredYesHandsTheModelBack) {
  Open();
  const Bytes input = model_files::ModelV81();
  Import(input, "tri  F:1 V:3");

  // Each ModalScript answers the modal windows that appear, in the order listed. It records each
  // window's caption, text, icon and kind, so the test can check what was shown.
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
  // TransferToModeler on its own leaves the working file readable. These checks show that the menu
  // command locks both files again after it.
  EXPECT_FALSE(CanRead(In("Morvane.tmp")));  // locked again
  EXPECT_FALSE(CanRead(In("Mvbkup.tmp")));
}

// Save opens its dialog in the model-data folder and appends ".kvx" to the chosen name. When that
// file already exists, it asks before overwriting.
TEST_F(MainWindow, SaveWritesTheKvxCopyAndAsksBeforeOverwriting) {
  Open();
  const Bytes input = model_files::ModelV91();
  Import(input, "tri  F:1 V:3");

  ModalScript first({ModalScript::ChooseFile("copy")});
  Click(form->FileMenu, form->SaveItem);
  ASSERT_EQ(first.Windows().size(), 1u);
  // The recorded text of a file dialog is its starting folder without the trailing separator.
  // Appending "/" makes it comparable with data.
  EXPECT_EQ(first.Windows()[0].text + "/", data);  // the model-data folder
  EXPECT_EQ(ReadFile(data + "copy.kvx"), input);

  // The file exists: No shows the dialog again; Yes overwrites.
  WriteFile(data + "copy.kvx", {1, 2, 3});
  // The four windows are: the dialog choosing "copy", the overwrite box answered No, the dialog
  // shown again choosing "copy.kvx", and the box answered Yes. So Windows()[2] is the second
  // dialog.
  ModalScript again({ModalScript::ChooseFile("copy"), ModalScript::Press(MsgResult::No),
                     ModalScript::ChooseFile("copy.kvx"), ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->SaveItem);
  ASSERT_EQ(again.Windows().size(), 4u);
  EXPECT_EQ(again.Windows()[1].caption, "Overwrite,Save");
  EXPECT_EQ(again.Windows()[1].text, "This file already exists.\nDo you overwrite?");
  EXPECT_EQ(again.Windows()[1].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(again.Windows()[2].kind, "dialog");
  // The Yes answer replaced the three planted bytes with the imported model.
  EXPECT_EQ(ReadFile(data + "copy.kvx"), input);
  EXPECT_FALSE(CanRead(In("Morvane.tmp")));  // locked again

  // A cancelled dialog ends the command at once, so no overwrite box follows.
  ModalScript cancelled({ModalScript::CancelDialog()});
  Click(form->FileMenu, form->SaveItem);
  EXPECT_EQ(cancelled.Windows().size(), 1u);
}

TEST_F(MainWindow, LoadPlacesTheFileForThePollAndResetsTheBars) {
  Open();
  WriteFile(data + "model.kvx", model_files::ModelV81(1));
  form->TwisterScrollBar->SetPositionSilently(90);
  form->Doc().hold = {2, 2};

  // Even a cancelled Load puts the twister bar and its label back to 0. The hold ring keeps its
  // two entries; it is emptied only once a file is chosen.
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
  // The chosen file is copied to kvxout.tmp and read later by the poll, so the test waits for the
  // status text. The backup then holds the chosen file's bytes.
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "pyramid  F:6 V:5"; }));
  EXPECT_EQ(ReadFile(In("Mvbkup.tmp")), model_files::ModelV81(1));
}

// The temp folder's own "kvxout.tmp" chosen while it waits (the poll waits
// for the dialog too) is imported whole.
TEST_F(MainWindow, LoadingTheWaitingInputItselfKeepsIt) {
  Open();
  // The input is written while the dialog is open. The 600 ms pause gives the poll a chance to run
  // before that same file is chosen.
  ModalScript chosen({[&](QWidget* dialog) {
    WriteFile(In("kvxout.tmp"), model_files::ModelV81());
    QTest::qWait(600);
    ModalScript::ChooseFile(QString::fromStdString(In("kvxout.tmp")))(dialog);
  }});
  Click(form->FileMenu, form->LoadItem);
  // Choosing kvxout.tmp itself leaves it whole rather than emptied by a copy onto itself. The poll
  // then imports it.
  EXPECT_EQ(ReadFile(In("kvxout.tmp")), model_files::ModelV81());
  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; }));
}

TEST_F(MainWindow, ResetBringsBackTheBackup) {
  Open();
  Import(model_files::ModelV81(1), "pyramid  F:6 V:5");
  // An enabled FETCH button, three hold entries and a spread of 5 make the effects of Reset
  // visible.
  form->FetchButton->setEnabled(true);
  form->Doc().hold = {3, 3};
  form->SpreadScrollBar->SetPositionSilently(5);

  // No changes nothing: the ring keeps its count and no kvxout.tmp is placed for the poll.
  ModalScript no({ModalScript::Press(MsgResult::No)});
  Click(form->FileMenu, form->ResetItem);
  EXPECT_EQ(no.Windows()[0].text,
            "This command will reload data.\nCurrent data will be abandoned.\nAre you sure?");
  EXPECT_EQ(form->Doc().hold.holdCount, 3);
  EXPECT_FALSE(Exists("kvxout.tmp"));

  // Yes disables FETCH, empties the ring and puts the spread bar and label back to 1. It also
  // places the backup for the poll and leaves Mvbkup.tmp locked again.
  ModalScript yes({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->ResetItem);
  EXPECT_FALSE(form->FetchButton->isEnabled());
  EXPECT_EQ(form->Doc().hold.holdCount, 0);
  EXPECT_EQ(form->SpreadScrollBar->Position(), 1);
  EXPECT_EQ(form->SpreadLabel->text(), "1");
  EXPECT_FALSE(CanRead(In("Mvbkup.tmp")));  // locked again
  // With the status cleared, the text the import waits for can only come from the restored backup.
  form->StatusText->clear();
  Import(model_files::ModelV81(1), "pyramid  F:6 V:5");
}

// An import from Mvout.tmp makes no backup, so Reset's copy fails. The script answers the
// confirmation with Yes and the error box with Ok.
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
  // After the failed copy the working file stays unlocked, and the shown model and its status are
  // untouched.
  EXPECT_TRUE(CanRead(In("Morvane.tmp")));  // left unlocked
  EXPECT_EQ(form->StatusText->text(), "tri  F:1 V:3");
}

TEST_F(MainWindow, ClosingDeletesTheWorkingFilesButNotTheHandOff) {
  Open();
  Import(model_files::ModelV81(), "tri  F:1 V:3");
  ModalScript yes({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->TransferItem);
  ASSERT_TRUE(Exists("kvxin.lod"));

  // Exit hides the form and releases the mesh. The working files are deleted only when the form is
  // destroyed, and kvxin.lod stays for the modeler.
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
  // The script inspects the About box while it is modal. It reads the title, checks that the box
  // lies over the form, and clicks OK to close it; Done() then confirms the step ran.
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
  // readButtons runs while the first box is still open, so it captures the buttons of the transfer
  // confirmation.
  const auto readButtons = [&buttons] {
    buttons = platform::test::ButtonTexts(QApplication::activeModalWidget());
  };
  // Three boxes are each answered No: Transfer's, Reset's, and the one FETCH shows after HOLD.
  ModalScript script({ModalScript::Press(MsgResult::No, readButtons), ModalScript::Press(MsgResult::No),
                      ModalScript::Press(MsgResult::No)});
  Click(form->FileMenu, form->TransferItem);
  EXPECT_EQ(buttons, QStringList({"いいえ(&N)", "はい(&Y)"}));
  Click(form->FileMenu, form->ResetItem);
  // HOLD raises no box, so the third recorded window is FETCH's confirmation.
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
