// Soak: long runs on the core with fixed seeds.  A host may run the library
// for as long as it likes, also long after the search has converged or on a
// problem whose candidates it cannot tell apart, so after every report this
// checks what a host relies on: every value it is handed is finite, the step
// size stays in (0, 0.1], B * L * B^T reproduces C to 1e-10 of max|C| in
// every generation (L the eigenvalues the decomposition found, D^2 where
// they are positive), every box value lies in the closed interval of its
// parameter, exactly, and the process does not grow.  Besides runs from an
// ordinary start, runs whose spreads of 1e-60 and 1e-300 freeze the mean
// from the first generation: their covariance decays from 1e-120 into the
// subnormal range, or is 0 from the start; and runs of mixed extremes
// (hilfen/mischlauf.h): spreads of 1e150 beside ordinary ones, fixed,
// one-sided and reversed boxes, lambda up to 300.
//
//   dauerlauf [generations at N = 2 and 10 [generations at N = 50]]
//
// Without arguments it runs the full soak (100000 and 10000 generations, a
// fifth of the first for the mixed runs);
// CTest runs a shorter one.  Prints one line of figures per run; exits 1
// after describing the first fault of each run that has one.
#include <malloc.h>
#include <unistd.h>
#if __has_include(<valgrind/valgrind.h>)
#  include <valgrind/valgrind.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "hilfen/mischlauf.h"
#include "strategie/anpassung.h"
#include "strategie/lauf.h"
#include "hilfen/testzustand.h"
#include "strategie/zustand.h"

namespace {

// Beyond this share of max|C| the decomposition no longer describes the
// covariance the offspring are drawn from (rounding leaves ~1e-15).
const double Zerlegung_Toleranz = 1e-10;
// Pages a process may still touch late (stack, lazily mapped pages of the
// C run-time) without having allocated anything.
const long Speicher_Spielraum_kB = 64;

// Under AddressSanitizer or Valgrind the process's size is the tool's (fake
// stacks, translated code); leaks are then the tool's to report, and only a
// run without one checks the size.
bool unter_Werkzeug() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
    return true;
#  endif
#endif
#if defined(RUNNING_ON_VALGRIND)
    if (RUNNING_ON_VALGRIND) return true;
#endif
    return false;
}

enum class Art { Kugel, Ellipsoid, Flach };

struct Fall {
    const char *name;
    Art art;
    int n;
    long generationen;
    std::uint32_t seed;
    double start = 0, streuung = 10;  // of every parameter, in the box [-5, 5]
    bool gemischt = false;            // drawn from the seed instead, up to n parameters
};

double optimum(int i, int n) { return 1.0 + 0.5 * i / n; }

double kugel(const double *x, int n) {
    double q = 0;
    for (int i = 0; i < n; ++i) q += (x[i] - optimum(i, n)) * (x[i] - optimum(i, n));
    return q;
}

// Condition 1e4, in coordinates rotated by partial sums.
double ellipsoid(const double *x, int n) {
    double q = 0, summe = 0;
    for (int i = 0; i < n; ++i) {
        summe += x[i] - optimum(i, n);
        q += std::pow(1e4, n > 1 ? i / (n - 1.0) : 0.0) * summe * summe;
    }
    return q;
}

struct Speicherstand {
    long groesse_kB, resident_kB;
    std::size_t heap_bytes;
};

Speicherstand lies_Speicher() {
    Speicherstand s = {0, 0, 0};
    long seiten_gesamt = 0, seiten_resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &seiten_gesamt, &seiten_resident) != 2)
            seiten_gesamt = seiten_resident = 0;
        std::fclose(f);
    }
    const long seite_kB = sysconf(_SC_PAGESIZE) / 1024;
    s.groesse_kB = seiten_gesamt * seite_kB;
    s.resident_kB = seiten_resident * seite_kB;
    s.heap_bytes = mallinfo2().uordblks;
    return s;
}

