#pragma once
// Runs a loop over the vertices of a large mesh on every core the process may
// use, on threads that are started once and then wait for the next loop.

#include <cstdint>

namespace morvane {

namespace detail {
// Clears the upper halves of the vector registers, on processors that have
// them. This code is built for the x86-64 baseline and uses the SSE encoding;
// the maths library's sine, cosine and power take their AVX-encoded variants
// on processors that have AVX, and while any upper half holds data each
// switch between the two encodings costs over a hundred cycles: a sine then
// takes about 150 ns instead of 9. The toolkit leaves the GUI thread in that
// state, and new threads inherit it. Cleared at the start of a block, the
// whole block runs at full speed: the library's variants leave the upper
// halves clear. No value changes.
inline void ClearUpperVectorHalves() {
#if defined(__x86_64__)
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) {
    asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                 "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
  }
#endif
}

// Runs run(body, begin, end) over [0, count) in blocks of `block`, on the
// calling thread and the waiting threads; returns when every block is done.
void RunBlocks(int32_t count, int32_t block, void (*run)(const void* body, int32_t begin, int32_t end),
               const void* body);
}  // namespace detail

// Calls body(begin, end) for consecutive ranges that together cover
// [0, count), each once, on all cores when the mesh is large enough to be
// worth it, and returns when all are done. The threads take the next block as
// they finish one, so a core busy with something else holds up only its
// block. Every vertex is computed by the same code whatever the split, so the
// result does not depend on it. Each block runs on its thread's own copy of
// the body (a small lambda that captures by value), so no other thread's
// writes share a cache line with what the loop reads.
template <typename Body>
void ForEachVertexRange(int32_t count, const Body& body) {
  constexpr int32_t kBlock = 4096;
  constexpr int32_t kSerialBelow = 32768;
  if (count < kSerialBelow) {
    detail::ClearUpperVectorHalves();
    body(0, count);
    return;
  }
  detail::RunBlocks(
      count, kBlock,
      [](const void* shared, int32_t begin, int32_t end) {
        Body own = *static_cast<const Body*>(shared);
        detail::ClearUpperVectorHalves();
        own(begin, end);
      },
      &body);
}

}  // namespace morvane
