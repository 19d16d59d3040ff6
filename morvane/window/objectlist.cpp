#include "window/objectlist.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "morvane/handoff.h"
#include "morvane/objectorder.h"
#include "platform/language.h"
#include "shared/text.h"
#include "window/mainform.h"

namespace morvane {

TObjectForm* ObjectForm = nullptr;

namespace {

// A row is 12 pixels high, or a line of the list's font where that is more.
constexpr int kItemHeight = 12;

// The dialog's texts: Japanese as laid out, English where the language is
// not Japanese. "OK" is the same in both.
constexpr shared::Text kCaption{"オブジェクトの変更", "Change Object"};
constexpr shared::Text kSortGroupCaption{"リストの順番", "Order of list"};
constexpr shared::Text kNumSortCaption{"オブジェクト番号順", "Numerical"};
constexpr shared::Text kDicSortCaption{"アルファベット順", "Alphabetical"};
constexpr shared::Text kCancelCaption{"キャンセル", "Cancel"};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TObjectForm::TObjectForm(QWidget* owner) : QDialog(owner) {
  setObjectName("ObjectForm");
  setWindowTitle(Utf8(kCaption.japanese));
  // A single-line border with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(177, 241);

  ObjectListBox = new QListWidget(this);
  ObjectListBox->setObjectName("ObjectListBox");
  ObjectListBox->setGeometry(0, 0, 177, 145);
  ObjectListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  ObjectListBox->setUniformItemSizes(true);
  // A double click anywhere in the list, on an entry or below the last one.
  ObjectListBox->viewport()->installEventFilter(this);

  SortGroupBox = new QGroupBox(Utf8(kSortGroupCaption.japanese), this);
  SortGroupBox->setObjectName("SortGroupBox");
  SortGroupBox->setGeometry(0, 152, 177, 57);
  NumSort = new QRadioButton(Utf8(kNumSortCaption.japanese), SortGroupBox);
  NumSort->setObjectName("NumSort");
  NumSort->setGeometry(8, 14, 161, 18);
  NumSort->setChecked(true);
  DicSort = new QRadioButton(Utf8(kDicSortCaption.japanese), SortGroupBox);
  DicSort->setObjectName("DicSort");
  DicSort->setGeometry(8, 34, 161, 18);
  // A radio button's handler runs when it becomes checked, by the user or
  // by the program.
  connect(NumSort, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) NumSortClick();
  });
  connect(DicSort, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) DicSortClick();
  });

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(0, 216, 65, 25);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  CancelButton = new QPushButton(Utf8(kCancelCaption.japanese), this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(112, 216, 65, 25);
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });

  setTabOrder(OKButton, ObjectListBox);
  setTabOrder(ObjectListBox, CancelButton);
  setTabOrder(CancelButton, NumSort);
  setTabOrder(NumSort, DicSort);
}

TObjectForm::~TObjectForm() {
  if (ObjectForm == this) ObjectForm = nullptr;
}

void TObjectForm::UseModel(shared::ModelState& model, int16_t languageId) {
  model_ = &model;
  languageId_ = languageId;
}

void TObjectForm::ShowNames(const std::vector<shared::ObjectName>& names, int selected) {
  ObjectListBox->clear();
  const int rowHeight = std::max(kItemHeight, ObjectListBox->fontMetrics().height());
  for (const shared::ObjectName& name : names) {
    auto* item = new QListWidgetItem(DisplayText(ObjectNameText(name)), ObjectListBox);
    item->setSizeHint(QSize(0, rowHeight));
  }
  ObjectListBox->setCurrentRow(selected);
}

void TObjectForm::NumSortClick() {
  if (!model_) return;
  NumberOrder(model_->objectOrder, static_cast<int32_t>(model_->objectNames.size()));
  ShowNames(model_->objectNames, model_->currentObject);
}

// Runs only when the order changes from number order to name order, so the
// object order list starts as the identity.
void TObjectForm::DicSortClick() {
  if (!model_) return;
  std::vector<int32_t>& order = model_->objectOrder;
  if (order.size() != model_->objectNames.size())
    NumberOrder(order, static_cast<int32_t>(model_->objectNames.size()));
  int32_t position = model_->currentObject;
  const std::vector<shared::ObjectName> sorted = SortByName(model_->objectNames, order, position);
  ShowNames(sorted, position);
}

void TObjectForm::ObjectListBoxDblClick() { done(kModalResultOk); }

void TObjectForm::FormShow() {
  if (languageId_ == platform::kLangJapanese) return;
  setWindowTitle(Utf8(kCaption.english));
  SortGroupBox->setTitle(Utf8(kSortGroupCaption.english));
  NumSort->setText(Utf8(kNumSortCaption.english));
  DicSort->setText(Utf8(kDicSortCaption.english));
  CancelButton->setText(Utf8(kCancelCaption.english));
}

void TObjectForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

bool TObjectForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ObjectListBox->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    ObjectListBoxDblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace morvane
