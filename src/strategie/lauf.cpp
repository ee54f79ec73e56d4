#include "lauf.h"

#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "abbildung.h"
#include "generation.h"
#include "numerik/zufall/normalzufall.h"
#include "numerik/daten/speicher.h"
#include "zustand.h"
#include "numerik/genau/wurzel.h"

namespace {

const int Standard_Nachkommen = 10;
const double Groesste_Streuung = 1e150;

// The run's storage, by shape, so that allocation and release walk the
// same lists.
using S = Strategiezustand;
Vektor S::*const Vektoren[] = {
    &S::Startwert,        &S::Untergrenze,   &S::Obergrenze,   &S::Reservewerte,
    &S::Startstreuung,    &S::Mittel_y,      &S::Mittel_y_alt, &S::Mittel_w,
    &S::Mittel_std,       &S::Pfad_c,        &S::Pfad_sigma,   &S::BesteNachkommen,
    &S::Eigenwurzeln,     &S::Hilfsvektor_v, &S::Pfad_c_alt,   &S::Diagonale_d,
    &S::Nebendiagonale_e, &S::Summe_w,       &S::Summe_std,
};
// The decomposition works with two rows.
Vektor S::*const Doppelvektoren[] = {&S::Hilfsvektor_g};
double *S::*const Quadratmatrizen[] = {
    &S::Kovarianz,     &S::Eigenvektoren, &S::Produkt_BD,
    &S::Hilfsmatrix_P, &S::Hilfsmatrix_A, &S::Hilfsmatrix_Z,
};

bool check_Endlich(const double *werte, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(werte[i])) return false;
    return true;
}

}  // namespace

// A run whose start point, bounds or spreads are not finite would be not a
// number from its first generation on.
bool check_Startwerte(const Startwerte &w) {
    if (w.AnzahlParameter <= 0) return false;
    if (w.Startwert == nullptr || w.Untergrenze == nullptr || w.Obergrenze == nullptr ||
        w.Startstreuung == nullptr)
        return false;
    const int n = w.AnzahlParameter;
    if (!check_Endlich(w.Startwert, n) || !check_Endlich(w.Untergrenze, n) ||
        !check_Endlich(w.Obergrenze, n) || !check_Endlich(w.Startstreuung, n))
        return false;
    for (int i = 0; i < n; ++i) {
        // The box map works with the sum and the width of the bounds and
        // with twice the start value: where one of them overflows, the run
        // would be infinite or not a number from its first generation on.
        // The covariance starts as the squared spreads, and its updates add
        // such values to each other: a spread beyond 1e150 leaves them no
        // room below the largest double.
        const double lo = w.Untergrenze[i], hi = w.Obergrenze[i];
        if (!std::isfinite(lo + hi) || !std::isfinite(hi - lo) || !std::isfinite(2 * w.Startwert[i]) ||
            std::fabs(w.Startstreuung[i]) > Groesste_Streuung)
            return false;
    }
    return true;
}

void free_Laufspeicher(Strategiezustand &z) {
    for (Nachkommen *feld : {z.Nachkommen_intern, z.Nachkommen_extern}) {
        if (feld == nullptr) continue;
        for (int k = 0; k < z.AnzahlNachkommen; ++k) {
            free_Spalte(feld[k].y);
            // The public records' w and std are the internal ones.
            if (feld == z.Nachkommen_intern) {
                free_Spalte(feld[k].w);
                free_Zeilenzeiger(feld[k].std);
            }
        }
        free_Speicher(feld);
    }
    z.Nachkommen_intern = nullptr;
    z.Nachkommen_extern = nullptr;
    for (double *S::*m : Quadratmatrizen) {
        free_Quadrat(z.*m);
        z.*m = nullptr;
    }
    for (Vektor S::*v : Vektoren) {
        free_Vektor(z.*v);
        z.*v = nullptr;
    }
    for (Vektor S::*v : Doppelvektoren) {
        free_Vektor(z.*v);
        z.*v = nullptr;
    }
    free_Speicher(z.Parameterzeiger);
    z.Parameterzeiger = nullptr;
    for (double **block : {&z.Box_y, &z.Abweichungen}) {
        free_Speicher(*block);
        *block = nullptr;
    }
    free_Speicher(z.Eingesetzt);
    z.Eingesetzt = nullptr;
    z.Vorrat_gezogen = 0;
}

