// Straightforward form, kept as the reference the fast library code is
// compared against bit for bit.  Do not optimise.
#include "referenz/referenz.h"
#include "numerik/genau/wurzel.h"

#include <algorithm>
#include <cmath>

namespace referenz {

namespace {

const int Standard_Nachkommen = 10;

// The run's storage, by shape, so that allocation and release walk the
// same lists.
Matrix *const Spaltenvektoren[] = {
    &Zustand.Mittel_y_alt, &Zustand.Mittel_std, &Zustand.Mittel_w,        &Zustand.Mittel_y,
    &Zustand.Pfad_c,       &Zustand.Pfad_sigma, &Zustand.BesteNachkommen,
};
// These lists hold the addresses of the fields, not the matrices themselves. The adaptation step
// swaps Kovarianz with Hilfsmatrix_P and Eigenvektoren with Hilfsmatrix_A, and release still finds
// each block once, whichever field holds it by then.
Matrix *const Quadratmatrizen[] = {
    &Zustand.Eigenvektoren, &Zustand.Eigenwurzeln,  &Zustand.Kovarianz,
    &Zustand.Produkt_BD,    &Zustand.Hilfsmatrix_P, &Zustand.Hilfsmatrix_A,
};
Vektor *const Vektoren[] = {
    &Zustand.Startwert,     &Zustand.Untergrenze,   &Zustand.Obergrenze,  &Zustand.Reservewerte,
    &Zustand.Startstreuung, &Zustand.Hilfsvektor_v, &Zustand.Diagonale_d, &Zustand.Nebendiagonale_e,
    &Zustand.Summe_w,       &Zustand.Summe_std,
};

bool alle_endlich(const double *werte, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(werte[i])) return false;
    return true;
}

// A run whose start point, bounds or spreads are not finite would be not a
// number from its first generation on.
bool pruefe_Startwerte(const Startwerte &w) {
    // The count and the null checks come first because the finiteness test reads n values from
    // each array. Reservewerte and Parameterzeiger are not tested: they may be null, and
    // copy_Startwerte fills in for them.
    if (w.AnzahlParameter <= 0) return false;
    if (w.Startwert == nullptr || w.Untergrenze == nullptr || w.Obergrenze == nullptr ||
        w.Startstreuung == nullptr)
        return false;
    const int n = w.AnzahlParameter;
    return alle_endlich(w.Startwert, n) && alle_endlich(w.Untergrenze, n) && alle_endlich(w.Obergrenze, n) &&
           alle_endlich(w.Startstreuung, n);
}

// Takes its dimensions from the state, so AnzahlParameter and AnzahlNachkommen must still be those
// the storage was allocated with. It also works on a half-built run: pointers not reached are null
// and are skipped. Every pointer is null afterwards, so a later start that fails early finds no
// stale ones to release.
void free_Laufspeicher() {
    Strategiezustand &z = Zustand;
    const int n = z.AnzahlParameter;
    for (Nachkommen *feld : {z.Nachkommen_intern, z.Nachkommen_extern}) {
        if (feld == nullptr) continue;
        for (int k = 0; k < z.AnzahlNachkommen; ++k) {
            free_Matrix(feld[k].y, n);
            // The public records' w and std are the internal ones.
            if (feld == z.Nachkommen_intern) {
                free_Matrix(feld[k].w, n);
                free_Matrix(feld[k].std, n);
            }
        }
        free_Speicher(feld);
    }
    z.Nachkommen_intern = nullptr;
    z.Nachkommen_extern = nullptr;
    for (Matrix *m : Spaltenvektoren) {
        free_Matrix(*m, n);
        *m = nullptr;
    }
    for (Matrix *m : Quadratmatrizen) {
        free_Matrix(*m, n);
        *m = nullptr;
    }
    for (Vektor *v : Vektoren) {
        free_Vektor(*v);
        *v = nullptr;
    }
    free_Speicher(z.Parameterzeiger);
    z.Parameterzeiger = nullptr;
}

bool alloc_Nachkommen(int n, int lambda) {
    Strategiezustand &z = Zustand;
    z.Nachkommen_intern = static_cast<Nachkommen *>(alloc_Speicher(lambda, sizeof(Nachkommen)));
    z.Nachkommen_extern = static_cast<Nachkommen *>(alloc_Speicher(lambda, sizeof(Nachkommen)));
    if (z.Nachkommen_intern == nullptr || z.Nachkommen_extern == nullptr) return false;
    for (int k = 0; k < lambda; ++k) {
        Nachkommen &innen = z.Nachkommen_intern[k];
        Nachkommen &aussen = z.Nachkommen_extern[k];
        innen.y = alloc_Matrix(n, 1);
        innen.w = alloc_Matrix(n, 1);
        innen.std = alloc_Matrix(n, 1);
        aussen.y = alloc_Matrix(n, 1);
        if (innen.y == nullptr || innen.w == nullptr || innen.std == nullptr || aussen.y == nullptr)
            return false;
        // Both records share one w and one std, so what make_Nachkommen writes to the internal
        // record shows in the public one without a copy. Only y is separate, since it is in angle
        // space inside and in box space outside.
        aussen.w = innen.w;
        aussen.std = innen.std;
    }
    return true;
}

// Everything a run needs, zero-filled.  On failure some of it may be
// allocated; free_Laufspeicher releases that.
bool alloc_Laufspeicher(int n, int lambda) {
    Strategiezustand &z = Zustand;
    // Set before the first allocation, because free_Laufspeicher reads both counts when it clears
    // up after a failure.
    z.AnzahlParameter = n;
    z.AnzahlNachkommen = lambda;
    for (Vektor *v : Vektoren)
        if ((*v = alloc_Vektor(n)) == nullptr) return false;
    z.Parameterzeiger = static_cast<void **>(alloc_Speicher(n, sizeof(void *)));
    if (z.Parameterzeiger == nullptr) return false;
    if (!alloc_Nachkommen(n, lambda)) return false;
    for (Matrix *m : Spaltenvektoren)
        if ((*m = alloc_Matrix(n, 1)) == nullptr) return false;
    for (Matrix *m : Quadratmatrizen)
        if ((*m = alloc_Matrix(n, n)) == nullptr) return false;
    return true;
}

void copy_Startwerte(const Startwerte &w) {
    Strategiezustand &z = Zustand;
    for (int i = 0; i < w.AnzahlParameter; ++i) {
        z.Startwert[i] = w.Startwert[i];
        z.Untergrenze[i] = w.Untergrenze[i];
        z.Obergrenze[i] = w.Obergrenze[i];
        z.Reservewerte[i] = w.Reservewerte != nullptr ? w.Reservewerte[i] : 0.0;
        z.Startstreuung[i] = w.Startstreuung[i];
        z.Parameterzeiger[i] = w.Parameterzeiger != nullptr ? w.Parameterzeiger[i] : nullptr;
    }
}

// C = B * D * (B * D)^T, formed as the product chain the library has always
// used: T = B * D, T transposed, U = D * T, C = B * U.
void init_Kovarianz(int n) {
    Strategiezustand &z = Zustand;
    Matrix t = z.Hilfsmatrix_P;
    Matrix u = z.Hilfsmatrix_A;
    // With B the identity and D the start spreads, this gives the squared spreads on the diagonal:
    // a spread of 0.5 becomes 0.25. Both working matrices are free here, and each product goes to
    // a matrix that is not one of its factors, as mult_Matrix_in requires.
    mult_Matrix_in(z.Eigenvektoren, z.Eigenwurzeln, n, n, t);
    transpose_Matrix(t, n, n);
    mult_Matrix_in(z.Eigenwurzeln, t, n, n, u);
    mult_Matrix_in(z.Eigenvektoren, u, n, n, z.Kovarianz);
}

// Needs the storage allocated and the start values copied, as it reads Startstreuung and Startwert
// from the state.
void init_Strategie(std::uint32_t seed) {
    Strategiezustand &z = Zustand;
    const int n = z.AnzahlParameter;
    seed_Zufall(seed);
    z.Lauf_aktiv = 1;
    z.GenerationNummer = 0;
    z.AnzahlEltern = 1;
    z.Schrittweite = 0.01;  // below the cap of 0.1 the adaptation enforces

    // As a double, n keeps the rates below out of integer division, where 1 / (n * n) would be 0
    // from n = 2 on. For n = 4 both path rates are 0.5, Lernrate_cov is 0.0625 and Daempfung is 1
    // + 0 + 0.5 = 1.5, the max term being 0 because the root of 0 less 1 is negative.
    const double nd = n;
    z.Lernrate_c = 1 / form_Wurzel(nd);
    z.Lernrate_sigma = 1 / form_Wurzel(nd);
    z.Selektionsmasse = 1;
    z.Lernrate_cov = 1 / (nd * nd);
    z.Daempfung = 1 + 2 * std::max(0.0, form_Wurzel(0 / (nd + 1)) - 1) + z.Lernrate_sigma;

    for (int i = 0; i < n; ++i) {
        z.Pfad_c[i][0] = 0.0;
        z.Pfad_sigma[i][0] = 0.0;
        for (int j = 0; j < n; ++j) {
            z.Eigenvektoren[i][j] = i == j ? 1.0 : 0.0;
            z.Eigenwurzeln[i][j] = i == j ? z.Startstreuung[i] : 0.0;
        }
    }
    init_Kovarianz(n);
    // Series approximation of that expected length; n = 4 gives (0.00298 + 0.9375) * 2, about
    // 1.881.
    z.Erwartung_chiN = (1 / (21 * std::pow(nd, 2)) + (1 - 1 / (4 * nd))) * std::pow(nd, 0.5);
    // A report with count 0 keeps these entries. With one parent only entry 0 is read, so such a
    // first report selects index 1, the second offspring.
    for (int i = 0; i < n; ++i) z.BesteNachkommen[i][0] = i + 1;
    const double q = std::exp(20.0);
    for (int k = 0; k < z.AnzahlNachkommen; ++k) z.Nachkommen_intern[k].Q = q;
    for (int i = 0; i < n; ++i) z.Mittel_y[i][0] = z.Startwert[i];
}

// Replaces the box-space mean left by init_Strategie with angles, so it has to run after it and
// before the first offspring are made. In a box from 0 to 10, a start value of 5 becomes angle 0
// and 10 becomes pi/2.
void init_Mittel() {
    Strategiezustand &z = Zustand;
    for (int i = 0; i < z.AnzahlParameter; ++i)
        z.Mittel_y[i][0] = map_Winkel(z.Startwert[i], z.Untergrenze[i], z.Obergrenze[i]);
}

}  // namespace

