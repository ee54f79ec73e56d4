// Time of one generation through the exported functions, as a host sees
// it, the same on every target: the library is only reached through its
// public header, and the runs are seeded, so that every target computes
// the same generations (the library's results are the same to the bit
// everywhere) and only the time differs.
//   kavrex-bench-host N [measurements] [spread] [environment]
// spread: a number for every parameter, or "distinct" (0.3 + 0.7 i/N, the
// default); environment: "clean" (the C run-time's start-up state, the
// default) or "pc53" (x87 at 53-bit precision: what Windows starts every
// process with and MSVC's run-time keeps; MinGW's start-up code resets it).
// The same source built with -mfpmath=387 is a host that computes with the
// x87 unit (kavrex-bench-host-x87), linked with -ffast-math one whose
// start-up code sets flush-to-zero (kavrex-bench-host-ftz).
// Prints the median, fastest and slowest of the measurements, in
// microseconds per generation.  scripts/bench and scripts/bench-windows
// run it on Linux and under Wine and print the tables.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "kavrex.h"

namespace {

// A refusal would time something other than a generation.
void verlange(int ergebnis, const char *aufruf) {
    if (ergebnis == 1) return;
    std::fprintf(stderr, "kavrex-bench-host: %s was refused\n", aufruf);
    std::exit(1);
}

const int Lambda = 10;

struct Host {
    int n;
    std::vector<double> x0, lo, hi, s, y, q;
    std::vector<int> rang;
    Host(int groesse, double streuung)
        : n(groesse),
          x0(n),
          lo(n, -5.0),
          hi(n, 5.0),
          s(n),
          y(static_cast<std::size_t>(n) * Lambda),
          q(Lambda),
          rang(Lambda) {
        for (int i = 0; i < n; ++i) {
            x0[i] = 1.0 + 0.01 * i;
            // Distinct spreads: the QL iteration then does its full work
            // from the first generation on, as in a real run.
            s[i] = streuung > 0 ? streuung : 0.3 + 0.7 * i / n;
        }
    }
    // A rotated ellipsoid in box space ranks the generation.
    void bewerte() {
        for (int k = 0; k < Lambda; ++k) {
            verlange(get_Nachkommen_y(&y[static_cast<std::size_t>(k) * n], k), "get_Nachkommen_y");
            double summe = 0, wert = 0;
            for (int i = 0; i < n; ++i) {
                summe += y[static_cast<std::size_t>(k) * n + i] - 0.25;
                wert += (1 + i) * summe * summe;
            }
            q[k] = wert;
        }
        std::iota(rang.begin(), rang.end(), 0);
        std::sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
    }
};

// Runs of this many generations, each from its own seed; a measurement
// of some 50 ms at N = 10 and at N = 100.
int generationen_je_Lauf(int n) { return n <= 30 ? 400 : 100; }
int laeufe_je_Messung(int n) { return n <= 30 ? 30 : 2; }

double miss(Host &h) {
    const int generationen = generationen_je_Lauf(h.n);
    const int laeufe = laeufe_je_Messung(h.n);
    const auto start = std::chrono::steady_clock::now();
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        set_Saatwert(1000u + static_cast<unsigned>(lauf));
        verlange(set_Startwerte(h.x0.data(), h.lo.data(), h.hi.data(), nullptr, h.s.data(), nullptr, h.n),
                 "set_Startwerte");
        for (int g = 0; g < generationen; ++g) {
            h.bewerte();
            verlange(set_BesteNachkommen(h.rang.data(), Lambda), "set_BesteNachkommen");
        }
        freeDll();
    }
    const std::chrono::duration<double, std::micro> zeit = std::chrono::steady_clock::now() - start;
    return zeit.count() / (static_cast<double>(laeufe) * generationen);
}

}  // namespace

int main(int argc, char **argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 10;
    const int messungen = argc > 2 ? std::atoi(argv[2]) : 11;
    const char *streuung = argc > 3 ? argv[3] : "distinct";
    const char *umgebung = argc > 4 ? argv[4] : "clean";
    const double s = std::strcmp(streuung, "distinct") == 0 ? 0.0 : std::atof(streuung);
    const bool pc53 = std::strcmp(umgebung, "pc53") == 0;
    if (n < 1 || messungen < 1 || (s <= 0 && std::strcmp(streuung, "distinct") != 0) ||
        (!pc53 && std::strcmp(umgebung, "clean") != 0)) {
        std::fprintf(stderr, "usage: kavrex-bench-host N [measurements] [spread|distinct] [clean|pc53]\n");
        return 2;
    }
#if defined(__i386__) || defined(__x86_64__)
    if (pc53) {
        const unsigned short steuerwort = 0x027F;
        __asm__ volatile("fldcw %0" : : "m"(steuerwort));
    }
#endif
    Host h(n, s);
    miss(h);  // warms caches and the deviate tables
    std::vector<double> zeiten;
    for (int i = 0; i < messungen; ++i) zeiten.push_back(miss(h));
    std::sort(zeiten.begin(), zeiten.end());
    // What the host's environment was at its calls, to show each row is
    // the one it names.
    unsigned steuerwort = 0, statuswort = 0, mxcsr = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned short cw = 0, sw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    unsigned int csr = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));  // a host built for the x87 unit has no SSE intrinsics
    steuerwort = cw, statuswort = sw, mxcsr = csr;
#endif
    std::printf(
        "N=%d median=%.4f min=%.4f max=%.4f us/generation (%d measurements) x87cw=0x%04x x87sw=0x%04x "
        "mxcsr=0x%04x\n",
        n, zeiten[zeiten.size() / 2], zeiten.front(), zeiten.back(), messungen, steuerwort, statuswort,
        mxcsr);
    return 0;
}
