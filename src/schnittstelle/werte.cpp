// Exports that read or write a single value of the module state, and the
// matrix printer (which formats doubles, so it works in the default
// floating-point environment: the host's rounding mode must not change the
// printed digits).
#include "kavrex.h"
#include "gleitkomma.h"
#include "numerik/algebra/matrix.h"
#include "standardlauf.h"
#include "version_text.h"
#include "zeilen.h"

extern "C" {

KAVREX_API const char *KAVREX_CALL get_DllVersion(void) { return read_DllVersion(); }

KAVREX_API int KAVREX_CALL get_GenerationNummer(void) { return Standardlauf.Zustand.GenerationNummer; }

KAVREX_API double KAVREX_CALL get_Schrittweite(void) { return Standardlauf.Zustand.Schrittweite; }

KAVREX_API int KAVREX_CALL get_AnzahlMaximaleNachkommen(void) { return Bediente_Zeilen; }

KAVREX_API int KAVREX_CALL set_AnzahlMaximaleNachkommen(int count) {
    Standardlauf.Zustand.AnzahlMaximaleNachkommen = count;
    return count;
}

KAVREX_API int KAVREX_CALL get_GenerationNummer_r(const KavrexLauf *lauf) {
    return lauf != nullptr ? lauf->Zustand.GenerationNummer : 0;
}

KAVREX_API double KAVREX_CALL get_Schrittweite_r(const KavrexLauf *lauf) {
    return lauf != nullptr ? lauf->Zustand.Schrittweite : 0.0;
}

KAVREX_API int KAVREX_CALL get_AnzahlMaximaleNachkommen_r(const KavrexLauf *lauf) {
    return lauf != nullptr ? Bediente_Zeilen : 0;
}

KAVREX_API int KAVREX_CALL set_AnzahlMaximaleNachkommen_r(KavrexLauf *lauf, int count) {
    if (lauf == nullptr) return 0;
    lauf->Zustand.AnzahlMaximaleNachkommen = count;
    return count;
}

KAVREX_API int KAVREX_CALL set_Rechenweise_r(KavrexLauf *lauf, int weise) {
    // A run keeps the way it started with: its tables and its generations
    // are of that way.
    if (lauf == nullptr || lauf->Zustand.Lauf_aktiv != 0) return 0;
    if (weise != KAVREX_PLATTFORM && weise != KAVREX_PORTABEL) return 0;
    lauf->Zustand.Weise = weise == KAVREX_PORTABEL ? Rechenweise_Portabel : Rechenweise_Plattform;
    return 1;
}

KAVREX_API int KAVREX_CALL get_Rechenweise_r(const KavrexLauf *lauf) {
    return lauf != nullptr && lauf->Zustand.Weise == Rechenweise_Portabel ? KAVREX_PORTABEL : KAVREX_PLATTFORM;
}

KAVREX_API void KAVREX_CALL print_Matrix(Matrix m, int rows, int cols) {
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    write_Matrix(m, rows, cols);
    leave_Standardumgebung(&host);
}

}  // extern "C"
