// Exports that let a host choose the seed of a run and read it back, so
// that any run, clock-seeded ones included, can be replayed.
#include "kavrex.h"
#include "strategie/zustand.h"

extern "C" {

KAVREX_API int KAVREX_CALL set_Saatwert(unsigned int seed) {
    // Only the next start that succeeds takes it; the active run, if any,
    // keeps the seed it started from.
    Zustand.Saatwert_Vorgabe = seed;
    Zustand.Saatwert_vorgegeben = 1;
    return 1;
}

KAVREX_API unsigned int KAVREX_CALL get_Saatwert(void) { return Zustand.Saatwert; }

}  // extern "C"
