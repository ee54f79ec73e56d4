/* KavrexStdcall.dll: the exports of Kavrex.dll once more, each a stdcall
 * function (the callee removes its arguments) that calls the cdecl one in
 * Kavrex.dll.  It is meant for 32-bit hosts that can only call stdcall, such
 * as a spreadsheet macro's Declare.  It keeps no state of its own: the
 * default run and every run object live in Kavrex.dll, so a process that
 * calls both DLLs shares them, and an object made through one DLL may be
 * used through the other.
 *
 * The exported names and ordinals come from Kavrex.def (KavrexStdcall.def is
 * made from it when the build is configured); each export name maps to the
 * wrapper call_<name> here, whose arguments are those of the header. */
#include "kavrex.h"

void __stdcall call_freeDll(void) { freeDll(); }

int __stdcall call_get_AnzahlMaximaleNachkommen(void) { return get_AnzahlMaximaleNachkommen(); }

const char *__stdcall call_get_DllVersion(void) { return get_DllVersion(); }

int __stdcall call_get_GenerationNummer(void) { return get_GenerationNummer(); }

int __stdcall call_get_Nachkommen(Nachkommen *records) { return get_Nachkommen(records); }

int __stdcall call_get_Nachkommen_Q(double *value, int row) { return get_Nachkommen_Q(value, row); }

int __stdcall call_get_Nachkommen_std(double *values, int row) { return get_Nachkommen_std(values, row); }

int __stdcall call_get_Nachkommen_w(double *values, int row) { return get_Nachkommen_w(values, row); }

int __stdcall call_get_Nachkommen_y(double *values, int row) { return get_Nachkommen_y(values, row); }

double __stdcall call_get_Schrittweite(void) { return get_Schrittweite(); }

void __stdcall call_print_Matrix(Matrix m, int rows, int cols) { print_Matrix(m, rows, cols); }

int __stdcall call_set_AnzahlMaximaleNachkommen(int count) { return set_AnzahlMaximaleNachkommen(count); }

int __stdcall call_set_BesteNachkommen(const int *indices, int count) {
    return set_BesteNachkommen(indices, count);
}

int __stdcall call_set_Startwerte(const double *Startwert, const double *Untergrenze,
                                  const double *Obergrenze, const double *Reservewerte,
                                  const double *Startstreuung, void *const *Parameterzeiger,
                                  int AnzahlParameter) {
    return set_Startwerte(Startwert, Untergrenze, Obergrenze, Reservewerte, Startstreuung, Parameterzeiger,
                          AnzahlParameter);
}

unsigned int __stdcall call_get_Saatwert(void) { return get_Saatwert(); }

int __stdcall call_set_Saatwert(unsigned int seed) { return set_Saatwert(seed); }

/* Run objects: the object is Kavrex.dll's, handed through untouched. */
void __stdcall call_freeDll_r(KavrexLauf *lauf) { freeDll_r(lauf); }

void __stdcall call_free_Lauf(KavrexLauf *lauf) { free_Lauf(lauf); }

int __stdcall call_get_AnzahlMaximaleNachkommen_r(const KavrexLauf *lauf) {
    return get_AnzahlMaximaleNachkommen_r(lauf);
}

int __stdcall call_get_GenerationNummer_r(const KavrexLauf *lauf) { return get_GenerationNummer_r(lauf); }

int __stdcall call_get_Nachkommen_Q_r(const KavrexLauf *lauf, double *value, int row) {
    return get_Nachkommen_Q_r(lauf, value, row);
}

int __stdcall call_get_Nachkommen_r(KavrexLauf *lauf, Nachkommen *records) {
    return get_Nachkommen_r(lauf, records);
}

int __stdcall call_get_Nachkommen_std_r(const KavrexLauf *lauf, double *values, int row) {
    return get_Nachkommen_std_r(lauf, values, row);
}

int __stdcall call_get_Nachkommen_w_r(const KavrexLauf *lauf, double *values, int row) {
    return get_Nachkommen_w_r(lauf, values, row);
}

int __stdcall call_get_Nachkommen_y_r(const KavrexLauf *lauf, double *values, int row) {
    return get_Nachkommen_y_r(lauf, values, row);
}

unsigned int __stdcall call_get_Saatwert_r(const KavrexLauf *lauf) { return get_Saatwert_r(lauf); }

double __stdcall call_get_Schrittweite_r(const KavrexLauf *lauf) { return get_Schrittweite_r(lauf); }

KavrexLauf *__stdcall call_new_Lauf(void) { return new_Lauf(); }

int __stdcall call_set_AnzahlMaximaleNachkommen_r(KavrexLauf *lauf, int count) {
    return set_AnzahlMaximaleNachkommen_r(lauf, count);
}

int __stdcall call_set_BesteNachkommen_r(KavrexLauf *lauf, const int *indices, int count) {
    return set_BesteNachkommen_r(lauf, indices, count);
}

int __stdcall call_set_Saatwert_r(KavrexLauf *lauf, unsigned int seed) { return set_Saatwert_r(lauf, seed); }

int __stdcall call_set_Startwerte_r(KavrexLauf *lauf, const double *Startwert, const double *Untergrenze,
                                    const double *Obergrenze, const double *Reservewerte,
                                    const double *Startstreuung, void *const *Parameterzeiger,
                                    int AnzahlParameter) {
    return set_Startwerte_r(lauf, Startwert, Untergrenze, Obergrenze, Reservewerte, Startstreuung,
                            Parameterzeiger, AnzahlParameter);
}

int __stdcall call_load_Lauf(KavrexLauf *lauf, const void *puffer, int groesse) {
    return load_Lauf(lauf, puffer, groesse);
}

int __stdcall call_save_Lauf(const KavrexLauf *lauf, void *puffer, int groesse) {
    return save_Lauf(lauf, puffer, groesse);
}

int __stdcall call_get_Rechenweise_r(const KavrexLauf *lauf) { return get_Rechenweise_r(lauf); }

int __stdcall call_set_Rechenweise_r(KavrexLauf *lauf, int weise) { return set_Rechenweise_r(lauf, weise); }

int __stdcall call_set_Nachkommen_y_r(KavrexLauf *lauf, const double *values, int row) {
    return set_Nachkommen_y_r(lauf, values, row);
}
