// Exports that hand the current generation to the host: parameters in box
// space, step and sample vectors as the strategy holds them.  All of them
// only copy what the generation holds, so none touches the floating-point
// environment.
#include <cstddef>
#include <cstring>

#include "kavrex.h"
#include "strategie/zustand.h"
#include "zeilen.h"

namespace {

bool check_Zeile(const void *ausgabe, int row) {
    const Strategiezustand &z = Zustand;
    return ausgabe != nullptr && z.Lauf_aktiv == 1 && row < Bediente_Zeilen && row >= 0 &&
           row < z.AnzahlNachkommen;
}

void copy_Vektor(double *values, Matrix m) {
    const double *werte = m[0];  // the rows lie side by side
    for (int i = 0; i < Zustand.AnzahlParameter; ++i) values[i] = werte[i];
}

// The generation's box values, mapped when it was made.
const double *get_Boxzeile(int k) {
    return Zustand.Box_y + static_cast<std::ptrdiff_t>(k) * Zustand.AnzahlParameter;
}

void fill_Nachkommen_extern(int k) {
    const Strategiezustand &z = Zustand;
    const Nachkommen &innen = z.Nachkommen_intern[k];
    Nachkommen &aussen = z.Nachkommen_extern[k];
    const double *box = get_Boxzeile(k);
    double *y = aussen.y[0];
    for (int i = 0; i < z.AnzahlParameter; ++i) y[i] = box[i];
    aussen.w = innen.w;
    aussen.std = innen.std;
    aussen.Q = innen.Q;
}

}  // namespace

extern "C" {

KAVREX_API int KAVREX_CALL get_Nachkommen(Nachkommen *records) {
    if (records == nullptr || Zustand.Lauf_aktiv != 1) return 0;
    for (int k = 0; k < Zustand.AnzahlNachkommen; ++k) {
        fill_Nachkommen_extern(k);
        // The whole record, fill bytes included.
        std::memcpy(&records[k], &Zustand.Nachkommen_extern[k], sizeof(Nachkommen));
    }
    return 1;
}

KAVREX_API int KAVREX_CALL get_Nachkommen_y(double *values, int row) {
    if (!check_Zeile(values, row)) return 0;
    const double *box = get_Boxzeile(row);
    for (int i = 0; i < Zustand.AnzahlParameter; ++i) values[i] = box[i];
    return 1;
}

KAVREX_API int KAVREX_CALL get_Nachkommen_w(double *values, int row) {
    if (!check_Zeile(values, row)) return 0;
    copy_Vektor(values, Zustand.Nachkommen_intern[row].w);
    return 1;
}

KAVREX_API int KAVREX_CALL get_Nachkommen_std(double *values, int row) {
    if (!check_Zeile(values, row)) return 0;
    copy_Vektor(values, Zustand.Nachkommen_intern[row].std);
    return 1;
}

KAVREX_API int KAVREX_CALL get_Nachkommen_Q(double *value, int row) {
    if (!check_Zeile(value, row)) return 0;
    *value = Zustand.Nachkommen_intern[row].Q;
    return 1;
}

}  // extern "C"
