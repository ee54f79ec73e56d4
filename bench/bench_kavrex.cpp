// Speed of the decomposition and of a whole generation step.
//   kavrex-bench [Google Benchmark options]
// scripts/bench runs it and prints the ratios the library is held to.
#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <numeric>
#include <random>
#include <vector>

#include "kavrex.h"
#include "numerik/algebra/zerlegung.h"
#include "referenz/referenz.h"
#include "strategie/abbildung.h"

namespace {

// A random symmetric positive-definite matrix, the kind a covariance is.
std::vector<double> kovarianz_Matrix(int n) {
    std::mt19937 zufall(static_cast<unsigned>(n));
    std::normal_distribution<double> wert;
    std::vector<double> x(n * n), c(n * n, 0.0);
    for (double &v : x) v = wert(zufall);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = i == j ? 1e-3 : 0.0;
            for (int k = 0; k < n; ++k) s += x[i * n + k] * x[j * n + k];
            c[i * n + j] = s / n;
        }
    return c;
}

// Where decompose_Matrix gathers the QL rotations, whether it gives the
// bits of the rotations applied a pair of rows at a time (solve_Eigen), as
// the tests check at smaller sizes.
bool gleich_der_Zeilenfolge(const std::vector<double> &c, int n) {
    std::vector<double> a = c, b = c, zt(c.size()), zt_zeilen(c.size()), d(n), e(n), g(2 * n);
    decompose_Matrix(a.data(), n, d.data(), e.data(), g.data(), zt.data());
    std::vector<double> d_zeilen(n);
    reduce_Tridiagonal(b.data(), n, d_zeilen.data(), e.data(), g.data());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) zt_zeilen[j * n + i] = b[i * n + j];
    solve_Eigen(d_zeilen.data(), e.data(), n, zt_zeilen.data());
    return std::memcmp(zt.data(), zt_zeilen.data(), zt.size() * sizeof(double)) == 0 &&
           std::memcmp(d.data(), d_zeilen.data(), d.size() * sizeof(double)) == 0;
}

void Zerlegung_Kavrex(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = kovarianz_Matrix(n);
    if (n >= Zeilen_Spaltenbloecke && !gleich_der_Zeilenfolge(c, n)) {
        state.SkipWithError("the gathered rotations gave other bits than the rotations row by row");
        return;
    }
    // The library's own storage for its square matrices.
    double *a = alloc_Quadrat(n);
    double *zt = alloc_Quadrat(n);
    std::vector<double> d(n), e(n), g(2 * n);
    for (auto _ : state) {
        std::copy(c.begin(), c.end(), a);
        decompose_Matrix(a, n, d.data(), e.data(), g.data(), zt);
        benchmark::DoNotOptimize(zt);
    }
    free_Quadrat(a);
    free_Quadrat(zt);
}

void Zerlegung_Referenz(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = kovarianz_Matrix(n);
    Matrix a = referenz::alloc_Matrix(n, n);
    std::vector<double> d(n), e(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) std::copy(&c[i * n], &c[i * n] + n, a[i]);
        referenz::reduce_Tridiagonal(a, n, d.data(), e.data());
        referenz::solve_Eigen(d.data(), e.data(), n, a);
        benchmark::DoNotOptimize(a[0]);
    }
    referenz::free_Matrix(a, n);
}

void Zerlegung_Eigen(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = kovarianz_Matrix(n);
    const Eigen::MatrixXd m = Eigen::Map<const Eigen::MatrixXd>(c.data(), n, n);
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> loeser(n);
    for (auto _ : state) {
        loeser.compute(m, Eigen::ComputeEigenvectors);
        benchmark::DoNotOptimize(loeser.eigenvectors().data());
    }
}

void Zerlegung_Lapacke(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = kovarianz_Matrix(n);
    std::vector<double> a(n * n), w(n);
    for (auto _ : state) {
        std::copy(c.begin(), c.end(), a.begin());
        LAPACKE_dsyevd(LAPACK_ROW_MAJOR, 'V', 'L', n, a.data(), n, w.data());
        benchmark::DoNotOptimize(a.data());
    }
}

// A host's step: rank the generation on a sphere in box space, report it,
// read the next generation.
struct Host {
    int n;
    std::vector<double> x0, lo, hi, s, y, q;
    std::vector<int> rang;
    // Distinct spreads, as in a real run: with equal ones the covariance
    // stays close to a multiple of the identity for many generations, and
    // the QL iteration has almost nothing to do.
    explicit Host(int groesse)
        : n(groesse), x0(n, 1.0), lo(n, -5.0), hi(n, 5.0), s(n), y(n * 10), q(10), rang(10) {
        for (int i = 0; i < n; ++i) s[i] = 0.3 + 0.7 * i / n;
    }
    Startwerte startwerte() { return {x0.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n}; }
    void bewerte() {
        for (int k = 0; k < 10; ++k) {
            double summe = 0;
            for (int i = 0; i < n; ++i) summe += (y[k * n + i] - 0.5) * (y[k * n + i] - 0.5);
            q[k] = summe;
        }
        std::iota(rang.begin(), rang.end(), 0);
        std::sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
    }
};

