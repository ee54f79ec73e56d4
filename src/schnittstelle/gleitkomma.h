// Every export that computes brackets its work with these two calls, so
// that the host's rounding mode, flush-to-zero or x87 precision never reach
// the library's arithmetic, and the host gets its environment back.
#ifndef KAVREX_SCHNITTSTELLE_GLEITKOMMA_H
#define KAVREX_SCHNITTSTELLE_GLEITKOMMA_H

#include "numerik/plattform/umgebung.h"

#if !defined(KAVREX_X86_UMGEBUNG)
#  include <cfenv>
#endif

// What the host had at the call.
struct Gleitkommaumgebung {
#if defined(KAVREX_X86_UMGEBUNG)
    unsigned int mxcsr;  // flags included
    unsigned short x87_steuerwort;
    unsigned short x87_statuswort;  // for its flags
#else
    std::fenv_t umgebung;
#endif
};

// Saves the caller's environment into *host and sets the default one:
// round to nearest, no flush-to-zero, exceptions masked, x87 at full precision.
void enter_Standardumgebung(Gleitkommaumgebung *host);
// Restores what enter_Standardumgebung saved, exception flags included.
void leave_Standardumgebung(const Gleitkommaumgebung *host);

#if defined(KAVREX_ZAEHLT)
// A test build counts what the two calls did, to show which path they take.
struct Umgebungszaehler {
    long aufrufe;        // calls of enter_Standardumgebung
    long x87_geladen;    // fldcw at entry
    long mxcsr_geladen;  // ldmxcsr at entry
    long mxcsr_zurueck;  // ldmxcsr at exit
    long x87_geloescht;  // fnclex at exit
    long x87_umgebung;   // fnstenv and fldenv at exit
};
Umgebungszaehler read_Umgebungszaehler();
#endif

#endif
