// Exports that let a host choose the seed of a run and read it back, so
// that any run, clock-seeded ones included, can be replayed.
#include "kavrex.h"
#include "standardlauf.h"

namespace {

int set_Saat(KavrexLauf *lauf, unsigned int seed) {
    if (lauf == nullptr) return 0;
    // Only the next start that succeeds takes it; the active run, if any,
    // keeps the seed it started from.
    lauf->Zustand.Saatwert_Vorgabe = seed;
    lauf->Zustand.Saatwert_vorgegeben = 1;
    return 1;
}

}  // namespace

extern "C" {

KAVREX_API int KAVREX_CALL set_Saatwert(unsigned int seed) { return set_Saat(&Standardlauf, seed); }

KAVREX_API unsigned int KAVREX_CALL get_Saatwert(void) { return Standardlauf.Zustand.Saatwert; }

KAVREX_API int KAVREX_CALL set_Saatwert_r(KavrexLauf *lauf, unsigned int seed) { return set_Saat(lauf, seed); }

KAVREX_API unsigned int KAVREX_CALL get_Saatwert_r(const KavrexLauf *lauf) {
    return lauf != nullptr ? lauf->Zustand.Saatwert : 0;
}

}  // extern "C"
