// The table of the portable sine and cosine's fast path, shared by the
// scalar path and the box mapping's vectors.
#ifndef KAVREX_NUMERIK_PORTABEL_KREISTAFEL_H
#define KAVREX_NUMERIK_PORTABEL_KREISTAFEL_H

#include <cstdint>

#include "portabel_tafeln.h"

namespace portabel {

// Row [n & 1][j] for sin r (0) and cos r (1) of r = j/64 + s: A and B of
// A cos s + B sin s (sin a, cos a and cos a, -sin a), each as two doubles,
// and B's leading double split in halves of 26 bits for Dekker's product.
struct Kreistafel {
    double w[2][52][6];
};

constexpr Kreistafel form_Kreistafel() {
    Kreistafel t{};
    for (int j = 0; j < 52; ++j) {
        const double *k = Kreis[j];
        const double zeile[2][4] = {{k[0], k[1], k[2], k[3]}, {k[2], k[3], -k[0], -k[1]}};
        for (int f = 0; f < 2; ++f) {
            const double b = zeile[f][2], g = 134217729.0 * b, b1 = g - (g - b);
            const double w[6] = {zeile[f][0], zeile[f][1], zeile[f][2], zeile[f][3], b1, b - b1};
            for (int i = 0; i < 6; ++i) t.w[f][j][i] = w[i];
        }
    }
    return t;
}

inline constexpr Kreistafel Kreistafel_werte = form_Kreistafel();

inline constexpr std::uint64_t Vorzeichenbit = 0x8000000000000000ull;

}  // namespace portabel

#endif
