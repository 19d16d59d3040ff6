#pragma once
// Runs a loop over the vertices of a large mesh on every core the process may
// use, on threads that are started once and then wait for the next loop.

#include <cstdint>

#include "shared/vectorregisters.h"

namespace morvane {

namespace detail {
// Runs run(body, begin, end) over [0, count) in blocks of `block`, on the
// calling thread and the waiting threads; returns when every block has ended.
// Called from inside a block, it runs the whole range on the calling thread.
// When a block throws, the blocks not yet begun are skipped and the first
// exception is rethrown here once every block that began has ended.
void RunBlocks(int32_t count, int32_t block, void (*run)(const void* body, int32_t begin, int32_t end),
               const void* body);

// For tests of the loop numbers' wrap-around: the next loop run on the
// threads gets the number `next`.
void SetNextLoopNumber(uint32_t next);

// How many threads wait for loops besides the caller (one fewer than the
// usable cores; none on a single core).
int HelperThreadCount();
}  // namespace detail

// A loop over fewer vertices than this runs on the calling thread alone:
// waking the other threads would cost more than they save.
inline constexpr int32_t kSplitVertexCount = 32768;

// Calls body(begin, end) for consecutive ranges that together cover
// [0, count), each once, on all cores when the mesh is large enough to be
// worth it, and returns when all are done. The threads take the next block as
// they finish one, so a core busy with something else holds up only its
// block. Every vertex is computed by the same code whatever the split, so the
// result does not depend on it. Each block runs on its thread's own copy of
// the body (a small lambda that captures by value), so no other thread's
// writes share a cache line with what the loop reads; each block starts with
// the vector registers' upper halves cleared (see shared/vectorregisters.h).
//
// A body may run a loop of its own: that loop runs on the block's thread
// alone. It must not wait for a loop that another thread runs meanwhile: the
// threads run one loop at a time. A body may throw: the blocks not yet begun
// are then skipped, and the first exception reaches the caller once every
// block that began has ended.
template <typename Body>
void ForEachVertexRange(int32_t count, const Body& body) {
  constexpr int32_t kBlock = 4096;
  if (count < kSplitVertexCount) {
    shared::ClearUpperVectorHalves();
    body(0, count);
    return;
  }
  detail::RunBlocks(
      count, kBlock,
      [](const void* common, int32_t begin, int32_t end) {
        Body own = *static_cast<const Body*>(common);
        shared::ClearUpperVectorHalves();
        own(begin, end);
      },
      &body);
}

}  // namespace morvane
