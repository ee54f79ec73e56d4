// Runs in threads, through the exported functions: the time of a
// generation on the default run, on an object (the same seeded loop, so
// both compute the same generations) and on an object that computes the
// portable way, and the throughput of K threads, each stepping an object of
// its own, against one thread.
//   kavrex-bench-laeufe N [measurements]
// Prints medians of the measurements.  Every thread does the work one
// thread does alone, so K threads ideally take as long as one: the
// throughput ratio is K times one thread's time over K threads' time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include <thread>

#include "kavrex.h"

namespace {

void verlange(int ergebnis, const char *aufruf) {
    if (ergebnis == 1) return;
    std::fprintf(stderr, "kavrex-bench-laeufe: %s was refused\n", aufruf);
    std::exit(1);
}

const int Lambda = 10;

struct Arbeit {
    int n;
    KavrexLauf *lauf;  // nullptr: the default run
    unsigned int seed;
};

// One thread's work: runs of a fixed length, ranked by a rotated
// ellipsoid, on the default run or on an object.
void arbeite(const Arbeit &a) {
    const int n = a.n;
    std::vector<double> x0(n), lo(n, -5.0), hi(n, 5.0), s(n), y(static_cast<std::size_t>(n) * Lambda), q(Lambda);
    std::vector<int> rang(Lambda);
    for (int i = 0; i < n; ++i) {
        x0[i] = 1.0 + 0.01 * i;
        s[i] = 0.3 + 0.7 * i / n;
    }
    const int generationen = n <= 30 ? 400 : 100;
    const int laeufe = n <= 30 ? 30 : 2;
    for (int l = 0; l < laeufe; ++l) {
        const unsigned int seed = a.seed + static_cast<unsigned>(l);
        if (a.lauf == nullptr) {
            set_Saatwert(seed);
            verlange(set_Startwerte(x0.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n), "set_Startwerte");
        } else {
            set_Saatwert_r(a.lauf, seed);
            verlange(set_Startwerte_r(a.lauf, x0.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n),
                     "set_Startwerte_r");
        }
        for (int g = 0; g < generationen; ++g) {
            for (int k = 0; k < Lambda; ++k) {
                double *yk = &y[static_cast<std::size_t>(k) * n];
                verlange(a.lauf == nullptr ? get_Nachkommen_y(yk, k) : get_Nachkommen_y_r(a.lauf, yk, k),
                         "get_Nachkommen_y");
                double summe = 0, wert = 0;
                for (int i = 0; i < n; ++i) {
                    summe += yk[i] - 0.25;
                    wert += (1 + i) * summe * summe;
                }
                q[k] = wert;
            }
            std::iota(rang.begin(), rang.end(), 0);
            std::sort(rang.begin(), rang.end(), [&](int i, int j) { return q[i] < q[j]; });
            verlange(a.lauf == nullptr ? set_BesteNachkommen(rang.data(), Lambda)
                                       : set_BesteNachkommen_r(a.lauf, rang.data(), Lambda),
                     "set_BesteNachkommen");
        }
        if (a.lauf == nullptr)
            freeDll();
        else
            freeDll_r(a.lauf);
    }
}

int generationen_gesamt(int n) { return n <= 30 ? 400 * 30 : 100 * 2; }

// Seconds for K threads, each doing one thread's work on its own object.
double miss_Faeden(int n, int k) {
    std::vector<Arbeit> arbeit;
    for (int i = 0; i < k; ++i) {
        KavrexLauf *lauf = new_Lauf();
        if (lauf == nullptr) verlange(0, "new_Lauf");
        arbeit.push_back({n, lauf, 1000u + 100u * static_cast<unsigned>(i)});
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> faeden;
    for (const Arbeit &a : arbeit) faeden.emplace_back(arbeite, a);
    for (std::thread &f : faeden) f.join();
    const std::chrono::duration<double> zeit = std::chrono::steady_clock::now() - start;
    for (Arbeit &a : arbeit) free_Lauf(a.lauf);
    return zeit.count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 10;
    const int messungen = argc > 2 ? std::atoi(argv[2]) : 7;
    if (n < 1 || messungen < 1) {
        std::fprintf(stderr, "usage: kavrex-bench-laeufe N [measurements]\n");
        return 2;
    }
    KavrexLauf *lauf = new_Lauf();
    KavrexLauf *portabel = new_Lauf();
    if (lauf == nullptr || portabel == nullptr) verlange(0, "new_Lauf");
    verlange(set_Rechenweise_r(portabel, KAVREX_PORTABEL), "set_Rechenweise_r");
    // Default run, object and portable object in turn, so that all see the
    // machine alike.
    std::vector<double> schritte[3];
    KavrexLauf *const ziele[3] = {nullptr, lauf, portabel};
    for (KavrexLauf *ziel : ziele) arbeite({n, ziel, 1000u});
    for (int i = 0; i < messungen; ++i)
        for (int z = 0; z < 3; ++z) {
            const auto start = std::chrono::steady_clock::now();
            arbeite({n, ziele[z], 1000u});
            const std::chrono::duration<double, std::micro> zeit = std::chrono::steady_clock::now() - start;
            schritte[z].push_back(zeit.count() / generationen_gesamt(n));
        }
    free_Lauf(lauf);
    free_Lauf(portabel);
    const double s = median(schritte[0]), o = median(schritte[1]), p = median(schritte[2]);
    std::printf("N=%d default run %.4f us/generation, object %.4f us/generation (%.3fx), portable object %.4f "
                "us/generation (%.3fx the object)\n",
                n, s, o, o / s, p, p / o);
    std::vector<double> eins;
    for (int i = 0; i < messungen; ++i) eins.push_back(miss_Faeden(n, 1));
    const double t1 = median(eins);
    for (int k : {1, 2, 4, 8}) {
        std::vector<double> zeiten;
        for (int i = 0; i < messungen; ++i) zeiten.push_back(k == 1 ? eins[i] : miss_Faeden(n, k));
        const double tk = median(zeiten);
        std::printf("N=%d K=%d threads: %.4f s, throughput %.2fx one thread (%.2f of K)\n", n, k, tk, k * t1 / tk,
                    t1 / tk);
    }
    return 0;
}
