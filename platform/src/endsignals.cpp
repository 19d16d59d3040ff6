#include "platform/endsignals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Read by the handler, which may run on any thread: a lock-free atomic is
// safe to read inside a signal.
std::atomic<int> endDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void KeepEndSignal(int) {
  const int savedErrno = errno;  // the interrupted code may be about to read it
  const uint64_t one = 1;
  // Non-blocking: a counter that is full already tells of a signal.
  [[maybe_unused]] const ssize_t written =
      ::write(endDescriptor.load(std::memory_order_relaxed), &one, sizeof one);
  errno = savedErrno;
}

bool StartedIgnored(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

}  // namespace

EndSignals::EndSignals() {
  static const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (descriptor < 0) return;
  endDescriptor.store(descriptor);
  struct sigaction action {};
  action.sa_handler = KeepEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSignals.size(); ++i) {
    if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0 || StartedIgnored(previous_[i]))
      continue;
    installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  for (size_t i = 0; i < kSignals.size(); ++i)
    if (installed_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
}

int EndSignals::Descriptor() { return endDescriptor.load(); }

bool EndSignals::Take() {
  const int descriptor = Descriptor();
  uint64_t count = 0;  // reading returns the counter and sets it to 0
  return descriptor >= 0 && ::read(descriptor, &count, sizeof count) == sizeof count && count > 0;
}

}  // namespace platform