struct Befund {
    long generationen = 0;
    double groesste_abweichung = 0;  // |B L B^T - C| / max|C|
    double negativ = 0;              // the most negative eigenvalue of C, over max|C|
    double kleinste_schrittweite = 1, groesste_schrittweite = 0;
    long winzig_ab = 0;  // first generation whose covariance is below 2^-500
    long null_ab = 0;    // first generation whose covariance is 0
    bool fehler = false;
    bool abbruch = false;  // a value the host would be handed is broken
};

// Reports the first fault of a run; later ones are its consequences.  A
// decomposition that no longer reproduces C does not end the run, so that
// the soak still sees whether the run goes on to hand out broken values.
void melde(Befund &b, const Fall &f, long g, const char *was, double wert, bool abbrechen = true) {
    b.abbruch = b.abbruch || abbrechen;
    if (b.fehler) return;
    b.fehler = true;
    std::printf("FAULT %s N=%d seed=%u generation %ld: %s (%.17g); sigma=%.17g\n", f.name, f.n, f.seed, g,
                was, wert, Zustand.Schrittweite);
}

// Everything the accessors would hand out for the current generation.
void pruefe_Generation(Befund &b, const Fall &f, long g, std::vector<double> &box, std::vector<double> &q,
                       std::mt19937 &zufall) {
    const Strategiezustand &z = Zustand;
    const int n = z.AnzahlParameter;
    for (int k = 0; k < z.AnzahlNachkommen; ++k) {
        const Nachkommen &kind = z.Nachkommen_intern[k];
        for (int i = 0; i < n; ++i) {
            // What the accessors copy out.
            box[i] = z.Box_y[static_cast<std::size_t>(k) * n + i];
            if (!std::isfinite(box[i])) melde(b, f, g, "offspring value not finite", box[i]);
            const double lo = z.Untergrenze[i], hi = z.Obergrenze[i];
            if (box[i] < std::min(lo, hi) || box[i] > std::max(lo, hi))
                melde(b, f, g, "box value outside its interval", box[i]);
            if (!std::isfinite(kind.w[i][0])) melde(b, f, g, "step w not finite", kind.w[i][0]);
            if (!std::isfinite(kind.std[i][0])) melde(b, f, g, "deviate not finite", kind.std[i][0]);
        }
        switch (f.art) {
            case Art::Kugel: q[k] = kugel(box.data(), n); break;
            case Art::Ellipsoid: q[k] = ellipsoid(box.data(), n); break;
            case Art::Flach: q[k] = std::uniform_real_distribution<double>()(zufall); break;
        }
    }
    const double s = z.Schrittweite;
    if (!(s > 0 && s <= 0.1)) melde(b, f, g, "step size outside (0, 0.1]", s);
    b.kleinste_schrittweite = std::min(b.kleinste_schrittweite, s);
    b.groesste_schrittweite = std::max(b.groesste_schrittweite, s);
}

