// Speed of the decomposition and of a whole generation step.
//   kavrex-bench [Google Benchmark options]
// scripts/bench runs it and prints the ratios the library is held to.
#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "kavrex.h"
#include "numerik/eigen.h"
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

void Zerlegung_Kavrex(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = kovarianz_Matrix(n);
    // The library's own storage for its square matrices.
    double *a = alloc_Quadrat(n);
    double *zt = alloc_Quadrat(n);
    std::vector<double> d(n), e(n), g(2 * n);
    for (auto _ : state) {
        std::copy(c.begin(), c.end(), a);
        zerlege_Symmetrisch(a, n, d.data(), e.data(), g.data(), zt);
        benchmark::DoNotOptimize(zt);
    }
    free_Quadrat(a);
    free_Quadrat(zt);
}

void Zerlegung_Referenz(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> c = kovarianz_Matrix(n);
    Matrix a = alloc_Matrix(n, n);
    std::vector<double> d(n), e(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) std::copy(&c[i * n], &c[i * n] + n, a[i]);
        referenz::reduce_Tridiagonal(a, n, d.data(), e.data());
        referenz::solve_Eigen(d.data(), e.data(), n, a);
        benchmark::DoNotOptimize(a[0]);
    }
    free_Matrix(a, n);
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
// read the next generation.  The run is restarted now and then so that it
// stays in its working regime.
struct Host {
    int n;
    std::vector<double> x0, lo, hi, s, y, q;
    std::vector<int> rang;
    explicit Host(int groesse)
        : n(groesse), x0(n, 1.0), lo(n, -5.0), hi(n, 5.0), s(n, 2.0), y(n * 10), q(10), rang(10) {}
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

void Schritt_Export(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    set_AnzahlMaximaleNachkommen(0);
    set_Startwerte(h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n);
    for (int k = 0; k < 10; ++k) get_Nachkommen_y(&h.y[k * h.n], k);
    int schritte = 0;
    // The host's own work (ranking, the restart now and then) is the same
    // in both step benchmarks and stays in the timing: pausing the clock
    // would cost more than it.
    for (auto _ : state) {
        h.bewerte();
        if (++schritte % 200 == 0) {
            freeDll();
            set_Startwerte(h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n);
        }
        set_BesteNachkommen(h.rang.data(), 10);
        for (int k = 0; k < 10; ++k) get_Nachkommen_y(&h.y[k * h.n], k);
    }
    freeDll();
}

void Schritt_Referenz(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    const Startwerte w = {h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n};
    auto lies = [&h] {
        const referenz::Strategiezustand &z = referenz::Zustand;
        for (int k = 0; k < 10; ++k)
            for (int i = 0; i < h.n; ++i)
                h.y[k * h.n + i] = referenz::map_Box(z.Nachkommen_intern[k].y[i][0], z.Untergrenze[i], z.Obergrenze[i]);
    };
    referenz::start_Lauf(w, 1);
    lies();
    int schritte = 0;
    for (auto _ : state) {
        h.bewerte();
        if (++schritte % 200 == 0) {
            referenz::end_Lauf();
            referenz::start_Lauf(w, 1);
        }
        referenz::report_Rangfolge(h.rang.data(), 10);
        lies();
    }
    referenz::end_Lauf();
}

// A generation with its box values: the library maps them when it makes
// the generation, the straightforward form when the host reads them.
void Stichprobe_Referenz(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    const Startwerte w = {h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n};
    referenz::start_Lauf(w, 1);
    const referenz::Strategiezustand &z = referenz::Zustand;
    for (auto _ : state) {
        referenz::make_Nachkommen();
        for (int k = 0; k < 10; ++k)
            for (int i = 0; i < h.n; ++i)
                h.y[k * h.n + i] = referenz::map_Box(z.Nachkommen_intern[k].y[i][0], z.Untergrenze[i], z.Obergrenze[i]);
        benchmark::DoNotOptimize(h.y.data());
    }
    referenz::end_Lauf();
}

}  // namespace

// The library's own sampling, reached through the core.
#include "strategie/generation.h"
#include "strategie/lauf.h"

namespace {
void Stichprobe_Kavrex(benchmark::State &state) {
    Host h(static_cast<int>(state.range(0)));
    const Startwerte w = {h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n};
    start_Lauf(w, 1);
    for (auto _ : state) make_Nachkommen();
    end_Lauf();
}
}  // namespace

#define KAVREX_GROESSEN_ZERLEGUNG ->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Arg(400)
#define KAVREX_GROESSEN_SCHRITT ->Arg(2)->Arg(10)->Arg(30)->Arg(100)->Arg(200)
BENCHMARK(Zerlegung_Kavrex) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Referenz) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Eigen) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Zerlegung_Lapacke) KAVREX_GROESSEN_ZERLEGUNG;
BENCHMARK(Schritt_Export) KAVREX_GROESSEN_SCHRITT;
BENCHMARK(Schritt_Referenz) KAVREX_GROESSEN_SCHRITT;
BENCHMARK(Stichprobe_Kavrex) KAVREX_GROESSEN_SCHRITT;
BENCHMARK(Stichprobe_Referenz) KAVREX_GROESSEN_SCHRITT;

BENCHMARK_MAIN();
