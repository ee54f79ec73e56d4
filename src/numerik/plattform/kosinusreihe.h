// The box mapping's cosines in the library's own functions, several at a
// time in the chosen kernel set's vectors.
#ifndef KAVREX_NUMERIK_PLATTFORM_KOSINUSREIHE_H
#define KAVREX_NUMERIK_PLATTFORM_KOSINUSREIHE_H

#include <cstddef>

// ergebnis[i] = cos_Portabel(t[i]) for i < anzahl, with the same bits in
// each kernel set; ergebnis may be t.
void form_Kosinus_Portabel(const double *t, double *ergebnis, std::ptrdiff_t anzahl);

#endif
