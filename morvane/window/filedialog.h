#pragma once
// An open or save dialog as the File menu handlers use it: the settings
// (filter, initial folder, file name) stay between showings, and each
// Execute shows a fresh modal dialog made from them, so that it always starts
// with the file name the handler left, empty or not.

#include <QString>

class QWidget;

namespace morvane {

class FileDialog {
 public:
  enum class Kind { Open, Save };
  // `name` becomes the object name of every dialog shown.
  FileDialog(Kind kind, QString filter, QString name, QWidget* owner);

  // Shows the dialog in InitialDir (the process's folder when empty) with
  // FileName filled in; the user's choice becomes FileName (a full path).
  // False, FileName unchanged, when the dialog is cancelled. The dialog is
  // Qt's own on every platform, and Save asks no overwrite question itself.
  bool Execute();

  Kind DialogKind() const { return kind_; }
  const QString& Filter() const { return filter_; }

  QString InitialDir;
  QString FileName;

 private:
  Kind kind_;
  QString filter_;
  QString name_;
  QWidget* owner_;
};

}  // namespace morvane
