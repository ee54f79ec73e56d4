#include "generation.h"

#include <cstddef>
#include <initializer_list>

#include "numerik/normalzufall.h"
#include "numerik/vektorisierung.h"
#include "zustand.h"

namespace {

// M = B * D, held transposed: row l is column l of B scaled by D(l, l).
// Each element is the one product that the full sum over the diagonal D
// amounts to.
void form_Produkt_BD(int n) {
    const Strategiezustand &z = Zustand;
    for (int l = 0; l < n; ++l) {
        const double *b = z.Eigenvektoren + static_cast<std::ptrdiff_t>(l) * n;
        double *m = z.Produkt_BD + static_cast<std::ptrdiff_t>(l) * n;
        const double dl = z.Eigenwurzeln[l];
        for (int j = 0; j < n; ++j) m[j] = b[j] * dl;
    }
}

// w = (M * std) * sigma, y = Mittel_y + w, for two offspring at once (b
// may be null): every w[j] sums its terms from l = 0 upward; the j of both
// offspring are independent and run side by side.
KAVREX_VEKTORKERN
void form_Schritte(int n, const double *mt, double sigma, const double *mittel, Nachkommen *a, Nachkommen *b) {
    double *__restrict wa = a->w[0];
    const double *sa = a->std[0];
    if (b == nullptr) {
        for (int j = 0; j < n; ++j) wa[j] = 0.0;
        for (int l = 0; l < n; ++l) {
            const double *m = mt + static_cast<std::ptrdiff_t>(l) * n;
            const double s = sa[l];
            for (int j = 0; j < n; ++j) wa[j] = wa[j] + m[j] * s;
        }
    } else {
        double *__restrict wb = b->w[0];
        const double *sb = b->std[0];
        for (int j = 0; j < n; ++j) wa[j] = wb[j] = 0.0;
        for (int l = 0; l < n; ++l) {
            const double *m = mt + static_cast<std::ptrdiff_t>(l) * n;
            const double s = sa[l], t = sb[l];
            for (int j = 0; j < n; ++j) {
                wa[j] = wa[j] + m[j] * s;
                wb[j] = wb[j] + m[j] * t;
            }
        }
    }
    for (Nachkommen *kind : {a, b}) {
        if (kind == nullptr) continue;
        double *w = kind->w[0];
        double *y = kind->y[0];
        for (int j = 0; j < n; ++j) {
            w[j] = w[j] * sigma;
            y[j] = mittel[j] + w[j];
        }
    }
}

}  // namespace

void make_Nachkommen() {
    Strategiezustand &z = Zustand;
    z.GenerationNummer = z.GenerationNummer + 1;
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    form_Produkt_BD(n);
    // Deviates offspring by offspring, coordinate by coordinate: that order
    // is what makes a seeded generation reproducible.
    for (int k = 0; k < lambda; ++k) {
        double *std_ = z.Nachkommen_intern[k].std[0];
        for (int j = 0; j < n; ++j) std_[j] = get_Normalzufall();
    }
    for (int k = 0; k < lambda; k += 2) {
        Nachkommen *b = k + 1 < lambda ? &z.Nachkommen_intern[k + 1] : nullptr;
        form_Schritte(n, z.Produkt_BD, z.Schrittweite, z.Mittel_y, &z.Nachkommen_intern[k], b);
    }
}
