// Straightforward form, kept as the reference the fast library code is
// compared against bit for bit.  Do not optimise.
#include "referenz/referenz.h"
#include "numerik/genau/wurzel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace referenz {

namespace {

const double Schrittweite_Obergrenze = 0.1;
const double Schrittweite_Untergrenze = std::numeric_limits<double>::min();

// The selection list entry i as it will stand after the report.
int eintrag_nach_Bericht(const int *indices, int kept, int i) {
    return i < kept ? indices[i] : static_cast<int>(Zustand.BesteNachkommen[i][0]);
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
    for (int i = 0; i < kept; ++i) z.BesteNachkommen[i][0] = indices[i];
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
        z.Mittel_y_alt[j][0] = z.Mittel_y[j][0];
        z.Summe_w[j] = 0;
        z.Summe_std[j] = 0;
    }
    for (int i = 0; i < mu; ++i) {
        const Nachkommen &kind = z.Nachkommen_intern[static_cast<int>(z.BesteNachkommen[i][0])];
        for (int j = 0; j < n; ++j) {
            z.Summe_w[j] = z.Summe_w[j] + kind.w[j][0];
            z.Summe_std[j] = z.Summe_std[j] + kind.std[j][0];
        }
    }
    for (int j = 0; j < n; ++j) {
        z.Mittel_w[j][0] = z.Summe_w[j] / mu;
        z.Mittel_std[j][0] = z.Summe_std[j] / mu;
        z.Mittel_y[j][0] = z.Mittel_y[j][0] + z.Mittel_w[j][0];
    }
}

namespace {

// Paths and covariance, with B and sigma as they stood before the step.
void update_Pfade(int n) {
    Strategiezustand &z = Zustand;
    Matrix b = z.Eigenvektoren;
    Matrix c = z.Kovarianz;
    Matrix p = z.Hilfsmatrix_P;
    Vektor v = z.Hilfsvektor_v;
    for (int i = 0; i < n; ++i) {
        double summe = 0.0;
        for (int j = 0; j < n; ++j) summe += b[i][j] * z.Mittel_std[j][0];
        v[i] = summe;
    }
    // The covariance learns from the path as it stood before this step.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) p[i][j] = z.Pfad_c[i][0] * z.Pfad_c[j][0];

    const double cc = z.Lernrate_c;
    const double cs = z.Lernrate_sigma;
    const double ccov = z.Lernrate_cov;
    const double m = z.Selektionsmasse;
    const double sigma = z.Schrittweite;
    for (int i = 0; i < n; ++i) {
        z.Pfad_c[i][0] = (1 - cc) * z.Pfad_c[i][0] +
                         (m * form_Wurzel(cc * (2 - cc)) / sigma) * (z.Mittel_y[i][0] - z.Mittel_y_alt[i][0]);
        for (int j = 0; j < n; ++j) c[i][j] = (1 - ccov) * c[i][j] + ccov * p[i][j];
        z.Pfad_sigma[i][0] = (1 - cs) * z.Pfad_sigma[i][0] + form_Wurzel(cs * (2 - cs)) * m * v[i];
    }
}

void symmetrisiere_Kovarianz(int n) {
    Strategiezustand &z = Zustand;
    Matrix c = z.Kovarianz;
    Matrix p = z.Hilfsmatrix_P;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) p[i][j] = (c[i][j] + c[j][i]) / 2;
    std::swap(z.Kovarianz, z.Hilfsmatrix_P);
}

void update_Schrittweite(int n) {
    Strategiezustand &z = Zustand;
    double quadrate = 0.0;
    for (int i = 0; i < n; ++i) quadrate += z.Pfad_sigma[i][0] * z.Pfad_sigma[i][0];
    const double laenge = form_Wurzel(quadrate);
    const double chi = z.Erwartung_chiN;
    z.Schrittweite = z.Schrittweite * std::exp(((laenge - chi) / chi) / z.Daempfung);
    if (z.Schrittweite >= Schrittweite_Obergrenze) z.Schrittweite = Schrittweite_Obergrenze;
    // A run whose mean no longer moves keeps shrinking sigma; below the
    // smallest normal double the path update's division by sigma would
    // overflow and turn the run into NaN.
    if (z.Schrittweite < Schrittweite_Untergrenze) z.Schrittweite = Schrittweite_Untergrenze;
}

void zerlege_Kovarianz(int n) {
    Strategiezustand &z = Zustand;
    Matrix a = z.Hilfsmatrix_A;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i][j] = z.Kovarianz[i][j];
    const int k = zerlege_Symmetrisch(a, n, z.Diagonale_d, z.Nebendiagonale_e);
    Matrix dw = z.Eigenwurzeln;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) dw[i][j] = 0;
        // Rounding can leave a tiny negative eigenvalue of a covariance
        // that is positive semi-definite; its root is 0, not NaN.
        const double ew = z.Diagonale_d[i];
        dw[i][i] = ew < 0 ? 0.0 : std::ldexp(form_Wurzel(ew), k);
    }
    std::swap(z.Eigenvektoren, z.Hilfsmatrix_A);
}

}  // namespace

void adapt_Strategie() {
    const int n = Zustand.AnzahlParameter;
    update_Pfade(n);
    symmetrisiere_Kovarianz(n);
    update_Schrittweite(n);
    zerlege_Kovarianz(n);
}

}  // namespace referenz
