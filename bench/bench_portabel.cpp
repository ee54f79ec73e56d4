// The portable functions against the C run-time's on the arguments runs
// meet: time per call, and the share of arguments that take the precise
// path (counter "langsam", per cent).
//   build/linux/bin/kavrex-bench-portabel
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerik/plattform/kosinusreihe.h"
#include "numerik/portabel/portabel.h"
#include "numerik/portabel/portabel_pfade.h"

namespace {

// Arguments in one timed pass. It is also the divisor of the "langsam" share and the factor in the
// item counts, so all of them follow a change here.
const int Anzahl = 4096;

// Picks the distribution of arguments; a new enumerator needs its own case in form_Argumente, or
// its arguments stay 0.0.
enum Bereich { Winkel, Sinusargument, Logargument, Expargument, Acosargument };

// The generator starts from the same seed at each call, so the platform and the portable benchmark
// of a function time identical arguments.
std::vector<double> form_Argumente(Bereich b) {
    std::mt19937_64 zufall(7);
    std::vector<double> a(Anzahl);
    const double pi = std::acos(-1.0);
    for (double &x : a) {
        switch (b) {
            case Winkel: x = std::uniform_real_distribution<double>(-10.0, 10.0)(zufall); break;
            // A 15-bit draw gives multiples of 2 pi / 32768, from 0 up to one step short of 2 pi.
            case Sinusargument: x = 2.0 * pi * (static_cast<int>(zufall() & 32767) / 32768.0); break;
            case Logargument: {
                // Subtracting from 1 keeps c above zero: draw 0 gives c = 1 and x = 1, draw 32767
                // gives c = 1/32768 and x = 2^30, so the division below stays finite.
                const double c = 1.0 - static_cast<int>(zufall() & 32767) / 32768.0;
                x = 1.0 / (c * c);
                break;
            }
            case Expargument: x = std::uniform_real_distribution<double>(-2.0, 2.0)(zufall); break;
            case Acosargument: x = std::uniform_real_distribution<double>(-1.0, 1.0)(zufall); break;
        }
    }
    return a;
}

// schnell reports whether the quick path settled an argument; with nullptr the counter is left
// out.
template <typename F>
void miss_Funktion(benchmark::State &state, Bereich b, F f, bool (*schnell)(double, double &)) {
    const std::vector<double> a = form_Argumente(b);
    for (auto _ : state) {
        double summe = 0.0;
        // The sum uses each result, so the calls can't be dropped as dead code.
        for (double x : a) summe += f(x);
        benchmark::DoNotOptimize(summe);
    }
    // An iteration is a whole pass, so its time covers 4096 calls; the item rate is the figure per
    // call.
    state.SetItemsProcessed(state.iterations() * Anzahl);
    // Counted after the timed loop, so the extra calls don't enter the time. With 1024 refusals
    // the counter reads 100 * 1024 / 4096 = 25.
    if (schnell) {
        int langsam = 0;
        for (double x : a) {
            double w;
            langsam += !schnell(x, w);
        }
        state.counters["langsam"] = 100.0 * langsam / Anzahl;
    }
}

// The lambda is needed because std::cos is overloaded and F couldn't be deduced from its bare
// name.
void cos_Platform(benchmark::State &s) { miss_Funktion(s, Winkel, [](double x) { return std::cos(x); }, nullptr); }
void cos_Portable(benchmark::State &s) { miss_Funktion(s, Winkel, cos_Portabel, portabel::try_Kosinus); }
void sin_Platform(benchmark::State &s) { miss_Funktion(s, Sinusargument, [](double x) { return std::sin(x); }, nullptr); }
void sin_Portable(benchmark::State &s) { miss_Funktion(s, Sinusargument, sin_Portabel, portabel::try_Sinus); }
void log_Platform(benchmark::State &s) { miss_Funktion(s, Logargument, [](double x) { return std::log(x); }, nullptr); }
void log_Portable(benchmark::State &s) { miss_Funktion(s, Logargument, log_Portabel, portabel::try_Logarithmus); }
void exp_Platform(benchmark::State &s) { miss_Funktion(s, Expargument, [](double x) { return std::exp(x); }, nullptr); }
void exp_Portable(benchmark::State &s) { miss_Funktion(s, Expargument, exp_Portabel, portabel::try_Exponential); }
void acos_Platform(benchmark::State &s) { miss_Funktion(s, Acosargument, [](double x) { return std::acos(x); }, nullptr); }
void acos_Portable(benchmark::State &s) { miss_Funktion(s, Acosargument, acos_Portabel, portabel::try_Arkuskosinus); }

// The box mapping's form: a row of angles at once.
void cos_Batch_Platform(benchmark::State &state) {
    const std::vector<double> a = form_Argumente(Winkel);
    std::vector<double> c(Anzahl);
    for (auto _ : state) {
        for (int i = 0; i < Anzahl; ++i) c[i] = std::cos(a[i]);
        benchmark::DoNotOptimize(c.data());
    }
    state.SetItemsProcessed(state.iterations() * Anzahl);
}

void cos_Batch_Portable(benchmark::State &state) {
    const std::vector<double> a = form_Argumente(Winkel);
    std::vector<double> c(Anzahl);
    for (auto _ : state) {
        // One call handles the whole row, on the same angles that cos_Portable passes singly.
        form_Kosinus_Portabel(a.data(), c.data(), Anzahl);
        benchmark::DoNotOptimize(c.data());
    }
    state.SetItemsProcessed(state.iterations() * Anzahl);
}

}  // namespace

BENCHMARK(cos_Platform);
BENCHMARK(cos_Portable);
BENCHMARK(cos_Batch_Platform);
BENCHMARK(cos_Batch_Portable);
BENCHMARK(sin_Platform);
BENCHMARK(sin_Portable);
BENCHMARK(log_Platform);
BENCHMARK(log_Portable);
BENCHMARK(exp_Platform);
BENCHMARK(exp_Portable);
BENCHMARK(acos_Platform);
BENCHMARK(acos_Portable);

BENCHMARK_MAIN();
