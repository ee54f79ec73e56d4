// Hot loops are compiled twice on Linux: for the SSE2 baseline and for
// AVX, chosen at load time by the processor.  Both clones perform the same
// IEEE operations on every element in the same order (no fused multiply-add
// exists in either), so the results are the same to the bit; AVX only does
// four elements at a time instead of two.  MinGW has no load-time dispatch,
// so the Windows DLLs use the baseline.
#ifndef KAVREX_NUMERIK_VEKTORISIERUNG_H
#define KAVREX_NUMERIK_VEKTORISIERUNG_H

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define KAVREX_VEKTORKERN __attribute__((target_clones("avx", "default"), flatten))
// Code that exists for AVX processors only, called where
// __builtin_cpu_supports("avx") says so.
#define KAVREX_AVXKERN __attribute__((target("avx"), flatten, noinline))
#define KAVREX_HAT_AVXKERN 1
#else
#define KAVREX_VEKTORKERN
#endif

#endif
