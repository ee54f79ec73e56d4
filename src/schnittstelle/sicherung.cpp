// Exports that save a run object's complete state into the host's buffer
// and restore it into an object, in this process or another, on this
// target or another.
#include <climits>
#include <cstdint>

#include "gleitkomma.h"
#include "kavrex.h"
#include "strategie/sicherung.h"
#include "strategie/zustand.h"

extern "C" {

KAVREX_API int KAVREX_CALL save_Lauf(const KavrexLauf *lauf, void *puffer, int groesse) {
    if (lauf == nullptr) return 0;
    const std::uint64_t laenge = measure_Sicherung(lauf->Zustand);
    // A state beyond what an int counts cannot be handed over.
    if (laenge == 0 || laenge > INT_MAX) return 0;
    if (puffer == nullptr) return static_cast<int>(laenge);
    if (groesse < 0 || static_cast<std::uint64_t>(groesse) < laenge) return 0;
    // Only copies bits, so the floating-point environment stays the host's.
    write_Sicherung(lauf->Zustand, static_cast<unsigned char *>(puffer));
    return static_cast<int>(laenge);
}

KAVREX_API int KAVREX_CALL load_Lauf(KavrexLauf *lauf, const void *puffer, int groesse) {
    if (lauf == nullptr || puffer == nullptr || groesse <= 0) return 0;
    // The constants are computed anew from N, as a start computes them.
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const bool gelesen = read_Sicherung(lauf->Zustand, static_cast<const unsigned char *>(puffer),
                                        static_cast<std::size_t>(groesse));
    leave_Standardumgebung(&host);
    return gelesen ? 1 : 0;
}

}  // extern "C"
