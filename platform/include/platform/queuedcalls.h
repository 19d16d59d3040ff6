#pragma once
// Calls from a worker thread to the GUI thread, run there by the event loop
// in the order they were posted.
//
// Each call travels as an event of its own that this code makes and reads,
// and its hand-over is marked for the thread sanitizer, which cannot see the
// locks of Qt's event queue. (A functor posted with
// QMetaObject::invokeMethod is read on the receiving thread by Qt's template
// code, which the sanitizer sees with no order to the thread that wrote it.)

#include <QObject>

#include <functional>

namespace platform {

class QueuedCalls : public QObject {
 public:
  // Lives in the thread that makes it; calls still queued when it goes are
  // dropped.
  explicit QueuedCalls(QObject* parent = nullptr);

  // From any thread: `call` runs on this object's thread.
  void Post(std::function<void()> call);

 protected:
  void customEvent(QEvent* event) override;
};

}  // namespace platform
