// What a host can see of the library's state through the exported
// functions: the counters and, while a run is active, every value of every
// served row and of the record array.  Snapshots compare to the bit, so
// that a refused call can be shown to have changed nothing.
#ifndef KAVREX_TESTS_ZUSTANDSBILD_H
#define KAVREX_TESTS_ZUSTANDSBILD_H

#include <functional>
#include <vector>

#include "hilfen/ulps.h"
#include "kavrex.h"

struct Zustandsbild {
    int generation = 0;
    double schrittweite = 0;
    bool lauf = false;
    // Row by row y, w, std (N each) and Q, then the records' Q, y, w, std.
    std::vector<double> werte;
};

// A run of n parameters and at most saetze offspring (records the library
// leaves unwritten stay null); nach_Aufruf, if given, runs after every call
// into the library.
inline Zustandsbild lies_Zustandsbild(int n, int saetze = 10, const std::function<void()> &nach_Aufruf = {}) {
    auto danach = [&] {
        if (nach_Aufruf) nach_Aufruf();
    };
    Zustandsbild b;
    b.generation = get_GenerationNummer();
    danach();
    b.schrittweite = get_Schrittweite();
    danach();
    std::vector<double> v(n);
    for (int zeile = 0; zeile < 10; ++zeile)
        for (auto lies : {get_Nachkommen_y, get_Nachkommen_w, get_Nachkommen_std, get_Nachkommen_Q}) {
            const bool gelesen = lies(v.data(), zeile) == 1;
            danach();
            if (!gelesen) continue;
            b.lauf = true;
            b.werte.insert(b.werte.end(), v.begin(), v.begin() + (lies == get_Nachkommen_Q ? 1 : n));
        }
    std::vector<Nachkommen> s(saetze, Nachkommen{});
    const bool gelesen = get_Nachkommen(s.data()) == 1;
    danach();
    if (gelesen)
        for (const Nachkommen &r : s) {
            if (r.y == nullptr) break;
            b.werte.push_back(r.Q);
            for (Matrix m : {r.y, r.w, r.std})
                for (int i = 0; i < n; ++i) b.werte.push_back(m[i][0]);
        }
    return b;
}

inline bool operator==(const Zustandsbild &a, const Zustandsbild &b) {
    return a.generation == b.generation && bitgleich(a.schrittweite, b.schrittweite) && a.lauf == b.lauf &&
           bitgleich(a.werte, b.werte);
}

#endif
