#include "platform/modaltimer.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

// Lives as a child of one modal window and starts the timers that wait for
// it once the window is hidden or goes away.
class ModalCloseWatch : public QObject {
  Q_OBJECT

 public:
  explicit ModalCloseWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }
  ~ModalCloseWatch() override { StartWaiting(); }

  void Add(QTimer& timer) {
    for (const QPointer<QTimer>& waiting : waiting_)
      if (waiting == &timer) return;
    waiting_.emplace_back(&timer);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window the user minimises is hidden too, but stays open.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
      StartWaiting();
    return false;
  }

 private:
  void StartWaiting() {
    std::vector<QPointer<QTimer>> waiting;
    waiting.swap(waiting_);
    for (const QPointer<QTimer>& timer : waiting)
      if (timer && !timer->isActive()) timer->start();
  }

  std::vector<QPointer<QTimer>> waiting_;
};

}  // namespace

bool DeferWhileModal(QTimer& timer) {
  QWidget* window = QApplication::activeModalWidget();
  if (!window) return false;
  timer.stop();
  auto* watch = window->findChild<ModalCloseWatch*>(QString(), Qt::FindDirectChildrenOnly);
  if (!watch) watch = new ModalCloseWatch(window);
  watch->Add(timer);
  return true;
}

}  // namespace platform

#include "modaltimer.moc"