int start_Lauf(const Startwerte &werte, std::uint32_t seed) {
    Strategiezustand &z = Zustand;
    // A second start is refused while a run is active; allocating again would overwrite the
    // pointers to its storage.
    if (z.Lauf_aktiv != 0) return 0;
    if (z.AnzahlMaximaleNachkommen < 0 || !pruefe_Startwerte(werte)) return 0;
    const int lambda = z.AnzahlMaximaleNachkommen != 0 ? z.AnzahlMaximaleNachkommen : Standard_Nachkommen;
    // A failed start leaves the state as the last run left it.
    const int n_vorher = z.AnzahlParameter;
    const int lambda_vorher = z.AnzahlNachkommen;
    if (!alloc_Laufspeicher(werte.AnzahlParameter, lambda)) {
        free_Laufspeicher();
        z.AnzahlParameter = n_vorher;
        z.AnzahlNachkommen = lambda_vorher;
        return 0;
    }
    // Nothing from here on can fail. The order matters: the strategy reads the copied values, the
    // mean needs the bounds, and make_Nachkommen draws from the generator just seeded, using B, D,
    // sigma and the mean.
    copy_Startwerte(werte);
    init_Strategie(seed);
    init_Mittel();
    make_Nachkommen();
    return 1;
}

void end_Lauf() {
    // The counts stay as they were, and a call without an active run releases nothing.
    if (Zustand.Lauf_aktiv != 0) free_Laufspeicher();
    Zustand.Lauf_aktiv = 0;
}

}  // namespace referenz
