#include "einsetzung.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "abbildung.h"
#include "numerik/algebra/produkte.h"
#include "zustand.h"

namespace {

// What a saved run may hold, so that a run with such a row still saves
// and loads: deviates up to 1e50, and steps over sigma that keep the path
// of the covariance below its 1e153 (the loader's limits).
const double Groesste_Abweichung = 1e50;
const double Groesster_Schritt = 1e150;

bool check_Box(const Strategiezustand &z, const double *x) {
    for (int i = 0; i < z.AnzahlParameter; ++i) {
        const double lo = std::min(z.Untergrenze[i], z.Obergrenze[i]);
        const double hi = std::max(z.Untergrenze[i], z.Obergrenze[i]);
        if (!(x[i] >= lo && x[i] <= hi)) return false;  // NaN too
    }
    return true;
}

bool check_Tragbar(const Strategiezustand &z, const double *w, const double *std_) {
    for (int i = 0; i < z.AnzahlParameter; ++i) {
        if (!(std::fabs(std_[i]) <= Groesste_Abweichung)) return false;
        if (!(std::fabs(w[i]) / z.Schrittweite <= Groesster_Schritt)) return false;
    }
    return true;
}

}  // namespace

bool insert_Nachkommen(Strategiezustand &z, const double *x, int k) {
    const int n = z.AnzahlParameter;
    if (!check_Box(z, x)) return false;
    Nachkommen &kind = z.Nachkommen_intern[k];
    double *box = z.Box_y + static_cast<std::ptrdiff_t>(k) * n;
    bool gleich = true;
    for (int i = 0; i < n; ++i) gleich = gleich && x[i] == box[i];
    if (gleich) return true;  // the library's own candidate, left as it is

    // The new step and deviates go to the adaptation's working vectors
    // first, so that a refused point changes nothing.
    double *w = z.Summe_w;
    double *std_ = z.Summe_std;
    for (int i = 0; i < n; ++i) {
        w[i] = x[i] == box[i] ? kind.w[0][i]
                              : map_Winkel_Naechster(z.Weise, x[i], z.Untergrenze[i], z.Obergrenze[i], z.Mittel_y[i]) -
                                    z.Mittel_y[i];
    }
    form_Abweichungen_Schritt(z.Eigenvektoren, z.Eigenwurzeln, z.Schrittweite, w, n, std_);
    if (!check_Tragbar(z, w, std_)) return false;
    for (int i = 0; i < n; ++i) {
        kind.w[0][i] = w[i];
        kind.y[0][i] = z.Mittel_y[i] + w[i];  // as a generation forms it: the mean moves by w
        kind.std[0][i] = std_[i];
        box[i] = x[i];
    }
    z.Eingesetzt[k] = 1;
    return true;
}
