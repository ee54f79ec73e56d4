// Straightforward form, kept as the reference the fast library code is
// compared against bit for bit.  Do not optimise.
#include "referenz/referenz.h"
#include "numerik/genau/wurzel.h"

#include <cmath>

namespace referenz {

void seed_Zufall(std::uint32_t seed) { Zustand.Zufall = seed; }

int next_Zufall() {
    Zustand.Zufall = Zustand.Zufall * 214013u + 2531011u;
    return static_cast<int>((Zustand.Zufall >> 16) & 0x7FFFu);
}

double form_Normalzufall(int r1, int r2) {
    // Sine branch of Box-Muller.  c lies in [1/32768, 1], so the logarithm
    // is always finite.
    const double u1 = r1 / 32768.0;
    const double u2 = r2 / 32768.0;
    const double c = 1.0 - u1;
    const double rho = form_Wurzel(std::log(1.0 / (c * c)));
    const double pi = std::acos(-1.0);
    return std::sin(2.0 * pi * u2) * rho;
}

double get_Normalzufall() {
    const int r1 = next_Zufall();
    const int r2 = next_Zufall();
    return form_Normalzufall(r1, r2);
}

}  // namespace referenz
