// Hot loops exist once for each kind of x86 processor the library is
// measured on: the SSE2 baseline, AVX and AVX-512; each call takes the set
// that kernwahl.h chose.  All of them perform the same IEEE operations on
// every element in the same order and none has a fused multiply-add (AVX-512
// would bring it along, so it is excluded by name), so the results are the
// same to the bit; the wider sets only do four or eight elements at a time
// instead of two.
//
// The sets are plain target attributes, not clones the loader resolves: the
// choice is the library's own, the same on ELF and on Windows, and tests can
// fix it.  On Windows GCC does not realign the stack for 32- and 64-byte
// spills; the build turns every aligned vector move into an unaligned one
// (see CMakeLists.txt), and a test of the built libraries checks that no
// aligned 256- or 512-bit access is left.
#ifndef KAVREX_NUMERIK_VEKTORISIERUNG_H
#define KAVREX_NUMERIK_VEKTORISIERUNG_H

#include "kernwahl.h"

// Each set's entry point has every call below it inlined, so that all of
// the work is compiled for that set.
#define KAVREX_BASISKERN __attribute__((flatten, noinline))
#if defined(KAVREX_HAT_KERNWAHL)
#  define KAVREX_AVXKERN __attribute__((target("avx,no-fma"), flatten, noinline))
#  define KAVREX_AVX512KERN __attribute__((target("avx512f,no-fma"), flatten, noinline))
#endif

// KAVREX_KERNE(name, (parameters), (arguments)) defines name_Basis,
// name_AVX and name_AVX512 around the function name;
// KAVREX_WAEHLE_KERN(name, (arguments)) calls the one of the chosen set.
// Both for functions without a result.
#if defined(KAVREX_HAT_KERNWAHL)
#  define KAVREX_KERNE(name, parameter, argumente)                   \
    KAVREX_BASISKERN void name##_Basis parameter { name argumente; } \
    KAVREX_AVXKERN void name##_AVX parameter { name argumente; }     \
    KAVREX_AVX512KERN void name##_AVX512 parameter { name argumente; }
#  define KAVREX_WAEHLE_KERN(name, argumente)               \
    switch (get_Kernpfad()) {                               \
      case Kernpfad_AVX512: name##_AVX512 argumente; break; \
      case Kernpfad_AVX: name##_AVX argumente; break;       \
      default: name##_Basis argumente; break;               \
    }
#else
#  define KAVREX_KERNE(name, parameter, argumente) \
    KAVREX_BASISKERN void name##_Basis parameter { name argumente; }
#  define KAVREX_WAEHLE_KERN(name, argumente) name##_Basis argumente
#endif

#endif
