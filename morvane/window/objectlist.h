#pragma once
// The object list dialog: lists the objects of the loaded model file, in
// number order or sorted by name, so that the user can make another one
// current. Created hidden at start-up and reused for every showing; the
// main window's Change Object fills and shows it and acts on the choice.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "shared/modelstate.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace morvane {

class TObjectForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog's results: OK (or a double click in the list) and Cancel.
  static constexpr int kModalResultOk = 1;
  static constexpr int kModalResultCancel = 2;

  explicit TObjectForm(QWidget* owner = nullptr);
  ~TObjectForm() override;

  // The model whose objects the list shows, and the language id read at
  // start; set before each showing.
  void UseModel(shared::ModelState& model, int16_t languageId);

  QListWidget* ObjectListBox;
  QGroupBox* SortGroupBox;
  QRadioButton* NumSort;
  QRadioButton* DicSort;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 public slots:
  // The names in number order, the current object selected, the object
  // order list the identity.
  void NumSortClick();
  // The names sorted by their bytes, equal names in number order, the
  // current object's entry selected; the object order list follows.
  void DicSortClick();
  // Closes the dialog as OK, with the entry that is selected.
  void ObjectListBoxDblClick();
  // English texts unless the language is Japanese; on every showing.
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowNames(const std::vector<shared::ObjectName>& names, int selected);

  shared::ModelState* model_ = nullptr;
  int16_t languageId_ = 0;
};

extern TObjectForm* ObjectForm;

}  // namespace morvane
