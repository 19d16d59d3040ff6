/*
 * Builds the object list dialog as a fixed 177 by 241 window with only a title bar and close
 * button, and clears the global ObjectForm pointer when that dialog is destroyed.
 */
#include "obj.h"

namespace morvane {

TObjectForm* ObjectForm = nullptr;

TObjectForm::TObjectForm(QWidget* owner) : QDialog(owner) {
  setObjectName("ObjectForm");
  setWindowTitle(QString::fromUtf8("オブジェクトの変更"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(177, 241);
}

TObjectForm::~TObjectForm() {
  if (ObjectForm == this) ObjectForm = nullptr;
}

}  // namespace morvane
