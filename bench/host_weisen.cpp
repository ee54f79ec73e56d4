// How often the two ways of computing part: a platform run and a portable
// run from the same seed, each ranked by its own candidates, stepped side
// by side until a value a host reads differs in a bit, or the limit.
//   kavrex-bench-weisen [generations] [seeds] [N ...]   (10000, 5, 2 10 100)
// Prints per N and seed the first generation in which the two differ, or
// that they never did.  Where the platform's functions are correctly
// rounded on every argument a run meets, the two are the same run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kavrex.h"

namespace {

void verlange(int ergebnis, const char *aufruf) {
    if (ergebnis == 1) return;
    std::fprintf(stderr, "kavrex-bench-weisen: %s was refused\n", aufruf);
    std::exit(1);
}

const int Lambda = 10;

KavrexLauf *starte(int weise, int n, unsigned int seed) {
    std::vector<double> x0(n), lo(n, -5.0), hi(n, 5.0), s(n);
    for (int i = 0; i < n; ++i) {
        x0[i] = 1.0 + 0.01 * i;
        s[i] = 0.3 + 0.7 * i / n;
    }
    KavrexLauf *lauf = new_Lauf();
    verlange(lauf != nullptr, "new_Lauf");
    verlange(set_Rechenweise_r(lauf, weise), "set_Rechenweise_r");
    set_Saatwert_r(lauf, seed);
    verlange(set_Startwerte_r(lauf, x0.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n),
             "set_Startwerte_r");
    return lauf;
}

// One generation: reads the candidates into y, ranks them by a rotated
// ellipsoid and reports.
void schreite(KavrexLauf *lauf, int n, std::vector<double> &y) {
    double q[Lambda];
    int rang[Lambda];
    for (int k = 0; k < Lambda; ++k) {
        double *yk = &y[static_cast<std::size_t>(k) * n];
        verlange(get_Nachkommen_y_r(lauf, yk, k), "get_Nachkommen_y_r");
        double summe = 0, wert = 0;
        for (int i = 0; i < n; ++i) {
            summe += yk[i] - 0.25;
            wert += (1 + i) * summe * summe;
        }
        q[k] = wert;
        int j = k;
        for (; j > 0 && q[rang[j - 1]] > q[k]; --j) rang[j] = rang[j - 1];
        rang[j] = k;
    }
    verlange(set_BesteNachkommen_r(lauf, rang, Lambda), "set_BesteNachkommen_r");
}

}  // namespace

int main(int argc, char **argv) {
    const int generationen = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int saaten = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<int> groessen;
    for (int i = 3; i < argc; ++i) groessen.push_back(std::atoi(argv[i]));
    if (groessen.empty()) groessen = {2, 10, 100};
    for (int n : groessen) {
        int getrennt = 0;
        for (int s = 1; s <= saaten; ++s) {
            KavrexLauf *plattform = starte(KAVREX_PLATTFORM, n, static_cast<unsigned>(s));
            KavrexLauf *portabel = starte(KAVREX_PORTABEL, n, static_cast<unsigned>(s));
            std::vector<double> a(static_cast<std::size_t>(n) * Lambda), b(a.size());
            int teilung = 0;
            for (int g = 1; g <= generationen && teilung == 0; ++g) {
                schreite(plattform, n, a);
                schreite(portabel, n, b);
                if (std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) != 0 ||
                    get_Schrittweite_r(plattform) != get_Schrittweite_r(portabel))
                    teilung = g;
            }
            if (teilung != 0) ++getrennt;
            if (teilung != 0)
                std::printf("N=%d seed %d: the two ways part in generation %d\n", n, s, teilung);
            else
                std::printf("N=%d seed %d: the same run for %d generations\n", n, s, generationen);
            free_Lauf(plattform);
            free_Lauf(portabel);
        }
        std::printf("N=%d: %d of %d runs part within %d generations\n", n, getrennt, saaten, generationen);
    }
    return 0;
}
