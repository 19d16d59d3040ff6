#pragma once
// The object list dialog: lists the objects of the loaded model file so that
// the user can make another one current. Created hidden at start-up and
// reused for every showing.

#include <QDialog>

namespace morvane {

class TObjectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TObjectForm(QWidget* owner = nullptr);
  ~TObjectForm() override;
};

extern TObjectForm* ObjectForm;

}  // namespace morvane
