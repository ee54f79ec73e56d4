// The export that puts a host's own point into the current generation.
#include "gleitkomma.h"
#include "kavrex.h"
#include "strategie/einsetzung.h"
#include "strategie/zustand.h"

namespace {

int insert_Objekt(KavrexLauf *lauf, const double *values, int row) {
    if (lauf == nullptr || values == nullptr) return 0;
    Strategiezustand &z = lauf->Zustand;
    if (z.Lauf_aktiv != 1 || row < 0 || row >= z.AnzahlNachkommen) return 0;
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    const bool gesetzt = insert_Nachkommen(z, values, row);
    leave_Standardumgebung(&host);
    return gesetzt ? 1 : 0;
}

}  // namespace

extern "C" {

KAVREX_API int KAVREX_CALL set_Nachkommen_y_r(KavrexLauf *lauf, const double *values, int row) {
    return insert_Objekt(lauf, values, row);
}

}  // extern "C"
