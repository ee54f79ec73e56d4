#include "anpassung.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "generation.h"
#include "numerik/algebra/produkte.h"
#include "numerik/plattform/rechenweise.h"
#include "numerik/algebra/zerlegung.h"
#include "numerik/algebra/zufallsvorrat.h"
#include "zustand.h"
#include "numerik/genau/wurzel.h"

namespace {

const double Schrittweite_Obergrenze = 0.1;
const double Schrittweite_Untergrenze = std::numeric_limits<double>::min();

// The selection list entry i as it will stand after the report.
int get_Eintrag(const Strategiezustand &z, const int *indices, int kept, int i) {
    return i < kept ? indices[i] : static_cast<int>(z.BesteNachkommen[i]);
}

bool check_Auswahl(const Strategiezustand &z, const int *indices, int kept) {
    for (int i = 0; i < z.AnzahlEltern; ++i) {
        const int k = get_Eintrag(z, indices, kept, i);
        if (k < 0 || k >= z.AnzahlNachkommen) return false;
    }
    return true;
}

}  // namespace

int report_Rangfolge(Strategiezustand &z, const int *indices, int count) {
    if (z.Lauf_aktiv != 1) return 0;
    // The counter's end: the generation after it has no number, so the run
    // stays at its last one, whole, to be read and saved.
    if (z.GenerationNummer == INT_MAX) return 0;
    if (count > 0 && indices == nullptr) return 0;
    // The list has N slots; a host may well report its whole ranking.
    const int kept = std::clamp(count, 0, z.AnzahlParameter);
    if (!check_Auswahl(z, indices, kept)) return 0;
    for (int i = 0; i < kept; ++i) z.BesteNachkommen[i] = indices[i];
    recombine_Eltern(z);
    adapt_Strategie(z);
    make_Nachkommen(z);
    return 1;
}

void recombine_Eltern(Strategiezustand &z) {
    const int n = z.AnzahlParameter;
    const int mu = z.AnzahlEltern;
    for (int j = 0; j < n; ++j) {
        z.Mittel_y_alt[j] = z.Mittel_y[j];
        z.Summe_w[j] = 0;
        z.Summe_std[j] = 0;
    }
    for (int i = 0; i < mu; ++i) {
        const Nachkommen &kind = z.Nachkommen_intern[static_cast<int>(z.BesteNachkommen[i])];
        const double *w = kind.w[0];
        const double *std_ = kind.std[0];
        for (int j = 0; j < n; ++j) {
            z.Summe_w[j] = z.Summe_w[j] + w[j];
            z.Summe_std[j] = z.Summe_std[j] + std_[j];
        }
    }
    // With one parent the division by mu is exact and leaves every sum as
    // it is, so it is skipped: a division per element costs more than the
    // rest of the recombination.
    for (int j = 0; j < n; ++j) {
        z.Mittel_w[j] = mu == 1 ? z.Summe_w[j] : z.Summe_w[j] / mu;
        z.Mittel_std[j] = mu == 1 ? z.Summe_std[j] : z.Summe_std[j] / mu;
        z.Mittel_y[j] = z.Mittel_y[j] + z.Mittel_w[j];
    }
}

