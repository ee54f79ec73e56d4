// Exports that hand the current generation to the host: parameters in box
// space, step and sample vectors as the strategy holds them.  All of them
// only copy what the generation holds, so none touches the floating-point
// environment.
#include <cstddef>
#include <cstring>

#include "kavrex.h"
#include "standardlauf.h"
#include "zeilen.h"

namespace {

// Guards the single-row readers: it decides before anything is written, so on refusal the host's
// output stays as it was.
bool check_Zeile(const KavrexLauf *lauf, const void *ausgabe, int row) {
    if (lauf == nullptr) return false;
    const Strategiezustand &z = lauf->Zustand;
    // Both upper limits hold together: with 6 offspring row 5 is the last one served, with 20 it
    // is row 9.
    return ausgabe != nullptr && z.Lauf_aktiv == 1 && row < Bediente_Zeilen && row >= 0 &&
           row < z.AnzahlNachkommen;
}

// Writes AnzahlParameter doubles without knowing the size of values, so the host must provide that
// much room.
void copy_Vektor(const Strategiezustand &z, double *values, Matrix m) {
    const double *werte = m[0];  // the rows lie side by side
    for (int i = 0; i < z.AnzahlParameter; ++i) values[i] = werte[i];
}

// The generation's box values, mapped when it was made.
const double *get_Boxzeile(const Strategiezustand &z, int k) {
    // k is widened before the multiplication, so the offset may exceed the range of int; with 5
    // parameters row 3 starts at element 15.
    return z.Box_y + static_cast<std::ptrdiff_t>(k) * z.AnzahlParameter;
}

// Only y is written element by element, from box space; w and std are assigned as matrices, so the
// outer record refers to the inner vectors instead of holding copies.
void fill_Nachkommen_extern(const Strategiezustand &z, int k) {
    const Nachkommen &innen = z.Nachkommen_intern[k];
    Nachkommen &aussen = z.Nachkommen_extern[k];
    const double *box = get_Boxzeile(z, k);
    double *y = aussen.y[0];
    for (int i = 0; i < z.AnzahlParameter; ++i) y[i] = box[i];
    aussen.w = innen.w;
    aussen.std = innen.std;
    aussen.Q = innen.Q;
}

// Fills one record per offspring, without the limit of Bediente_Zeilen: with 20 offspring the host
// needs room for 20 records.
int read_Nachkommen(KavrexLauf *lauf, Nachkommen *records) {
    if (lauf == nullptr || records == nullptr || lauf->Zustand.Lauf_aktiv != 1) return 0;
    const Strategiezustand &z = lauf->Zustand;
    for (int k = 0; k < z.AnzahlNachkommen; ++k) {
        // The outer record must be refreshed before it is copied: the copy takes its matrix
        // pointers, not their elements, so y in the host's record shows storage that the next call
        // overwrites.
        fill_Nachkommen_extern(z, k);
        // The whole record, fill bytes included.
        std::memcpy(&records[k], &z.Nachkommen_extern[k], sizeof(Nachkommen));
    }
    return 1;
}

// Reads straight from Box_y, so it does not depend on an earlier read_Nachkommen having filled the
// outer records.
int read_y(const KavrexLauf *lauf, double *values, int row) {
    if (!check_Zeile(lauf, values, row)) return 0;
    const Strategiezustand &z = lauf->Zustand;
    const double *box = get_Boxzeile(z, row);
    for (int i = 0; i < z.AnzahlParameter; ++i) values[i] = box[i];
    return 1;
}

int read_w(const KavrexLauf *lauf, double *values, int row) {
    if (!check_Zeile(lauf, values, row)) return 0;
    copy_Vektor(lauf->Zustand, values, lauf->Zustand.Nachkommen_intern[row].w);
    return 1;
}

int read_std(const KavrexLauf *lauf, double *values, int row) {
    if (!check_Zeile(lauf, values, row)) return 0;
    copy_Vektor(lauf->Zustand, values, lauf->Zustand.Nachkommen_intern[row].std);
    return 1;
}

int read_Q(const KavrexLauf *lauf, double *value, int row) {
    if (!check_Zeile(lauf, value, row)) return 0;
    *value = lauf->Zustand.Nachkommen_intern[row].Q;
    return 1;
}

}  // namespace

extern "C" {

KAVREX_API int KAVREX_CALL get_Nachkommen(Nachkommen *records) { return read_Nachkommen(&Standardlauf, records); }
KAVREX_API int KAVREX_CALL get_Nachkommen_y(double *values, int row) { return read_y(&Standardlauf, values, row); }
KAVREX_API int KAVREX_CALL get_Nachkommen_w(double *values, int row) { return read_w(&Standardlauf, values, row); }
KAVREX_API int KAVREX_CALL get_Nachkommen_std(double *values, int row) {
    return read_std(&Standardlauf, values, row);
}
KAVREX_API int KAVREX_CALL get_Nachkommen_Q(double *value, int row) { return read_Q(&Standardlauf, value, row); }

// A null lauf is passed on as it is, since the read functions refuse it with 0.
KAVREX_API int KAVREX_CALL get_Nachkommen_r(KavrexLauf *lauf, Nachkommen *records) {
    return read_Nachkommen(lauf, records);
}
KAVREX_API int KAVREX_CALL get_Nachkommen_y_r(const KavrexLauf *lauf, double *values, int row) {
    return read_y(lauf, values, row);
}
KAVREX_API int KAVREX_CALL get_Nachkommen_w_r(const KavrexLauf *lauf, double *values, int row) {
    return read_w(lauf, values, row);
}
KAVREX_API int KAVREX_CALL get_Nachkommen_std_r(const KavrexLauf *lauf, double *values, int row) {
    return read_std(lauf, values, row);
}
KAVREX_API int KAVREX_CALL get_Nachkommen_Q_r(const KavrexLauf *lauf, double *value, int row) {
    return read_Q(lauf, value, row);
}

}  // extern "C"
