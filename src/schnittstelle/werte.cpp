// Exports that read or write a single value of the module state, and the
// matrix printer (which formats doubles, so it works in the default
// floating-point environment: the host's rounding mode must not change the
// printed digits).
#include "kavrex.h"
#include "gleitkomma.h"
#include "numerik/matrix.h"
#include "strategie/zustand.h"
#include "version_text.h"
#include "zeilen.h"

extern "C" {

KAVREX_API const char *KAVREX_CALL get_DllVersion(void) { return read_DllVersion(); }

KAVREX_API int KAVREX_CALL get_GenerationNummer(void) { return Zustand.GenerationNummer; }

KAVREX_API double KAVREX_CALL get_Schrittweite(void) { return Zustand.Schrittweite; }

KAVREX_API int KAVREX_CALL get_AnzahlMaximaleNachkommen(void) { return Bediente_Zeilen; }

KAVREX_API int KAVREX_CALL set_AnzahlMaximaleNachkommen(int count) {
    Zustand.AnzahlMaximaleNachkommen = count;
    return count;
}

KAVREX_API void KAVREX_CALL print_Matrix(Matrix m, int rows, int cols) {
    Gleitkommaumgebung host;
    enter_Standardumgebung(&host);
    write_Matrix(m, rows, cols);
    leave_Standardumgebung(&host);
}

}  // extern "C"
