// Straightforward form, kept as the reference the fast library code is
// compared against bit for bit.  Do not optimise.
#include "referenz/referenz.h"

namespace referenz {

void make_Nachkommen() {
    Strategiezustand &z = Zustand;
    z.GenerationNummer = z.GenerationNummer + 1;
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    const double sigma = z.Schrittweite;
    // M = B * D is the same for every offspring of the generation.
    Matrix m = z.Produkt_BD;
    mult_Matrix_in(z.Eigenvektoren, z.Eigenwurzeln, n, n, m);
    for (int k = 0; k < lambda; ++k) {
        Nachkommen &kind = z.Nachkommen_intern[k];
        // Deviates offspring by offspring, coordinate by coordinate: that
        // order is what makes a seeded generation reproducible.
        for (int j = 0; j < n; ++j) kind.std[j][0] = get_Normalzufall();
        for (int j = 0; j < n; ++j) {
            double summe = 0.0;
            for (int l = 0; l < n; ++l) summe += m[j][l] * kind.std[l][0];
            kind.w[j][0] = summe * sigma;
        }
        for (int j = 0; j < n; ++j) kind.y[j][0] = z.Mittel_y[j][0] + kind.w[j][0];
    }
}

}  // namespace referenz
