// The File and Help menus of the deformer's main window: Load, Save,
// Transfer and Reset with their questions, Exit, About and the help items.
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QUrl>

#include "platform/dialogs.h"
#include "shared/about.h"
#include "shared/text.h"
#include "window/mainform.h"

namespace morvane {

namespace {

// The questions of the File menu.
constexpr shared::Text kConfirmCaption{"確認", "Confirmation"};
// Each Text holds a Japanese and an English form, and Confirm picks one by the document's language
// id.
constexpr shared::Text kTransferQuestion{"データを転送します。\nよろしいですか？",
                                         "This command will transfer current data to modeler.\nAre you sure?"};
constexpr shared::Text kResetQuestion{"データを読み直します。\n編集中のデータは全て失われます\nよろしいですか？",
                                      "This command will reload data.\nCurrent data will be abandoned.\nAre you sure?"};
constexpr shared::Text kOverwriteQuestion{"このファイルは既に存在しています\n上書きしますか？",
                                          "This file already exists.\nDo you overwrite?"};
constexpr shared::Text kOverwriteCaption{"上書き保存", "Overwrite,Save"};

// Only kHelpFinder changes what HelpCommand opens, by adding the index fragment. kHelpContents
// opens the help file as it is.
constexpr int kHelpContents = 3;
constexpr int kHelpFinder = 11;

// Turns a dialog path into the local file-name encoding for the std::string file functions.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The help system: opens the help file beside the program, when there is one.
// The items are never visible, so nothing offers this to the user.
void HelpCommand(const QString& helpFile, int command) {
  // With no help file the command does nothing and shows no message.
  if (!QFile::exists(helpFile)) return;
  QUrl url = QUrl::fromLocalFile(helpFile);
  if (command == kHelpFinder) url.setFragment("index");
  QDesktopServices::openUrl(url);
}

}  // namespace

bool TMainForm::ConfirmCommand(const shared::Text& question) { return Confirm(question, kConfirmCaption); }

bool TMainForm::Confirm(const shared::Text& question, const shared::Text& caption, bool exclamation) {
  // The beep is always the question sound, even when the box shows the exclamation icon. Only a
  // Yes answer returns true.
  platform::MessageBeep(platform::MsgIcon::Question);
  return platform::MessageBox(question.In(doc_.languageId), caption.In(doc_.languageId),
                              platform::MsgButtons::YesNo,
                              exclamation ? platform::MsgIcon::Exclamation
                                          : platform::MsgIcon::Question) == platform::MsgResult::Yes;
}

QString TMainForm::ExecuteFileDialog(FileDialog& dialog) {
  // The start folder is looked up only while the dialog has none, so a folder set earlier is kept.
  // A failed lookup leaves it empty, so the lookup is tried again next time.
  if (dialog.InitialDir.isEmpty()) {
    std::string folder;
    shared::ReadModelerFolder(folder, shared::kModelDataFolder);  // a failed lookup leaves it empty
    dialog.InitialDir = QFile::decodeName(folder.c_str());
  }
  // No earlier name is offered. A cancelled dialog yields an empty string, which callers take as
  // doing nothing.
  dialog.FileName.clear();
  return dialog.Execute() ? dialog.FileName : QString();
}


void TMainForm::LoadItemClick() {
  const QString chosen = ExecuteFileDialog(*OpenDialog);
  if (!chosen.isEmpty()) {
    HandoffContext context = Handoff();
    LoadModelFile(context, LocalPath(chosen));
    // The HOLD ring is emptied only when a file was chosen, but the bars return to their defaults
    // even after a cancel.
    doc_.hold = HoldRing{};
  }
  ResetDeformControls();
}

void TMainForm::SaveItemClick() {
  // Declining to overwrite reopens the dialog, and a cancel leaves without saving. The extension
  // is added before the existence test, so the test checks the file that would be written.
  for (;;) {
    const QString chosen = ExecuteFileDialog(*SaveDialog);
    if (chosen.isEmpty()) return;
    const std::string path = SavePathWithExtension(LocalPath(chosen));
    if (shared::CanOpenFile(path) == shared::kSuccess &&
        !Confirm(kOverwriteQuestion, kOverwriteCaption, /*exclamation=*/true))
      continue;
    HandoffContext context = Handoff();
    SaveModelFile(context, path);
    return;
  }
}

void TMainForm::TransferItemClick() {
  if (!ConfirmCommand(kTransferQuestion)) return;
  HandoffContext context = Handoff();
  TransferToModeler(context);
  shared::LockTempFiles(doc_.lock, doc_.languageId);
}

void TMainForm::ResetItemClick() {
  if (!ConfirmCommand(kResetQuestion)) return;
  HandoffContext context = Handoff();
  // A failed restore leaves the held data, FETCH and the bars as they were.
  if (RestoreBackup(context) != shared::kSuccess) return;
  FetchButton->setEnabled(false);
  doc_.hold = HoldRing{};
  ResetDeformControls();
}

void TMainForm::FileExit() {
  shared::ReleaseMesh(doc_.model, 0);
  close();
}

void TMainForm::HelpAbout() {
  shared::TAboutBox box(shared::AboutProgram::Morvane, doc_.languageId, this);
  box.exec();
}

void TMainForm::HelpItemClick() { HelpCommand(helpFile_, kHelpContents); }
void TMainForm::TopicItemClick() { HelpCommand(helpFile_, kHelpFinder); }

// Removes the working files, passing the document's lock along with the model.
void TMainForm::FormDestroy() { RemoveWorkingFiles(doc_.model, doc_.lock); }

}  // namespace morvane
