// The arguments of a run start, held by the test.
#ifndef KAVREX_TESTS_LAUFDATEN_H
#define KAVREX_TESTS_LAUFDATEN_H

#include <cstdint>
#include <vector>

struct Laufdaten {
    std::vector<double> Startwert, Untergrenze, Obergrenze, Reservewerte, Startstreuung;
    std::vector<void *> Parameterzeiger;

    int N() const { return static_cast<int>(Startwert.size()); }
};

// n parameters, each in a box of its own with the start strictly inside,
// spreads of different sizes and pointer values the library must not
// follow.
inline Laufdaten beispiel_Lauf(int n) {
    Laufdaten d;
    for (int i = 0; i < n; ++i) {
        const double lo = -1.0 - i, hi = 2.0 + 0.5 * i;
        d.Untergrenze.push_back(lo);
        d.Obergrenze.push_back(hi);
        d.Startwert.push_back(lo + (hi - lo) * (i + 1) / (n + 2));
        d.Reservewerte.push_back(100.0 + i);
        d.Startstreuung.push_back(0.5 + 0.25 * i);
        d.Parameterzeiger.push_back(reinterpret_cast<void *>(std::uintptr_t{0x1000} + 16 * i));
    }
    return d;
}

#endif
