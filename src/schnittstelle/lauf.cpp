// Exports that start, advance and end a run.
#include <ctime>

#include "gleitkomma.h"
#include "kavrex.h"
#include "strategie/anpassung.h"
#include "strategie/lauf.h"
#include "strategie/zustand.h"

extern "C" {

KAVREX_API int KAVREX_CALL set_Startwerte(const double *Startwert, const double *Untergrenze,
                                          const double *Obergrenze, const double *Reservewerte,
                                          const double *Startstreuung, void *const *Parameterzeiger,
                                          int AnzahlParameter) {
    const Startwerte werte = {Startwert,     Untergrenze,     Obergrenze,     Reservewerte,
                              Startstreuung, Parameterzeiger, AnzahlParameter};
    // The seed set with set_Saatwert serves one start; otherwise it is the
    // calendar time in whole seconds, truncated to 32 bits.
    const std::uint32_t seed = Zustand.Saatwert_vorgegeben != 0
                                   ? Zustand.Saatwert_Vorgabe
                                   : static_cast<std::uint32_t>(std::time(nullptr));
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const int ergebnis = start_Lauf(werte, seed);
    leave_Standardumgebung(&host);
    // A refused start leaves the set seed for the next one.
    if (ergebnis == 1) Zustand.Saatwert_vorgegeben = 0;
    return ergebnis;
}

KAVREX_API int KAVREX_CALL set_BesteNachkommen(const int *indices, int count) {
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const int ergebnis = report_Rangfolge(indices, count);
    leave_Standardumgebung(&host);
    return ergebnis;
}

KAVREX_API void KAVREX_CALL freeDll(void) { end_Lauf(); }

}  // extern "C"
