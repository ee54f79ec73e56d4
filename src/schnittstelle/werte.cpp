// Exports that read or write a single value of the module state, and the
// matrix printer (which formats doubles, so it works in the default
// floating-point environment: the host's rounding mode must not change the
// printed digits).
#include "kavrex.h"
#include "gleitkomma.h"
#include "numerik/matrix.h"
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

KAVREX_API void KAVREX_CALL print_Matrix(Matrix m, int rows, int cols) {
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    write_Matrix(m, rows, cols);
    leave_Standardumgebung(&host);
}

}  // extern "C"
