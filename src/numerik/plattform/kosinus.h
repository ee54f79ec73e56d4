// The C run-time's cos, to the bit, for many angles at once.  The box
// values of the library are built on the platform's cos, so this is what
// every target returns; on Windows it is only found faster.
#ifndef KAVREX_NUMERIK_KOSINUS_H
#define KAVREX_NUMERIK_KOSINUS_H

#include <cstddef>

// c[i] = std::cos(t[i]) for i < anzahl; c may be t.
void form_Kosinus(const double *t, double *c, std::ptrdiff_t anzahl);

#if defined(KAVREX_ZAEHLT)
// A measuring build counts the values, those for which cos itself was
// called (all of them where the platform's cos is the only path), and of
// these the ones outside the range of the faster computation.
struct Kosinuszaehler {
    long long werte;
    long long ausgewichen;
    long long ausserhalb;
};
Kosinuszaehler read_Kosinuszaehler();
#endif

#endif
