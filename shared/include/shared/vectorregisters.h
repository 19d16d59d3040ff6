#pragma once
// Clears the upper halves of the vector registers before a loop that calls
// the maths library many times.
//
// The programs are built for the x86-64 baseline and use the SSE encoding;
// the maths library's sine, cosine and power take their AVX-encoded variants
// on processors that have AVX. While any register's upper half holds data,
// each switch between the two encodings costs over a hundred cycles: a sine
// then takes about 150 ns instead of 9. Starting Qt's GUI application leaves
// the GUI thread in that state, and threads started from it inherit it. The
// library's variants leave the upper halves clear, so one clearing before a
// loop lets the whole loop run at full speed. No value changes.

namespace shared {

inline void ClearUpperVectorHalves() {
#if defined(__x86_64__)
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) {
    asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                 "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
  }
#endif
}

}  // namespace shared
