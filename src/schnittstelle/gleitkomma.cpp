#include "gleitkomma.h"

#if defined(_WIN32) && (defined(__i386__) || defined(__x86_64__))
#include <xmmintrin.h>
// MinGW's fegetenv and fesetenv carry the x87 state only: neither its
// default environment nor a restore touches MXCSR, where the SSE rounding
// mode, flush-to-zero and the SSE flags live.  So MXCSR is handled here.
#define KAVREX_MXCSR_EIGENS 1
#endif

namespace {
#if defined(KAVREX_MXCSR_EIGENS)
const unsigned int Standard_mxcsr = 0x1F80;  // all masked, nearest, no FTZ/DAZ
#endif
}

void enter_Standardumgebung(Gleitkommaumgebung *host) {
    std::fegetenv(&host->umgebung);
#if defined(KAVREX_MXCSR_EIGENS)
    host->mxcsr = _mm_getcsr();
    // FE_PC64_ENV re-initialises the x87 unit: control word 0x037F.
    std::fesetenv(FE_PC64_ENV);
    _mm_setcsr(Standard_mxcsr);
#else
    host->mxcsr = 0;
    std::fesetenv(FE_DFL_ENV);
#endif
}

void leave_Standardumgebung(const Gleitkommaumgebung *host) {
    std::fesetenv(&host->umgebung);
#if defined(KAVREX_MXCSR_EIGENS)
    _mm_setcsr(host->mxcsr);
#endif
}
