// The square root as IEEE prescribes it, correctly rounded, the same double
// on every target and in every build.  std::sqrt is that only where the
// compiler turns it into the processor's instruction, which it does not
// without optimisation: there it calls the C run-time's sqrt, and MinGW's
// computes with the x87 at 64 bits and rounds twice.  The SSE2 intrinsic is
// the instruction at every optimisation level.
#ifndef KAVREX_NUMERIK_GENAU_WURZEL_H
#define KAVREX_NUMERIK_GENAU_WURZEL_H

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>

inline double form_Wurzel(double x) {
    const __m128d v = _mm_set_sd(x);
    return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
}
#else
#include <cmath>

// No target of the library lacks SSE2; elsewhere, the C run-time's.
inline double form_Wurzel(double x) { return std::sqrt(x); }
#endif

#endif
