#pragma once
// A page control (tabbed pages) with the events the programs' handlers are
// written for. When the user picks another page (a click on its tab, the
// keyboard, the wheel), Changing is raised first, while the old page is still
// the active one; a handler that clears allowChange keeps the old page.
// Otherwise the new page becomes active and Change is raised. Code that sets
// the active page with SetActivePage raises neither.

#include <QPointer>
#include <QTabWidget>

namespace platform {

class PageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);

  QWidget* ActivePage() const { return currentWidget(); }
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePage(QWidget* page);
  void SetActivePageIndex(int index);

 signals:
  // Connect directly: the handler writes through the reference.
  void Changing(bool& allowChange);
  void Change();

 private:
  void CurrentChanged(int index);
  void Settle(int index);  // makes `index` active without events

  QPointer<QWidget> activePage_;  // the page the control counts as active
  bool settling_ = false;
};

}  // namespace platform