// Generations of a run before it is started anew, so that it stays in its
// working regime.
const int Schritte_je_Lauf = 200;

// The straightforward form's generation in box space, as a host reads it.
void lies_Referenz(Host &h) {
    const referenz::Strategiezustand &z = referenz::Zustand;
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < h.n; ++i)
            h.y[k * h.n + i] =
                referenz::map_Box(z.Nachkommen_intern[k].y[i][0], z.Untergrenze[i], z.Obergrenze[i]);
}

// The rankings the host gives the generations of a run from seed 1, step
// by step, recorded once.  Both step benchmarks run from that seed and
// compute the same generations, so they replay these rankings and time the
// step alone: the report and the reading of the next generation.
std::vector<int> zeichne_Rangfolgen_auf(Host &h) {
    const Startwerte w = h.startwerte();
    std::vector<int> rangfolgen;
    referenz::start_Lauf(w, 1);
    lies_Referenz(h);
    for (int schritt = 0; schritt < Schritte_je_Lauf; ++schritt) {
        h.bewerte();
        rangfolgen.insert(rangfolgen.end(), h.rang.begin(), h.rang.end());
        referenz::report_Rangfolge(h.rang.data(), 10);
        lies_Referenz(h);
    }
    referenz::end_Lauf();
    return rangfolgen;
}

}  // namespace

// The library seeds a run from the calendar time.  Here it gets the seed
// the straightforward run starts from.
extern "C" std::time_t time(std::time_t *t) {
    if (t != nullptr) *t = 1;
    return 1;
}

namespace {

// A refusal would time something other than a step.
void verlange(int ergebnis, benchmark::State &state) {
    if (ergebnis != 1) state.SkipWithError("the library refused a call");
}

void Schritt_Export(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    const std::vector<int> rangfolgen = zeichne_Rangfolgen_auf(h);
    set_AnzahlMaximaleNachkommen(0);
    verlange(set_Startwerte(h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n), state);
    int schritt = 0;
    for (auto _ : state) {
        if (schritt == Schritte_je_Lauf) {
            freeDll();
            verlange(set_Startwerte(h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n),
                     state);
            schritt = 0;
        }
        verlange(set_BesteNachkommen(&rangfolgen[schritt * 10], 10), state);
        for (int k = 0; k < 10; ++k) verlange(get_Nachkommen_y(&h.y[k * h.n], k), state);
        ++schritt;
    }
    freeDll();
}

void Schritt_Referenz(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    const std::vector<int> rangfolgen = zeichne_Rangfolgen_auf(h);
    const Startwerte w = h.startwerte();
    referenz::start_Lauf(w, 1);
    int schritt = 0;
    for (auto _ : state) {
        if (schritt == Schritte_je_Lauf) {
            referenz::end_Lauf();
            referenz::start_Lauf(w, 1);
            schritt = 0;
        }
        referenz::report_Rangfolge(&rangfolgen[schritt * 10], 10);
        lies_Referenz(h);
        ++schritt;
    }
    referenz::end_Lauf();
}

// A generation with its box values: the library maps them when it makes
// the generation, the straightforward form when the host reads them.
void Stichprobe_Referenz(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    referenz::start_Lauf(h.startwerte(), 1);
    for (auto _ : state) {
        referenz::make_Nachkommen();
        lies_Referenz(h);
        benchmark::DoNotOptimize(h.y.data());
    }
    referenz::end_Lauf();
}

}  // namespace

// The library's own sampling, reached through the core.
#include "strategie/generation.h"
#include "strategie/lauf.h"
#include "strategie/zustand.h"

namespace {
void Stichprobe_Kavrex(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    const Startwerte w = {h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n};
    Strategiezustand z = {};
    start_Lauf(z, w, 1);
    for (auto _ : state) make_Nachkommen(z);
    end_Lauf(z);
}
}  // namespace

#define KAVREX_GROESSEN_ZERLEGUNG ->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Arg(400)
#define KAVREX_GROESSEN_SCHRITT ->Arg(2)->Arg(10)->Arg(30)->Arg(100)->Arg(200)
// Beyond 400 rows the matrices no longer fit a core's caches: the library
// against Eigen and LAPACK there, without the straightforward form, which
// takes seconds a decomposition.
#define KAVREX_GROESSEN_GROSS ->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)
BENCHMARK(Zerlegung_Kavrex) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Kavrex) KAVREX_GROESSEN_GROSS;
BENCHMARK(Zerlegung_Referenz) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Eigen) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Eigen) KAVREX_GROESSEN_GROSS;
BENCHMARK(Zerlegung_Lapacke) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Lapacke) KAVREX_GROESSEN_GROSS;
BENCHMARK(Schritt_Export) KAVREX_GROESSEN_SCHRITT;
BENCHMARK(Schritt_Referenz) KAVREX_GROESSEN_SCHRITT;
BENCHMARK(Stichprobe_Kavrex) KAVREX_GROESSEN_SCHRITT;
BENCHMARK(Stichprobe_Referenz) KAVREX_GROESSEN_SCHRITT;

BENCHMARK_MAIN();
