#include "vertexloop.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace morvane::detail {
namespace {

// The cores this process may run on (a taskset narrows them).
int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Set while this thread runs blocks of a loop: a loop that a block runs then
// stays on this thread, since the threads are busy with the outer one.
thread_local bool insideBlocks = false;

// A hint to the processor that this thread is waiting in a loop.
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Polls `ready` for up to about 200 microseconds and tells whether it became
// true. Loops that follow each other closely (a scroll bar dragged over a
// large mesh) then start and end without waking sleeping threads, which
// takes longer than a block; a thread that has nothing to do goes to sleep
// after that short while.
template <typename Ready>
bool SpinUntil(const Ready& ready) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      Relax();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

// A loop's blocks are handed out through one 64-bit ticket, the loop's
// number in the high half and the next block in the low half, so that a
// thread that wakes after its loop has ended takes no block of the next. Loop
// numbers wrap around (unsigned, meant): they are only compared for equality,
// always as 32 bits, so loop 0 follows loop 2^32 - 1 like any other. (To
// take a block of a later loop for one of its own, a thread would have to
// stall through 2^32 whole loops between reading the ticket and claiming it.)
constexpr uint64_t TicketOf(uint32_t loop, int32_t block) {
  return uint64_t{loop} << 32 | static_cast<uint32_t>(block);
}
constexpr uint32_t LoopOf(uint64_t ticket) { return static_cast<uint32_t>(ticket >> 32); }
constexpr int32_t BlockOf(uint64_t ticket) { return static_cast<int32_t>(static_cast<uint32_t>(ticket)); }

// One thread fewer than the usable cores wait for loops; the caller of a loop
// is the last one.
class LoopThreads {
 public:
  static LoopThreads& Instance() {
    static LoopThreads threads;
    return threads;
  }

  void Run(int32_t count, int32_t block, void (*run)(const void*, int32_t, int32_t), const void* body) {
    std::lock_guard<std::mutex> oneLoop(runMutex_);
    const int32_t blocks = count / block + (count % block != 0);
    const Loop loop{count, block, blocks, run, body, loopNumber_.load(std::memory_order_relaxed) + 1};
    Publish(loop);
    TakeBlocks(loop);
    const auto allFinished = [&] { return finished_.load(std::memory_order_acquire) == blocks; };
    if (!SpinUntil(allFinished)) {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, allFinished);
    }
    // A block that threw kept its exception before it counted itself ended.
    if (firstError_) std::rethrow_exception(std::exchange(firstError_, nullptr));
  }

  // An empty loop numbered one before `next` takes the last one's place.
  void SetNextLoopNumber(uint32_t next) {
    std::lock_guard<std::mutex> oneLoop(runMutex_);
    Publish(Loop{0, 1, 0, nullptr, nullptr, next - 1});
  }

  int Helpers() const { return static_cast<int>(threads_.size()); }

 private:
  struct Loop {
    int32_t count, block, blocks;
    void (*run)(const void*, int32_t, int32_t);
    const void* body;
    uint32_t number;
  };

  LoopThreads() {
    const int helpers = UsableCores() - 1;
    for (int t = 0; t < helpers; ++t) {
      try {
        threads_.emplace_back([this] { Wait(); });
      } catch (const std::system_error&) {
        break;  // fewer helpers share the blocks
      }
    }
  }
  ~LoopThreads() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Makes `loop` the one whose blocks the threads take, and wakes them.
  void Publish(const Loop& loop) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      loop_ = loop;
      finished_.store(0, std::memory_order_relaxed);
      ticket_.store(TicketOf(loop.number, 0), std::memory_order_release);
      loopNumber_.store(loop.number, std::memory_order_release);
    }
    wake_.notify_all();
  }

  void Wait() {
    uint32_t seen = 0;
    const auto newLoop = [&] { return loopNumber_.load(std::memory_order_acquire) != seen; };
    for (;;) {
      SpinUntil(newLoop);
      Loop loop;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || newLoop(); });
        if (stopping_) return;
        loop = loop_;
        seen = loop.number;
      }
      TakeBlocks(loop);
    }
  }

  // Runs blocks of `loop` until none is left or another loop has begun.
  void TakeBlocks(const Loop& loop) {
    insideBlocks = true;
    uint64_t ticket = ticket_.load(std::memory_order_acquire);
    for (;;) {
      if (LoopOf(ticket) != loop.number) break;
      const int32_t b = BlockOf(ticket);
      if (b >= loop.blocks) break;
      if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire))
        continue;
      int32_t ended = 1;
      try {
        loop.run(loop.body, b * loop.block, std::min(loop.count, (b + 1) * loop.block));
      } catch (...) {
        ended += StopLoop(loop);
      }
      if (finished_.fetch_add(ended, std::memory_order_acq_rel) + ended == loop.blocks) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_all();
      }
      ticket = ticket_.load(std::memory_order_acquire);
    }
    insideBlocks = false;
  }

  // After a block of `loop` threw: keeps the first exception for the caller
  // and hands out no further block. Gives the number of blocks that now never
  // begin, which count as ended.
  int32_t StopLoop(const Loop& loop) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!firstError_) firstError_ = std::current_exception();
    }
    const uint64_t before = ticket_.exchange(TicketOf(loop.number, loop.blocks), std::memory_order_acq_rel);
    return loop.blocks - std::min(BlockOf(before), loop.blocks);
  }

  std::mutex runMutex_;  // one loop at a time
  // Guards loop_, stopping_, the changes of loopNumber_ and the setting of
  // firstError_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Loop loop_{};
  alignas(64) std::atomic<uint32_t> loopNumber_{0};
  bool stopping_ = false;
  alignas(64) std::atomic<uint64_t> ticket_{0};
  alignas(64) std::atomic<int32_t> finished_{0};
  std::exception_ptr firstError_;
  std::vector<std::thread> threads_;
};

}  // namespace

void RunBlocks(int32_t count, int32_t block, void (*run)(const void*, int32_t, int32_t), const void* body) {
  if (insideBlocks) {
    run(body, 0, count);
    return;
  }
  LoopThreads::Instance().Run(count, block, run, body);
}

void SetNextLoopNumber(uint32_t next) { LoopThreads::Instance().SetNextLoopNumber(next); }

int HelperThreadCount() { return LoopThreads::Instance().Helpers(); }

}  // namespace morvane::detail
