#include "generation.h"

#include <cstddef>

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

// w = (M * std) * sigma, y = Mittel_y + w.  Every w[j] sums its terms from
// l = 0 upward; the j are independent and run side by side.
KAVREX_VEKTORKERN
void form_Schritt(int n, const double *mt, const double *std_, double sigma, const double *mittel,
                  double *w, double *y) {
    for (int j = 0; j < n; ++j) w[j] = 0.0;
    for (int l = 0; l < n; ++l) {
        const double *m = mt + static_cast<std::ptrdiff_t>(l) * n;
        const double s = std_[l];
        for (int j = 0; j < n; ++j) w[j] = w[j] + m[j] * s;
    }
    for (int j = 0; j < n; ++j) {
        w[j] = w[j] * sigma;
        y[j] = mittel[j] + w[j];
    }
}

}  // namespace

void make_Nachkommen() {
    Strategiezustand &z = Zustand;
    z.GenerationNummer = z.GenerationNummer + 1;
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    form_Produkt_BD(n);
    for (int k = 0; k < lambda; ++k) {
        Nachkommen &kind = z.Nachkommen_intern[k];
        double *std_ = kind.std[0];
        // Deviates offspring by offspring, coordinate by coordinate: that
        // order is what makes a seeded generation reproducible.
        for (int j = 0; j < n; ++j) std_[j] = get_Normalzufall();
        form_Schritt(n, z.Produkt_BD, std_, z.Schrittweite, z.Mittel_y, kind.w[0], kind.y[0]);
    }
}