// C is row-major, B is held transposed (row k is eigenvector k), D is the
// diagonal.
void pruefe_Zerlegung(Befund &b, const Fall &f, long g) {
    const Strategiezustand &z = Zustand;
    const int n = z.AnzahlParameter;
    const double *C = z.Kovarianz, *Bt = z.Eigenvektoren, *D = z.Eigenwurzeln;
    double groesstes_c = 0, groesstes_d = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double c = C[i * n + j];
            if (!std::isfinite(c)) melde(b, f, g, "covariance not finite", c);
            groesstes_c = std::max(groesstes_c, std::fabs(c));
        }
        if (!(D[i] >= 0)) melde(b, f, g, "D(i,i) negative or not a number", D[i]);
        if (i > 0 && D[i] < D[i - 1]) melde(b, f, g, "D not ascending", D[i]);
        groesstes_d = std::max(groesstes_d, D[i]);
    }
    // A run whose mean has stopped moving lets C decay, through the range
    // the decomposition takes at a scale of its own into the subnormal one,
    // where it stalls or reaches 0.  Every generation is held to the same
    // standard, relative to max|C|.
    if (groesstes_c < 0x1p-500 && b.winzig_ab == 0) b.winzig_ab = g;
    if (groesstes_c == 0 && b.null_ab == 0) b.null_ab = g;
    // Compared at a scale where the products stay normal: a power of two
    // changes no digit (a subnormal C scaled up included), so a covariance
    // that has decayed towards the smallest doubles is held to the same
    // relative standard.
    const int e = groesstes_d > 0 && std::isfinite(groesstes_d) ? std::ilogb(groesstes_d) : 0;
    groesstes_c = std::ldexp(groesstes_c, -2 * e);
    // L: the eigenvalues the decomposition found, at that scale; D^2 where
    // they are positive.  A C that has decayed into the subnormal range is a
    // grid of multiples of 2^-1074 which (1 - c_cov) C no longer shrinks
    // below some 1 / (2 c_cov) steps, and need not stay positive
    // semi-definite; D is 0 for its negative eigenvalues, which only the
    // signed ones reproduce.  Diagonale_d holds them at the decomposition's
    // own scale, in the order of D: L = d D_max^2 / d_max.
    const double *ew = z.Diagonale_d;
    std::vector<double> L(n);
    for (int k = 0; k < n; ++k) {
        const double dk = std::ldexp(D[k], -e);
        if (ew[k] > 0 || !(ew[n - 1] > 0)) {
            L[k] = dk * dk;
            continue;
        }
        if (D[k] != 0) melde(b, f, g, "D of a negative eigenvalue not 0", D[k]);
        const double groesstes = std::ldexp(D[n - 1], -e);
        L[k] = ew[k] * (groesstes * groesstes / ew[n - 1]);
        b.negativ = std::max(b.negativ, -L[k] / groesstes_c);
    }
    double groesste_differenz = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double summe = 0;
            for (int k = 0; k < n; ++k) summe += Bt[k * n + i] * L[k] * Bt[k * n + j];
            const double c = std::ldexp(C[i * n + j], -2 * e);
            groesste_differenz = std::max(groesste_differenz, std::fabs(summe - c));
        }
    }
    const double abweichung = groesstes_c > 0 ? groesste_differenz / groesstes_c : groesste_differenz;
    if (!(abweichung <= Zerlegung_Toleranz)) melde(b, f, g, "B L B^T differs from C", abweichung, false);
    b.groesste_abweichung = std::max(b.groesste_abweichung, abweichung);
}

Befund laufe(const Fall &f) {
    Befund b;
    Mischlauf m = {std::vector<double>(f.n, -5.0), std::vector<double>(f.n, 5.0),
                   std::vector<double>(f.n, f.start), std::vector<double>(f.n, f.streuung), 0};
    if (f.gemischt) {
        std::mt19937 ziehung(f.seed);
        m = draw_Mischlauf(ziehung, f.n);
    }
    const int n = static_cast<int>(m.lo.size());
    const Startwerte werte = {
        m.start.data(), m.lo.data(), m.hi.data(), nullptr, m.streuung.data(), nullptr, n};
    Zustand.AnzahlMaximaleNachkommen = m.lambda;
    if (start_Lauf(Zustand, werte, f.seed) != 1) {
        melde(b, f, 0, "start refused", 0);
        return b;
    }
    const int lambda = Zustand.AnzahlNachkommen;
    std::vector<double> box(n), q(lambda);
    std::vector<int> rang(lambda);
    std::mt19937 zufall(f.seed);
    const long messpunkt = f.generationen / 10;  // everything is touched by then
    Speicherstand anfang = lies_Speicher();
    const auto uhr = std::chrono::steady_clock::now();
    for (long g = 1; g <= f.generationen && !b.abbruch; ++g) {
        if (g == messpunkt) anfang = lies_Speicher();
        pruefe_Generation(b, f, g, box, q, zufall);
        std::iota(rang.begin(), rang.end(), 0);
        std::sort(rang.begin(), rang.end(), [&](int a, int c) { return q[a] < q[c]; });
        if (report_Rangfolge(Zustand, rang.data(), lambda) != 1) melde(b, f, g, "report refused", rang[0]);
        pruefe_Zerlegung(b, f, g);
        b.generationen = g;
    }
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - uhr).count();
    const Speicherstand ende = lies_Speicher();
    end_Lauf(Zustand);
    char winzig[160] = "", null[32] = "", unten[64] = "";
    if (b.null_ab != 0) std::snprintf(null, sizeof null, ", 0 from %ld", b.null_ab);
    if (b.negativ > 0) std::snprintf(unten, sizeof unten, "; eigenvalues down to -%.3g max|C|", b.negativ);
    if (b.winzig_ab != 0)
        std::snprintf(winzig, sizeof winzig, " (C below 2^-500 from generation %ld%s%s)", b.winzig_ab, null,
                      unten);
    char streuung[16] = "drawn ";
    if (!f.gemischt) std::snprintf(streuung, sizeof streuung, "%-6.0e", f.streuung);
    std::printf(
        "%-10s N=%-3d lambda=%-3d spread %s seed=%-6u generations %7ld  max|BLBt-C|/max|C| %.3g%s  "
        "sigma in [%.3g, %.3g]  memory kB size %ld->%ld resident %ld->%ld heap bytes %zu->%zu  %.1f s\n",
        f.name, n, lambda, streuung, f.seed, b.generationen, b.groesste_abweichung, winzig,
        b.kleinste_schrittweite, b.groesste_schrittweite, anfang.groesse_kB, ende.groesse_kB,
        anfang.resident_kB, ende.resident_kB, anfang.heap_bytes, ende.heap_bytes, sekunden);
    if (!b.fehler && !unter_Werkzeug() &&
        (ende.heap_bytes != anfang.heap_bytes || ende.groesse_kB != anfang.groesse_kB ||
         ende.resident_kB > anfang.resident_kB + Speicher_Spielraum_kB)) {
        b.fehler = true;
        std::printf("FAULT %s N=%d seed=%u: the process grew\n", f.name, n, f.seed);
    }
    std::fflush(stdout);
    return b;
}

}  // namespace

