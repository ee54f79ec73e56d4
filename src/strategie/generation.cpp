#include "generation.h"

#include <cstddef>
#include <cstring>

#include "abbildung.h"
#include "numerik/kosinus.h"
#include "numerik/vektorisierung.h"
#include "numerik/zufallsvorrat.h"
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

// Two doubles side by side, for the loops below: each lane is an ordinary
// IEEE double operation, so a lane computes exactly what the scalar code
// does for its element.
typedef double Paar __attribute__((vector_size(16)));

inline Paar lade(const double *p) {
    Paar v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void lege(double *p, Paar v) { std::memcpy(p, &v, sizeof v); }

// w[j], w[j+1] and y = Mittel_y + w there.
inline void lege_Schritt(double *w, double *y, const double *mittel, int j, Paar wj) {
    lege(w + j, wj);
    lege(y + j, lade(mittel + j) + wj);
}

// w = (M * std) * sigma, y = Mittel_y + w, for two offspring at once: every
// w[j] sums its terms from l = 0 upward, starting from 0.  The sums of eight
// j of both offspring run side by side in registers, and one row of M
// serves both.  a and b may be the same offspring.
void form_Schritte(int n, const double *mt, double sigma, const double *mittel, Nachkommen *a, Nachkommen *b) {
    const double *sa = a->std[0];
    const double *sb = b->std[0];
    double *wa = a->w[0];
    double *wb = b->w[0];
    double *ya = a->y[0];
    double *yb = b->y[0];
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        Paar a0 = {0.0, 0.0}, a1 = a0, a2 = a0, a3 = a0, b0 = a0, b1 = a0, b2 = a0, b3 = a0;
        for (int l = 0; l < n; ++l) {
            const double *m = mt + static_cast<std::ptrdiff_t>(l) * n + j;
            const Paar m0 = lade(m), m1 = lade(m + 2), m2 = lade(m + 4), m3 = lade(m + 6);
            const double s = sa[l], t = sb[l];
            a0 = a0 + m0 * s;
            a1 = a1 + m1 * s;
            a2 = a2 + m2 * s;
            a3 = a3 + m3 * s;
            b0 = b0 + m0 * t;
            b1 = b1 + m1 * t;
            b2 = b2 + m2 * t;
            b3 = b3 + m3 * t;
        }
        lege_Schritt(wa, ya, mittel, j, a0 * sigma);
        lege_Schritt(wa, ya, mittel, j + 2, a1 * sigma);
        lege_Schritt(wa, ya, mittel, j + 4, a2 * sigma);
        lege_Schritt(wa, ya, mittel, j + 6, a3 * sigma);
        lege_Schritt(wb, yb, mittel, j, b0 * sigma);
        lege_Schritt(wb, yb, mittel, j + 2, b1 * sigma);
        lege_Schritt(wb, yb, mittel, j + 4, b2 * sigma);
        lege_Schritt(wb, yb, mittel, j + 6, b3 * sigma);
    }
    for (; j + 2 <= n; j += 2) {
        Paar a0 = {0.0, 0.0}, b0 = a0;
        for (int l = 0; l < n; ++l) {
            const Paar m0 = lade(mt + static_cast<std::ptrdiff_t>(l) * n + j);
            a0 = a0 + m0 * sa[l];
            b0 = b0 + m0 * sb[l];
        }
        lege_Schritt(wa, ya, mittel, j, a0 * sigma);
        lege_Schritt(wb, yb, mittel, j, b0 * sigma);
    }
    for (; j < n; ++j) {
        double ua = 0.0, ub = 0.0;
        for (int l = 0; l < n; ++l) {
            const double m = mt[static_cast<std::ptrdiff_t>(l) * n + j];
            ua = ua + m * sa[l];
            ub = ub + m * sb[l];
        }
        ua = ua * sigma;
        ub = ub * sigma;
        wa[j] = ua;
        wb[j] = ub;
        ya[j] = mittel[j] + ua;
        yb[j] = mittel[j] + ub;
    }
}

KAVREX_KERNE(form_Schritte,
             (int n, const double *mt, double sigma, const double *mittel, Nachkommen *a, Nachkommen *b),
             (n, mt, sigma, mittel, a, b))

// The deviates of a generation.
std::ptrdiff_t alle_Abweichungen() {
    return static_cast<std::ptrdiff_t>(Zustand.AnzahlNachkommen) * Zustand.AnzahlParameter;
}

// The box values of the generation, computed once: every read of an
// offspring then only copies.  The cosines of all of them in one call.
void form_Box(int n, int lambda) {
    const Strategiezustand &z = Zustand;
    const double halbpi = get_Pi() / 2;
    for (int k = 0; k < lambda; ++k) {
        const double *y = z.Nachkommen_intern[k].y[0];
        double *box = z.Box_y + static_cast<std::ptrdiff_t>(k) * n;
        for (int i = 0; i < n; ++i) box[i] = shift_Winkel(y[i], halbpi);
    }
    form_Kosinus(z.Box_y, z.Box_y, alle_Abweichungen());
    for (int k = 0; k < lambda; ++k) {
        double *box = z.Box_y + static_cast<std::ptrdiff_t>(k) * n;
        for (int i = 0; i < n; ++i) box[i] = map_Box_Kosinus(box[i], z.Untergrenze[i], z.Obergrenze[i]);
    }
}

}  // namespace

Zufallsvorrat begin_Vorrat() {
    const Strategiezustand &z = Zustand;
    return {z.Abweichungen + z.Vorrat_gezogen, alle_Abweichungen() - z.Vorrat_gezogen, z.Zufall};
}

void end_Vorrat(const Zufallsvorrat &vorrat) {
    Zustand.Zufall = vorrat.zustand;
    Zustand.Vorrat_gezogen = alle_Abweichungen() - vorrat.offen;
}

void make_Nachkommen() {
    Strategiezustand &z = Zustand;
    z.GenerationNummer = z.GenerationNummer + 1;
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    form_Produkt_BD(n);
    // Deviates offspring by offspring, coordinate by coordinate: that order
    // is what makes a seeded generation reproducible.
    // The std matrices of the offspring point into the block drawn here.
    Zufallsvorrat vorrat = begin_Vorrat();
    draw_Vorrat(vorrat, vorrat.offen);
    end_Vorrat(vorrat);
    z.Vorrat_gezogen = 0;  // all of them now belong to this generation
    for (int k = 0; k < lambda; k += 2) {
        Nachkommen *b = &z.Nachkommen_intern[k + 1 < lambda ? k + 1 : k];
        KAVREX_WAEHLE_KERN(form_Schritte, (n, z.Produkt_BD, z.Schrittweite, z.Mittel_y, &z.Nachkommen_intern[k], b));
    }
    form_Box(n, lambda);
}