namespace {

bool alloc_Nachkommen(Strategiezustand &z, int n, int lambda) {
    // The offspring's box values and deviates, one block each.
    const std::size_t zeilen = static_cast<std::size_t>(lambda);
    if (static_cast<std::size_t>(n) > SIZE_MAX / zeilen) return false;
    for (double **block : {&z.Box_y, &z.Abweichungen}) {
        *block = static_cast<double *>(alloc_Speicher(zeilen * static_cast<std::size_t>(n), sizeof(double)));
        if (*block == nullptr) return false;
    }
    z.Vorrat_gezogen = 0;
    z.Eingesetzt = static_cast<unsigned char *>(alloc_Speicher(zeilen, 1));
    if (z.Eingesetzt == nullptr) return false;
    z.Nachkommen_intern =
        static_cast<Nachkommen *>(alloc_Speicher(static_cast<std::size_t>(lambda), sizeof(Nachkommen)));
    z.Nachkommen_extern =
        static_cast<Nachkommen *>(alloc_Speicher(static_cast<std::size_t>(lambda), sizeof(Nachkommen)));
    if (z.Nachkommen_intern == nullptr || z.Nachkommen_extern == nullptr) return false;
    for (int k = 0; k < lambda; ++k) {
        Nachkommen &innen = z.Nachkommen_intern[k];
        Nachkommen &aussen = z.Nachkommen_extern[k];
        innen.y = alloc_Spalte(n);
        innen.w = alloc_Spalte(n);
        innen.std = alloc_Spalte_ueber(z.Abweichungen + static_cast<std::ptrdiff_t>(k) * n, n);
        aussen.y = alloc_Spalte(n);
        if (innen.y == nullptr || innen.w == nullptr || innen.std == nullptr || aussen.y == nullptr)
            return false;
        aussen.w = innen.w;
        aussen.std = innen.std;
    }
    return true;
}

}  // namespace

// Everything a run needs, zero-filled.  On failure some of it may be
// allocated; free_Laufspeicher releases that.
bool alloc_Laufspeicher(Strategiezustand &z, int n, int lambda) {
    z.AnzahlParameter = n;
    z.AnzahlNachkommen = lambda;
    for (Vektor S::*v : Vektoren)
        if ((z.*v = alloc_Vektor(n)) == nullptr) return false;
    for (Vektor S::*v : Doppelvektoren)
        if ((z.*v = alloc_Vektor(2 * n)) == nullptr) return false;
    z.Parameterzeiger = static_cast<void **>(alloc_Speicher(static_cast<std::size_t>(n), sizeof(void *)));
    if (z.Parameterzeiger == nullptr) return false;
    if (!alloc_Nachkommen(z, n, lambda)) return false;
    for (double *S::*m : Quadratmatrizen)
        if ((z.*m = alloc_Quadrat(n)) == nullptr) return false;
    return true;
}

namespace {

void copy_Startwerte(Strategiezustand &z, const Startwerte &w) {
    for (int i = 0; i < w.AnzahlParameter; ++i) {
        z.Startwert[i] = w.Startwert[i];
        z.Untergrenze[i] = w.Untergrenze[i];
        z.Obergrenze[i] = w.Obergrenze[i];
        z.Reservewerte[i] = w.Reservewerte != nullptr ? w.Reservewerte[i] : 0.0;
        z.Startstreuung[i] = w.Startstreuung[i];
        z.Parameterzeiger[i] = w.Parameterzeiger != nullptr ? w.Parameterzeiger[i] : nullptr;
    }
}

}  // namespace

void init_Konstanten(Strategiezustand &z) {
    const double nd = z.AnzahlParameter;
    z.AnzahlEltern = 1;
    z.Lernrate_c = 1 / form_Wurzel(nd);
    z.Lernrate_sigma = 1 / form_Wurzel(nd);
    z.Selektionsmasse = 1;
    z.Lernrate_cov = 1 / (nd * nd);
    z.Daempfung = 1 + 2 * std::max(0.0, form_Wurzel(0 / (nd + 1)) - 1) + z.Lernrate_sigma;
    z.Erwartung_chiN =
        (1 / (21 * form_Potenz_zwei(z.Weise, nd)) + (1 - 1 / (4 * nd))) * form_Potenz_halb(z.Weise, nd);
    z.Tafeln = &get_Normaltafeln(z.Weise);
    const double q = form_exp(z.Weise, 20.0);
    for (int k = 0; k < z.AnzahlNachkommen; ++k) z.Nachkommen_intern[k].Q = q;
}

