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
    unsigned x87_flaggen;
    unsigned mxcsr;
};

inline Umgebungsbild lies_Umgebung() {
    Umgebungsbild b{};
    b.rundung = std::fegetround();
    b.flaggen = std::fetestexcept(FE_ALL_EXCEPT);
#if defined(KAVREX_TEST_X86)
    unsigned short cw = 0, sw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    b.x87_steuerwort = cw;
    b.x87_flaggen = sw & 0x3Fu;
    b.mxcsr = _mm_getcsr();
#endif
    return b;
}

inline bool operator==(const Umgebungsbild &a, const Umgebungsbild &b) {
    return a.rundung == b.rundung && a.flaggen == b.flaggen && a.x87_steuerwort == b.x87_steuerwort &&
           a.x87_flaggen == b.x87_flaggen && a.mxcsr == b.mxcsr;
}

inline std::string beschreibe(const Umgebungsbild &b) {
    char text[160];
    std::snprintf(text, sizeof text, "round=%d flags=%#x x87cw=%#06x x87flags=%#04x mxcsr=%#010x", b.rundung,
                  b.flaggen, b.x87_steuerwort, b.x87_flaggen, b.mxcsr);
    return text;
}

#if defined(KAVREX_TEST_X86)
// The environments hosts call from, each set as a whole: the x87 control
// word, the x87 exception flags and MXCSR.
struct Hostumgebung {
    const char *name;
    unsigned short x87_steuerwort;
    unsigned short x87_flaggen;
    unsigned int mxcsr;
};

const Hostumgebung Hostumgebungen[] = {
    {"default (MinGW's and glibc's start-up state)", 0x037F, 0x00, 0x1F80},
    {"x87 at 53-bit precision (Windows' and MSVC's default)", 0x027F, 0x00, 0x1F80},
    {"x87 at 24-bit precision", 0x007F, 0x00, 0x1F80},
    {"x87 inexact raised (a host computing with the x87 unit)", 0x037F, 0x20, 0x1F80},
    {"x87 rounding up, inexact and underflow raised", 0x0B7F, 0x30, 0x1F80},
    {"x87 toward zero, every flag raised", 0x0F7F, 0x3F, 0x1F80},
    {"SSE inexact raised", 0x037F, 0x00, 0x1FA0},
    {"SSE rounding up, flush-to-zero and denormals-are-zero", 0x037F, 0x00, 0xDFC0},
    {"SSE toward zero, every flag raised", 0x037F, 0x00, 0x7FBF},
};

// Loads the x87 environment with the flags patched in (they cannot be
// raised one by one otherwise), then MXCSR.
inline void setze_Hostumgebung(const Hostumgebung &h) {
    unsigned short umgebung[14];
    __asm__ volatile("fnstenv %0" : "=m"(umgebung));
    umgebung[0] = h.x87_steuerwort;
    umgebung[2] = static_cast<unsigned short>((umgebung[2] & ~0x80FFu) | h.x87_flaggen);
    __asm__ volatile("fldenv %0" : : "m"(umgebung));
    _mm_setcsr(h.mxcsr);
}
#endif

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