namespace {

// A parent the host gave may lie far outside the distribution the run
// draws from.  Its step moves the mean in full, but the paths take it
// shortened to the deviates' length sqrt(N) + 2N / (N + 2), a little above
// that of a typical drawn offspring (as pycma bounds the Mahalanobis length
// of injected steps): one far point cannot blow up sigma and C.  The factor by which
// the paths take the step; 1 for a drawn parent, which is taken as it is.
double form_Kuerzung(const Strategiezustand &z, int n) {
    bool eingesetzt = false;
    for (int i = 0; i < z.AnzahlEltern; ++i)
        eingesetzt = eingesetzt || z.Eingesetzt[static_cast<int>(z.BesteNachkommen[i])] != 0;
    if (!eingesetzt) return 1.0;
    double quadrate = 0.0;
    for (int j = 0; j < n; ++j) quadrate += z.Mittel_std[j] * z.Mittel_std[j];
    const double laenge = form_Wurzel(quadrate);
    const double grenze = form_Wurzel(static_cast<double>(n)) + 2.0 * n / (n + 2);
    return laenge > grenze ? grenze / laenge : 1.0;
}

// The evolution paths, with B and sigma as they stood before the step.
void update_Pfade(Strategiezustand &z, int n) {
    form_Produkt_Bv(z.Eigenvektoren, z.Mittel_std, n, z.Hilfsvektor_v);
    // The covariance learns from the path as it stood before this step.
    for (int i = 0; i < n; ++i) z.Pfad_c_alt[i] = z.Pfad_c[i];

    const double cc = z.Lernrate_c;
    const double cs = z.Lernrate_sigma;
    const double m = z.Selektionsmasse;
    const double sigma = z.Schrittweite;
    const double f = form_Kuerzung(z, n);
    for (int i = 0; i < n; ++i) {
        const double schritt = z.Mittel_y[i] - z.Mittel_y_alt[i];
        const double v = z.Hilfsvektor_v[i];
        z.Pfad_c[i] = (1 - cc) * z.Pfad_c[i] + (m * form_Wurzel(cc * (2 - cc)) / sigma) * (f < 1 ? schritt * f : schritt);
        z.Pfad_sigma[i] = (1 - cs) * z.Pfad_sigma[i] + form_Wurzel(cs * (2 - cs)) * m * (f < 1 ? v * f : v);
    }
}

// C learns from the path as it stood before this step and is then made
// symmetric again; the result goes to the new C and to the matrix to
// decompose at once.
void update_Kovarianz(Strategiezustand &z, int n) {
    form_Rang_Eins(z.Kovarianz, z.Pfad_c_alt, n, z.Lernrate_cov, z.Hilfsmatrix_P, z.Hilfsmatrix_A);
    std::swap(z.Kovarianz, z.Hilfsmatrix_P);
}

void update_Schrittweite(Strategiezustand &z, int n) {
    double quadrate = 0.0;
    for (int i = 0; i < n; ++i) quadrate += z.Pfad_sigma[i] * z.Pfad_sigma[i];
    const double laenge = form_Wurzel(quadrate);
    const double chi = z.Erwartung_chiN;
    z.Schrittweite = z.Schrittweite * form_exp(z.Weise, ((laenge - chi) / chi) / z.Daempfung);
    if (z.Schrittweite >= Schrittweite_Obergrenze) z.Schrittweite = Schrittweite_Obergrenze;
    // A host can keep shrinking sigma (by ranking the shortest step first,
    // say); below the smallest normal double the path update's division by
    // sigma would overflow and turn the run into NaN.
    if (z.Schrittweite < Schrittweite_Untergrenze) z.Schrittweite = Schrittweite_Untergrenze;
}

// a holds C.  The decomposition takes a covariance of any size at a scale
// 2^-2k of its own, so D is 2^k times the roots it gives.
void decompose_Kovarianz(Strategiezustand &z, int n) {
    Zufallsvorrat vorrat = begin_Vorrat(z);
    const int k = decompose_Matrix(z.Hilfsmatrix_A, n, z.Diagonale_d, z.Nebendiagonale_e, z.Hilfsvektor_g,
                                   z.Hilfsmatrix_Z, &vorrat);
    end_Vorrat(z, vorrat);
    // Rounding can leave a tiny negative eigenvalue of a covariance that is
    // positive semi-definite; its root is 0, not NaN.  (max keeps -0 and NaN
    // as they are, so this is the root of ew, or 0 where ew < 0.)
    for (int i = 0; i < n; ++i) z.Eigenwurzeln[i] = form_Wurzel(std::max(z.Diagonale_d[i], 0.0));
    if (k != 0)
        for (int i = 0; i < n; ++i) z.Eigenwurzeln[i] = std::ldexp(z.Eigenwurzeln[i], k);
    std::swap(z.Eigenvektoren, z.Hilfsmatrix_Z);
}

}  // namespace

void adapt_Strategie(Strategiezustand &z) {
    const int n = z.AnzahlParameter;
    update_Pfade(z, n);
    update_Kovarianz(z, n);
    update_Schrittweite(z, n);
    decompose_Kovarianz(z, n);
}