int main(int argc, char **argv) {
    const long bei_10 = argc > 1 ? std::atol(argv[1]) : 100000;
    const long bei_50 = argc > 2 ? std::atol(argv[2]) : 10000;
    const Fall faelle[] = {
        {"sphere", Art::Kugel, 10, bei_10, 4711},
        {"ellipsoid", Art::Ellipsoid, 10, bei_10, 4712},
        {"flat", Art::Flach, 10, bei_10, 4713},
        {"sphere", Art::Kugel, 50, bei_50, 4714},
        {"ellipsoid", Art::Ellipsoid, 50, bei_50, 4715},
        {"flat", Art::Flach, 50, bei_50, 4716},
        // Off the centre, where steps that small leave the angle as it is.
        {"frozen", Art::Kugel, 2, bei_10, 4717, 1.0, 1e-60},
        {"frozen", Art::Kugel, 2, bei_10, 4718, 1.0, 1e-300},
        {"frozen", Art::Kugel, 10, bei_10, 4719, 1.0, 1e-60},
        {"frozen", Art::Kugel, 10, bei_10, 4720, 1.0, 1e-300},
        // Ranked at random: a host cannot tell candidates apart that far out.
        {"mixed", Art::Flach, 16, bei_10 / 5, 4721, 0, 0, true},  // N = 12, lambda = 5
        {"mixed", Art::Flach, 16, bei_10 / 5, 4723, 0, 0,
         true},  // N = 13, lambda = 28, four of 1e100 and more
        {"mixed", Art::Flach, 16, bei_10 / 5, 4727, 0, 0, true},  // N = 8, lambda = 150
        {"mixed", Art::Flach, 16, bei_10 / 5, 4732, 0, 0, true},  // N = 16, lambda = 300, six huge
        {"mixed", Art::Flach, 16, bei_10 / 5, 4742, 0, 0, true},  // N = 14, lambda = 28, eight huge
    };
    // The first line also gives standard output its buffer before any run is measured.
    std::printf("soak: %ld generations at N = 2 and 10, %ld at N = 50\n", bei_10, bei_50);
    int fehler = 0;
    for (const Fall &f : faelle) fehler |= laufe(f).fehler ? 1 : 0;
    return fehler;
}
