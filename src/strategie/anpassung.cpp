#include "anpassung.h"

#include <cstddef>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "generation.h"
#include "numerik/eigen.h"
#include "numerik/vektorisierung.h"
#include "numerik/zufallsvorrat.h"
#include "zustand.h"

namespace {

const double Schrittweite_Obergrenze = 0.1;
const double Schrittweite_Untergrenze = std::numeric_limits<double>::min();

// The selection list entry i as it will stand after the report.
int eintrag_nach_Bericht(const int *indices, int kept, int i) {
    return i < kept ? indices[i] : static_cast<int>(Zustand.BesteNachkommen[i]);
}

bool waehlt_vorhandene_Nachkommen(const int *indices, int kept) {
    for (int i = 0; i < Zustand.AnzahlEltern; ++i) {
        const int k = eintrag_nach_Bericht(indices, kept, i);
        if (k < 0 || k >= Zustand.AnzahlNachkommen) return false;
    }
    return true;
}

}  // namespace

int report_Rangfolge(const int *indices, int count) {
    Strategiezustand &z = Zustand;
    if (z.Lauf_aktiv != 1) return 0;
    if (count > 0 && indices == nullptr) return 0;
    // The list has N slots; a host may well report its whole ranking.
    const int kept = std::clamp(count, 0, z.AnzahlParameter);
    if (!waehlt_vorhandene_Nachkommen(indices, kept)) return 0;
    for (int i = 0; i < kept; ++i) z.BesteNachkommen[i] = indices[i];
    recombine_Eltern();
    adapt_Strategie();
    make_Nachkommen();
    return 1;
}

void recombine_Eltern() {
    Strategiezustand &z = Zustand;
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

// v = B * Mittel_std: each v[i] sums over j from 0 upward, the i side by
// side along the rows of the transposed B.
// Four i at a time, their sums held in registers.
void form_Hilfsvektor_v(int n) {
    Strategiezustand &z = Zustand;
    Vektor v = z.Hilfsvektor_v;
    const double *bt = z.Eigenvektoren;
    const double *s = z.Mittel_std;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        double v0 = 0.0, v1 = 0.0, v2 = 0.0, v3 = 0.0;
        for (int j = 0; j < n; ++j) {
            const double *b = bt + static_cast<std::ptrdiff_t>(j) * n + i;
            const double sj = s[j];
            v0 = v0 + b[0] * sj;
            v1 = v1 + b[1] * sj;
            v2 = v2 + b[2] * sj;
            v3 = v3 + b[3] * sj;
        }
        v[i] = v0;
        v[i + 1] = v1;
        v[i + 2] = v2;
        v[i + 3] = v3;
    }
    for (; i < n; ++i) {
        double vi = 0.0;
        for (int j = 0; j < n; ++j) vi = vi + bt[static_cast<std::ptrdiff_t>(j) * n + i] * s[j];
        v[i] = vi;
    }
}

// The evolution paths, with B and sigma as they stood before the step.
void update_Pfade(int n) {
    Strategiezustand &z = Zustand;
    form_Hilfsvektor_v(n);
    // The covariance learns from the path as it stood before this step.
    for (int i = 0; i < n; ++i) z.Pfad_c_alt[i] = z.Pfad_c[i];

    const double cc = z.Lernrate_c;
    const double cs = z.Lernrate_sigma;
    const double m = z.Selektionsmasse;
    const double sigma = z.Schrittweite;
    for (int i = 0; i < n; ++i) {
        z.Pfad_c[i] = (1 - cc) * z.Pfad_c[i] + (m * std::sqrt(cc * (2 - cc)) / sigma) * (z.Mittel_y[i] - z.Mittel_y_alt[i]);
        z.Pfad_sigma[i] = (1 - cs) * z.Pfad_sigma[i] + std::sqrt(cs * (2 - cs)) * m * z.Hilfsvektor_v[i];
    }
}

// C learns from the path as it stood before this step and is then made
// symmetric again: ((1 - c_cov) C + c_cov p p^T) and its transpose, averaged.
// Both updated elements of a pair are computed where the pair is needed,
// each exactly as the update gives it, and the result goes to the new C and
// to the matrix to decompose at once.
void update_Kovarianz(int n) {
    Strategiezustand &z = Zustand;
    const double ccov = z.Lernrate_cov;
    const double *c = z.Kovarianz;
    const double *alt = z.Pfad_c_alt;
    double *p = z.Hilfsmatrix_P;
    double *a = z.Hilfsmatrix_A;
    for (int i = 0; i < n; ++i) {
        const std::ptrdiff_t zeile = static_cast<std::ptrdiff_t>(i) * n;
        const double pi = alt[i];
        for (int j = 0; j < n; ++j) {
            const double pj = alt[j];
            const double cij = (1 - ccov) * c[zeile + j] + ccov * (pi * pj);
            const double cji = (1 - ccov) * c[static_cast<std::ptrdiff_t>(j) * n + i] + ccov * (pj * pi);
            const double wert = (cij + cji) / 2;
            p[zeile + j] = wert;
            a[zeile + j] = wert;
        }
    }
    std::swap(z.Kovarianz, z.Hilfsmatrix_P);
}

void update_Schrittweite(int n) {
    Strategiezustand &z = Zustand;
    double quadrate = 0.0;
    for (int i = 0; i < n; ++i) quadrate += z.Pfad_sigma[i] * z.Pfad_sigma[i];
    const double laenge = std::sqrt(quadrate);
    const double chi = z.Erwartung_chiN;
    z.Schrittweite = z.Schrittweite * std::exp(((laenge - chi) / chi) / z.Daempfung);
    if (z.Schrittweite >= Schrittweite_Obergrenze) z.Schrittweite = Schrittweite_Obergrenze;
    // A host can keep shrinking sigma (by ranking the shortest step first,
    // say); below the smallest normal double the path update's division by
    // sigma would overflow and turn the run into NaN.
    if (z.Schrittweite < Schrittweite_Untergrenze) z.Schrittweite = Schrittweite_Untergrenze;
}

// a holds C.  The decomposition takes a covariance of any size at a scale
// 2^-2k of its own, so D is 2^k times the roots it gives.
void zerlege_Kovarianz(int n) {
    Strategiezustand &z = Zustand;
    Zufallsvorrat vorrat = begin_Vorrat();
    const int k = zerlege_Symmetrisch(z.Hilfsmatrix_A, n, z.Diagonale_d, z.Nebendiagonale_e, z.Hilfsvektor_g,
                                      z.Hilfsmatrix_Z, &vorrat);
    end_Vorrat(vorrat);
    // Rounding can leave a tiny negative eigenvalue of a covariance that is
    // positive semi-definite; its root is 0, not NaN.  (max keeps -0 and NaN
    // as they are, so this is the root of ew, or 0 where ew < 0.)
    for (int i = 0; i < n; ++i) z.Eigenwurzeln[i] = std::sqrt(std::max(z.Diagonale_d[i], 0.0));
    if (k != 0)
        for (int i = 0; i < n; ++i) z.Eigenwurzeln[i] = std::ldexp(z.Eigenwurzeln[i], k);
    std::swap(z.Eigenvektoren, z.Hilfsmatrix_Z);
}

}  // namespace

void adapt_Strategie() {
    const int n = Zustand.AnzahlParameter;
    update_Pfade(n);
    update_Kovarianz(n);
    update_Schrittweite(n);
    zerlege_Kovarianz(n);
}
