// Exports that start, advance and end a run, for the default run and for
// a host's run objects.
#include <atomic>
#include <cstdint>
#include <ctime>

#include "gleitkomma.h"
#include "kavrex.h"
#include "standardlauf.h"
#include "strategie/anpassung.h"
#include "strategie/lauf.h"

namespace {

// Seeds 2^32 / golden ratio apart: objects started unseeded in the same
// second still draw different generations.
const std::uint32_t Saatabstand = 0x9E3779B9u;
std::atomic<std::uint32_t> Uhrstarts{0};

// The calendar time in whole seconds, truncated to 32 bits.
std::uint32_t read_Uhr() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// An object's clock seed: the k-th unseeded start of an object in the
// process takes the clock plus k times the distance.  The default run reads
// the clock alone, as it always has.
std::uint32_t form_Uhrsaat() {
    const std::uint32_t k = Uhrstarts.fetch_add(1, std::memory_order_relaxed) + 1;
    return read_Uhr() + k * Saatabstand;
}

int start_Objekt(KavrexLauf *lauf, const Startwerte &werte, bool standard) {
    if (lauf == nullptr) return 0;
    Strategiezustand &z = lauf->Zustand;
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const int ergebnis = prepare_Lauf(z, werte);
    // The seed is chosen once the start cannot be refused: a refused start
    // takes no clock seed, so the objects' clock seeds follow the starts
    // that succeed.  The seed set with set_Saatwert serves one start, and a
    // refused start leaves it for the next.
    if (ergebnis == 1) {
        const std::uint32_t seed = z.Saatwert_vorgegeben != 0 ? z.Saatwert_Vorgabe
                                   : standard                 ? read_Uhr()
                                                              : form_Uhrsaat();
        begin_Lauf(z, seed);
        z.Saatwert_vorgegeben = 0;
    }
    leave_Standardumgebung(&host);
    return ergebnis;
}

int report_Objekt(KavrexLauf *lauf, const int *indices, int count) {
    if (lauf == nullptr) return 0;
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const int ergebnis = report_Rangfolge(lauf->Zustand, indices, count);
    leave_Standardumgebung(&host);
    return ergebnis;
}

}  // namespace

extern "C" {

KAVREX_API int KAVREX_CALL set_Startwerte(const double *Startwert, const double *Untergrenze,
                                          const double *Obergrenze, const double *Reservewerte,
                                          const double *Startstreuung, void *const *Parameterzeiger,
                                          int AnzahlParameter) {
    const Startwerte werte = {Startwert,     Untergrenze,     Obergrenze,     Reservewerte,
                              Startstreuung, Parameterzeiger, AnzahlParameter};
    return start_Objekt(&Standardlauf, werte, true);
}

KAVREX_API int KAVREX_CALL set_Startwerte_r(KavrexLauf *lauf, const double *Startwert,
                                            const double *Untergrenze, const double *Obergrenze,
                                            const double *Reservewerte, const double *Startstreuung,
                                            void *const *Parameterzeiger, int AnzahlParameter) {
    const Startwerte werte = {Startwert,     Untergrenze,     Obergrenze,     Reservewerte,
                              Startstreuung, Parameterzeiger, AnzahlParameter};
    return start_Objekt(lauf, werte, false);
}

KAVREX_API int KAVREX_CALL set_BesteNachkommen(const int *indices, int count) {
    return report_Objekt(&Standardlauf, indices, count);
}

KAVREX_API int KAVREX_CALL set_BesteNachkommen_r(KavrexLauf *lauf, const int *indices, int count) {
    return report_Objekt(lauf, indices, count);
}

KAVREX_API void KAVREX_CALL freeDll(void) { end_Lauf(Standardlauf.Zustand); }

KAVREX_API void KAVREX_CALL freeDll_r(KavrexLauf *lauf) {
    if (lauf != nullptr) end_Lauf(lauf->Zustand);
}

KAVREX_API KavrexLauf *KAVREX_CALL new_Lauf(void) { return alloc_Lauf(); }

KAVREX_API void KAVREX_CALL free_Lauf(KavrexLauf *lauf) { release_Lauf(lauf); }

}  // extern "C"
