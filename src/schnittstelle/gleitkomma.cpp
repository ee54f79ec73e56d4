#include "gleitkomma.h"

#if defined(KAVREX_ZAEHLT)
namespace {
Umgebungszaehler Zaehler;
}
Umgebungszaehler read_Umgebungszaehler() { return Zaehler; }
#  define KAVREX_ZAEHLE(feld) (++Zaehler.feld)
#else
#  define KAVREX_ZAEHLE(feld) ((void)0)
#endif

#if defined(KAVREX_X86_UMGEBUNG)

// Most hosts call with the control words already the default ones, but
// far from all: Windows starts a process at 53-bit x87 precision and
// MSVC's run-time keeps it, and fast-math programs run with flush-to-zero.
// The C run-time's environment calls save and load everything, and
// MinGW's ask the processor for SSE each time (CPUID, slow in a virtual
// machine); here only what differs is loaded, with one instruction a unit.

namespace {

void load_x87_Steuerwort(unsigned short wort) { __asm__ volatile("fldcw %0" : : "m"(wort)); }

void load_Mxcsr(unsigned int wert) { _mm_setcsr(wert); }

// The x87 flags can only be cleared all at once; to leave the host's own
// raised and clear the library's, the whole environment is stored, its
// status word patched and loaded again.  That loads the control word too.
void load_x87_Flaggen(const Gleitkommaumgebung *host) {
    unsigned short umgebung[14];  // the 28-byte layout, in 32- and 64-bit mode
    __asm__ volatile("fnstenv %0" : "=m"(umgebung));
    umgebung[0] = host->x87_steuerwort;
    umgebung[2] = static_cast<unsigned short>((umgebung[2] & ~X87_Flaggenbits) |
                                              (host->x87_statuswort & X87_Flaggenbits));
    __asm__ volatile("fldenv %0" : : "m"(umgebung));
}

}  // namespace

void enter_Standardumgebung(Gleitkommaumgebung *host) {
    KAVREX_ZAEHLE(aufrufe);
    host->mxcsr = read_Mxcsr();
    host->x87_steuerwort = read_x87_Steuerwort();
    host->x87_statuswort = read_x87_Statuswort();
    if (host->x87_steuerwort != X87_Standardsteuerwort) {
        KAVREX_ZAEHLE(x87_geladen);
        load_x87_Steuerwort(X87_Standardsteuerwort);
    }
    // The host's SSE flags stay: usually its inexact flag is raised
    // already, and the library's arithmetic then changes nothing in MXCSR.
    if ((host->mxcsr & ~Mxcsr_Flaggen) != Mxcsr_Standard) {
        KAVREX_ZAEHLE(mxcsr_geladen);
        load_Mxcsr(Mxcsr_Standard | (host->mxcsr & Mxcsr_Flaggen));
    }
}

void leave_Standardumgebung(const Gleitkommaumgebung *host) {
    // Loads of control registers wait for the work before them: each is
    // done only where something differs.
    if (read_Mxcsr() != host->mxcsr) {
        KAVREX_ZAEHLE(mxcsr_zurueck);
        load_Mxcsr(host->mxcsr);
    }
    const unsigned short flaggen = read_x87_Statuswort() & X87_Flaggen;
    const unsigned short host_flaggen = host->x87_statuswort & X87_Flaggen;
    if (flaggen != host_flaggen) {
        if (host_flaggen == 0) {
            KAVREX_ZAEHLE(x87_geloescht);
            __asm__ volatile("fnclex");
        } else {
            KAVREX_ZAEHLE(x87_umgebung);
            load_x87_Flaggen(host);
            return;
        }
    }
    if (host->x87_steuerwort != X87_Standardsteuerwort) load_x87_Steuerwort(host->x87_steuerwort);
}

#else

// Elsewhere the C run-time's environment calls; the library ships for x86.
void enter_Standardumgebung(Gleitkommaumgebung *host) {
    KAVREX_ZAEHLE(aufrufe);
    std::fegetenv(&host->umgebung);
    std::fesetenv(FE_DFL_ENV);
}

void leave_Standardumgebung(const Gleitkommaumgebung *host) { std::fesetenv(&host->umgebung); }

#endif