namespace {

void init_Strategie(Strategiezustand &z, std::uint32_t seed) {
    const int n = z.AnzahlParameter;
    seed_Zufall(z.Zufall, seed);
    z.Saatwert = seed;
    z.Lauf_aktiv = 1;
    z.GenerationNummer = 0;
    z.Schrittweite = 0.01;  // below the cap of 0.1 the adaptation enforces
    init_Konstanten(z);

    // B = I and D = diag(Startstreuung), so C = B * D * (B * D)^T is
    // diag(Startstreuung^2); the zeros of the products are exact zeros.
    for (int i = 0; i < n; ++i) {
        z.Pfad_c[i] = 0.0;
        z.Pfad_sigma[i] = 0.0;
        z.Eigenwurzeln[i] = z.Startstreuung[i];
        for (int j = 0; j < n; ++j) {
            const std::ptrdiff_t ij = static_cast<std::ptrdiff_t>(i) * n + j;
            z.Eigenvektoren[ij] = i == j ? 1.0 : 0.0;
            z.Kovarianz[ij] = i == j ? z.Startstreuung[i] * z.Startstreuung[i] : 0.0;
        }
    }
    for (int i = 0; i < n; ++i) z.BesteNachkommen[i] = i + 1;
}

void init_Mittel(Strategiezustand &z) {
    for (int i = 0; i < z.AnzahlParameter; ++i)
        z.Mittel_y[i] = map_Winkel(z.Weise, z.Startwert[i], z.Untergrenze[i], z.Obergrenze[i]);
}

}  // namespace

int prepare_Lauf(Strategiezustand &z, const Startwerte &werte) {
    if (z.Lauf_aktiv != 0) return 0;
    if (z.AnzahlMaximaleNachkommen < 0 || z.AnzahlMaximaleNachkommen > Groesste_Nachkommenzahl ||
        !check_Startwerte(werte))
        return 0;
    const int lambda = z.AnzahlMaximaleNachkommen != 0 ? z.AnzahlMaximaleNachkommen : Standard_Nachkommen;
    // A failed start leaves the state as the last run left it.
    const int n_vorher = z.AnzahlParameter;
    const int lambda_vorher = z.AnzahlNachkommen;
    if (!alloc_Laufspeicher(z, werte.AnzahlParameter, lambda)) {
        free_Laufspeicher(z);
        z.AnzahlParameter = n_vorher;
        z.AnzahlNachkommen = lambda_vorher;
        return 0;
    }
    copy_Startwerte(z, werte);
    return 1;
}

void begin_Lauf(Strategiezustand &z, std::uint32_t seed) {
    init_Strategie(z, seed);
    init_Mittel(z);
    make_Nachkommen(z);
}

int start_Lauf(Strategiezustand &z, const Startwerte &werte, std::uint32_t seed) {
    if (prepare_Lauf(z, werte) != 1) return 0;
    begin_Lauf(z, seed);
    return 1;
}

void end_Lauf(Strategiezustand &z) {
    if (z.Lauf_aktiv != 0) free_Laufspeicher(z);
    z.Lauf_aktiv = 0;
}

namespace {
// Objects made one after another lie side by side; each record is written
// at every step of its run, so two runs on two threads would share the
// cache line between them.  Each gets whole lines of its own.
const std::size_t Zeilenbreite = 64;
}  // namespace

KavrexLauf *alloc_Lauf() {
    const std::size_t zeilen = (sizeof(KavrexLauf) + Zeilenbreite - 1) / Zeilenbreite;
    void *block = alloc_Speicher_ausgerichtet(zeilen, Zeilenbreite);
    return block != nullptr ? new (block) KavrexLauf{} : nullptr;
}

void release_Lauf(KavrexLauf *lauf) {
    if (lauf == nullptr) return;
    end_Lauf(lauf->Zustand);
    free_Speicher_ausgerichtet(lauf);  // the record owns nothing beyond its run
}
