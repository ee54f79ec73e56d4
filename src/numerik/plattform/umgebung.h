// The floating-point environment the kernels are written for, and reads of
// the x86 registers that hold it: each a single instruction, so that the
// exports' guard and the kernels that depend on the environment can look
// at every call.
#ifndef KAVREX_NUMERIK_UMGEBUNG_H
#define KAVREX_NUMERIK_UMGEBUNG_H

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#  include <xmmintrin.h>
#  define KAVREX_X86_UMGEBUNG 1

// x87 control word: every exception masked, round to nearest, 64-bit
// precision (what fninit sets).  Its rounding field is bits 10-11, the
// precision field bits 8-9.
const unsigned short X87_Standardsteuerwort = 0x037F;
// The six exception flags of the x87 status word; with them the stack
// fault (bit 6) and the summary bits (7 and 15), which follow the flags.
const unsigned short X87_Flaggen = 0x003F;
const unsigned short X87_Flaggenbits = 0x80FF;
// MXCSR: every exception masked, round to nearest, neither flush-to-zero
// nor denormals-are-zero; its exception flags in the low six bits.
const unsigned int Mxcsr_Standard = 0x1F80;
const unsigned int Mxcsr_Flaggen = 0x003F;

inline unsigned short read_x87_Steuerwort() {
    unsigned short wort;
    __asm__ volatile("fnstcw %0" : "=m"(wort));
    return wort;
}

inline unsigned short read_x87_Statuswort() {
    unsigned short wort;
    __asm__ volatile("fnstsw %0" : "=m"(wort));
    return wort;
}

inline unsigned int read_Mxcsr() { return _mm_getcsr(); }

// Whether the control bits of both units are the standard ones (flags are
// not part of it: they do not change a result).
inline bool is_Standardumgebung() {
    return read_x87_Steuerwort() == X87_Standardsteuerwort &&
           (read_Mxcsr() & ~Mxcsr_Flaggen) == Mxcsr_Standard;
}
#endif

#endif
