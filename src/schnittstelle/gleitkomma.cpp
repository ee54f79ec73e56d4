#include "gleitkomma.h"

#if defined(__i386__) || defined(__x86_64__)
#  include <xmmintrin.h>
#  define KAVREX_X86 1
#endif

#if defined(_WIN32) && defined(KAVREX_X86)
// MinGW's fegetenv and fesetenv carry the x87 state only: neither its
// default environment nor a restore touches MXCSR, where the SSE rounding
// mode, flush-to-zero and the SSE flags live.  So MXCSR is handled here.
#  define KAVREX_MXCSR_EIGENS 1
#endif

namespace {

#if defined(KAVREX_X86)
const unsigned int Standard_mxcsr = 0x1F80;  // all masked, nearest, no FTZ/DAZ
const unsigned int Mxcsr_Flaggen = 0x3F;
const unsigned short Standard_x87_steuerwort = 0x037F;  // all masked, nearest, 64-bit precision
const unsigned short X87_Flaggen = 0x3F;

unsigned short read_x87_Steuerwort() {
    unsigned short wort;
    __asm__ volatile("fnstcw %0" : "=m"(wort));
    return wort;
}

unsigned short read_x87_Statuswort() {
    unsigned short wort;
    __asm__ volatile("fnstsw %0" : "=m"(wort));
    return wort;
}

// Most hosts call from the default environment.  Saving and restoring the
// whole environment costs some hundred cycles per call; when the control
// words already are the default ones and no x87 flag is raised, keeping
// MXCSR (with the host's SSE flags) and clearing the x87 flags afterwards
// hands the host exactly its environment back.
bool is_Standardumgebung(unsigned int mxcsr) {
    return (mxcsr & ~Mxcsr_Flaggen) == Standard_mxcsr && read_x87_Steuerwort() == Standard_x87_steuerwort &&
           (read_x87_Statuswort() & X87_Flaggen) == 0;
}
#endif

}  // namespace

void enter_Standardumgebung(Gleitkommaumgebung *host) {
#if defined(KAVREX_X86)
    host->mxcsr = _mm_getcsr();
    host->schnell = is_Standardumgebung(host->mxcsr);
    if (host->schnell) return;
#else
    host->mxcsr = 0;
    host->schnell = false;
#endif
    std::fegetenv(&host->umgebung);
#if defined(KAVREX_MXCSR_EIGENS)
    // FE_PC64_ENV re-initialises the x87 unit: control word 0x037F.
    std::fesetenv(FE_PC64_ENV);
    _mm_setcsr(Standard_mxcsr);
#else
    std::fesetenv(FE_DFL_ENV);
#endif
}

void leave_Standardumgebung(const Gleitkommaumgebung *host) {
#if defined(KAVREX_X86)
    if (host->schnell) {
        // Both writes are slow instructions that wait for the work before
        // them; most calls leave the x87 flags clear and MXCSR as the host
        // had it (a host's inexact flag is usually raised already).
        if ((read_x87_Statuswort() & X87_Flaggen) != 0) __asm__ volatile("fnclex");
        if (_mm_getcsr() != host->mxcsr) _mm_setcsr(host->mxcsr);
        return;
    }
#endif
    std::fesetenv(&host->umgebung);
#if defined(KAVREX_MXCSR_EIGENS)
    _mm_setcsr(host->mxcsr);
#endif
}
