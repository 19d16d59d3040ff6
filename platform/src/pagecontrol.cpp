#include "platform/pagecontrol.h"

namespace platform {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &PageControl::CurrentChanged);
}

void PageControl::SetActivePage(QWidget* page) { SetActivePageIndex(indexOf(page)); }

void PageControl::SetActivePageIndex(int index) {
  if (index >= 0 && index < count()) Settle(index);
}

void PageControl::Settle(int index) {
  settling_ = true;
  setCurrentIndex(index);
  settling_ = false;
  activePage_ = currentWidget();
}

// Qt switches the page before it tells: a switch by the user is taken back at
// once, asked about while the old page is active again, and made again when
// allowed. Nothing is painted in between.
void PageControl::CurrentChanged(int index) {
  QWidget* page = widget(index);
  if (settling_ || page == activePage_) return;  // ours, or the same page moved
  if (!activePage_ || indexOf(activePage_) < 0) {  // the first page added, or the active one removed
    activePage_ = page;
    return;
  }
  Settle(indexOf(activePage_));
  bool allowChange = true;
  emit Changing(allowChange);
  if (!allowChange || indexOf(page) < 0) return;
  Settle(indexOf(page));
  emit Change();
}

}  // namespace platform
