/*
 * Shows a modal Qt file dialog built fresh from the stored kind, filter, folder and file name, and
 * on acceptance writes the chosen path back to FileName.
 */
#include "window/filedialog.h"

#include <QFileDialog>

namespace morvane {

FileDialog::FileDialog(Kind kind, QString filter, QString name, QWidget* owner)
    : kind_(kind), filter_(std::move(filter)), name_(std::move(name)), owner_(owner) {}

bool FileDialog::Execute() {
  QFileDialog dialog(owner_);
  dialog.setObjectName(name_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const bool open = kind_ == Kind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilter(filter_);
  if (!InitialDir.isEmpty()) dialog.setDirectory(InitialDir);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // Only the first selected path is kept; both file modes used here let the user pick a single
  // file.
  FileName = dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace morvane
