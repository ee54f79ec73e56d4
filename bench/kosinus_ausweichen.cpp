// How often the box mapping's cosine falls back to the C run-time's cos,
// and what that costs a generation, in runs a user would make: sphere and
// Rastrigin on [-5, 5] from the spreads the README recommends, seeded.
// Built from the library's sources with the counters of a measuring build
// (KAVREX_ZAEHLT), the exports called as a host calls them.
//   kavrex-bench-kosinus [N] [generations]      (defaults: 10, 3000)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "kavrex.h"
#include "numerik/plattform/kosinus.h"

namespace {

const int Lambda = 10;

double sphere(const double *y, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += y[i] * y[i];
    return s;
}

double rastrigin(const double *y, int n) {
    const double pi = std::acos(-1.0);
    double s = 10.0 * n;
    for (int i = 0; i < n; ++i) s += y[i] * y[i] - 10.0 * std::cos(2 * pi * y[i]);
    return s;
}

struct Ergebnis {
    double anteil;         // of the box values, cos itself
    double ausserhalb;     // of them, for arguments beyond the faster range
    double je_Generation;  // cos calls a generation
    double mikrosekunden;  // a generation, the host's evaluation included
};

Ergebnis miss_Lauf(double (*f)(const double *, int), int n, double streuung, int generationen) {
    std::vector<double> x0(n, 1.0), lo(n, -5.0), hi(n, 5.0), s(n, streuung), y(static_cast<std::size_t>(n));
    std::vector<double> q(Lambda);
    std::vector<int> rang(Lambda);
    const Kosinuszaehler vorher = read_Kosinuszaehler();
    const auto start = std::chrono::steady_clock::now();
    set_Saatwert(77);
    if (set_Startwerte(x0.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n) != 1) std::exit(1);
    for (int g = 0; g < generationen; ++g) {
        for (int k = 0; k < Lambda; ++k) {
            if (get_Nachkommen_y(y.data(), k) != 1) std::exit(1);
            q[k] = f(y.data(), n);
        }
        std::iota(rang.begin(), rang.end(), 0);
        std::sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
        if (set_BesteNachkommen(rang.data(), Lambda) != 1) std::exit(1);
    }
    freeDll();
    const std::chrono::duration<double, std::micro> zeit = std::chrono::steady_clock::now() - start;
    const Kosinuszaehler nachher = read_Kosinuszaehler();
    const double werte = static_cast<double>(nachher.werte - vorher.werte);
    const double aus = static_cast<double>(nachher.ausgewichen - vorher.ausgewichen);
    const double fern = static_cast<double>(nachher.ausserhalb - vorher.ausserhalb);
    return {aus / werte, fern / werte, aus / (generationen + 1), zeit.count() / generationen};
}

// One call of the run-time's cos on the arguments a fallback meets.
double miss_cos_Aufruf() {
    std::vector<double> t(4096);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = -3.2 - 3.0 * static_cast<double>(i) / 4096;
    volatile double summe = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int w = 0; w < 200; ++w)
        for (double x : t) summe = summe + std::cos(x);
    const std::chrono::duration<double, std::nano> zeit = std::chrono::steady_clock::now() - start;
    return zeit.count() / (200.0 * static_cast<double>(t.size()));
}

}  // namespace

int main(int argc, char **argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 10;
    const int generationen = argc > 2 ? std::atoi(argv[2]) : 3000;
    if (n < 1 || generationen < 1) {
        std::fprintf(stderr, "usage: kavrex-bench-kosinus [N] [generations]\n");
        return 2;
    }
    const double cos_ns = miss_cos_Aufruf();
    std::printf("N=%d, %d generations, lambda %d, box [-5, 5]; cos %.1f ns a call\n", n, generationen, Lambda,
                cos_ns);
    std::printf(
        "| function | spread | cos itself | of them beyond the range | calls a generation | of a generation "
        "|\n");
    std::printf("|---|--:|--:|--:|--:|--:|\n");
    const struct {
        const char *name;
        double (*f)(const double *, int);
    } funktionen[] = {{"sphere", sphere}, {"Rastrigin", rastrigin}};
    for (const auto &fn : funktionen)
        for (double streuung : {0.3, 1.0, 10.0, 30.0}) {
            const Ergebnis e = miss_Lauf(fn.f, n, streuung, generationen);
            std::printf("| %s | %g | %.3f %% | %.3f %% | %.2f | %.2f %% |\n", fn.name, streuung,
                        100 * e.anteil, 100 * e.ausserhalb, e.je_Generation,
                        100 * e.je_Generation * cos_ns * 1e-3 / e.mikrosekunden);
        }
    return 0;
}
