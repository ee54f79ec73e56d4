// Every export that computes brackets its work with these two calls, so
// that the host's rounding mode, flush-to-zero or x87 precision never reach
// the library's arithmetic, and the host gets its environment back.
#ifndef KAVREX_SCHNITTSTELLE_GLEITKOMMA_H
#define KAVREX_SCHNITTSTELLE_GLEITKOMMA_H

#include <cfenv>

struct Gleitkommaumgebung {
    std::fenv_t umgebung;
    unsigned int mxcsr;  // saved on its own where fegetenv leaves it out
    bool schnell;        // the host was in the default environment already
};

// Saves the caller's environment into *host and sets the default one:
// round to nearest, no flush-to-zero, exceptions masked, x87 at full precision.
void enter_Standardumgebung(Gleitkommaumgebung *host);
// Restores what enter_Standardumgebung saved, exception flags included.
void leave_Standardumgebung(const Gleitkommaumgebung *host);

#endif
