#include "platform/queuedcalls.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLATFORM_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define PLATFORM_THREAD_SANITIZER 1
#endif
#ifdef PLATFORM_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {
namespace {

// What the posting thread wrote before HandOver is seen by the thread that
// calls TakeOver on the same address.
void HandOver([[maybe_unused]] void* address) {
#ifdef PLATFORM_THREAD_SANITIZER
  __tsan_release(address);
#endif
}
void TakeOver([[maybe_unused]] void* address) {
#ifdef PLATFORM_THREAD_SANITIZER
  __tsan_acquire(address);
#endif
}

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent : public QEvent {
 public:
  explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), call_(std::move(call)) {}
  // Also when the event is dropped undelivered.
  ~CallEvent() override { TakeOver(this); }
  void Run() {
    TakeOver(this);
    call_();
  }

 private:
  std::function<void()> call_;
};

}  // namespace

QueuedCalls::QueuedCalls(QObject* parent) : QObject(parent) {}

void QueuedCalls::Post(std::function<void()> call) {
  auto* event = new CallEvent(std::move(call));
  HandOver(event);
  QCoreApplication::postEvent(this, event);  // takes the event
}

void QueuedCalls::customEvent(QEvent* event) {
  if (event->type() == kCallEvent) static_cast<CallEvent*>(event)->Run();
}

}  // namespace platform
