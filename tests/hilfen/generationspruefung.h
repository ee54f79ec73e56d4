// What a host is promised of every generation, checked through the
// exported functions: every value finite, every box value inside the
// closed interval of its parameter, exactly.
#ifndef KAVREX_TESTS_GENERATIONSPRUEFUNG_H
#define KAVREX_TESTS_GENERATIONSPRUEFUNG_H

#include <cmath>
#include <vector>

#include "kavrex.h"

struct Verstoesse {
    int nicht_endlich = 0;  // y, w or std
    int ausserhalb = 0;     // y outside [min(lo, hi), max(lo, hi)]
    int verweigert = 0;     // get_Nachkommen refused
    bool keine() const { return nicht_endlich == 0 && ausserhalb == 0 && verweigert == 0; }
};

// All lambda records of the current generation, not only the rows the row
// accessors serve.
inline Verstoesse pruefe_Generation(const std::vector<double> &lo, const std::vector<double> &hi,
                                    int lambda) {
    Verstoesse v;
    std::vector<Nachkommen> records(lambda);
    if (get_Nachkommen(records.data()) != 1) {
        v.verweigert = 1;
        return v;
    }
    const int n = static_cast<int>(lo.size());
    for (const Nachkommen &r : records)
        for (int i = 0; i < n; ++i) {
            const double y = r.y[i][0];
            v.nicht_endlich += !(std::isfinite(y) && std::isfinite(r.w[i][0]) && std::isfinite(r.std[i][0]));
            v.ausserhalb += y < std::fmin(lo[i], hi[i]) || y > std::fmax(lo[i], hi[i]);
        }
    return v;
}

#endif
