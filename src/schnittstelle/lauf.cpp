// Exports that start, advance and end a run.
#include <ctime>

#include "gleitkomma.h"
#include "kavrex.h"
#include "strategie/anpassung.h"
#include "strategie/lauf.h"

extern "C" {

KAVREX_API int KAVREX_CALL set_Startwerte(const double *Startwert, const double *Untergrenze,
                                          const double *Obergrenze, const double *Reservewerte,
                                          const double *Startstreuung,
                                          void *const *Parameterzeiger, int AnzahlParameter) {
    const Startwerte werte = {Startwert, Untergrenze, Obergrenze, Reservewerte,
                              Startstreuung, Parameterzeiger, AnzahlParameter};
    // The seed is the calendar time in whole seconds, truncated to 32 bits.
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const int ergebnis = start_Lauf(werte, seed);
    leave_Standardumgebung(&host);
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
