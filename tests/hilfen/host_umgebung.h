// What a host may have done to the floating-point environment before it
// calls the library, and a snapshot to check that it got it back.
#ifndef KAVREX_TESTS_HOST_UMGEBUNG_H
#define KAVREX_TESTS_HOST_UMGEBUNG_H

#include <cfenv>
#include <cstdio>
#include <string>

#if defined(__i386__) || defined(__x86_64__)
#  include <xmmintrin.h>
#  define KAVREX_TEST_X86 1
#endif

struct Umgebungsbild {
    int rundung;
    int flaggen;
    unsigned x87_steuerwort;
    unsigned mxcsr;
};

inline Umgebungsbild lies_Umgebung() {
    Umgebungsbild b{};
    b.rundung = std::fegetround();
    b.flaggen = std::fetestexcept(FE_ALL_EXCEPT);
#if defined(KAVREX_TEST_X86)
    unsigned short cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    b.x87_steuerwort = cw;
    b.mxcsr = _mm_getcsr();
#endif
    return b;
}

inline bool operator==(const Umgebungsbild &a, const Umgebungsbild &b) {
    return a.rundung == b.rundung && a.flaggen == b.flaggen && a.x87_steuerwort == b.x87_steuerwort &&
           a.mxcsr == b.mxcsr;
}

inline std::string beschreibe(const Umgebungsbild &b) {
    char text[128];
    std::snprintf(text, sizeof text, "round=%d flags=%#x x87cw=%#06x mxcsr=%#010x", b.rundung, b.flaggen,
                  b.x87_steuerwort, b.mxcsr);
    return text;
}

// A hostile host: rounding toward +infinity, the inexact flag raised, and
// on x86 flush-to-zero and denormals-are-zero for SSE and, on Windows, the
// x87 unit lowered to 24-bit precision (some frameworks do exactly that).
inline void setze_fremde_Umgebung() {
    std::fesetround(FE_UPWARD);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT);
#if defined(KAVREX_TEST_X86)
    _mm_setcsr(_mm_getcsr() | 0x8040);
#  if defined(_WIN32)
    unsigned short cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<unsigned short>(cw & ~0x0300u);  // precision control: 24 bits
    __asm__ volatile("fldcw %0" : : "m"(cw));
#  endif
#endif
}

inline void setze_Standardumgebung() {
    std::fesetenv(FE_DFL_ENV);
#if defined(KAVREX_TEST_X86)
    _mm_setcsr(0x1F80);
    unsigned short cw = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

#endif
