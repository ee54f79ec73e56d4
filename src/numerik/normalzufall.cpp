#include "normalzufall.h"

#include <cmath>

namespace {

const int Werte = 32768;

// Filled in the library's floating-point environment, on the first seeding.
bool Tafeln_gefuellt = false;

double form_Radius(int r1) {
    const double u1 = r1 / 32768.0;
    const double c = 1.0 - u1;  // in [1/32768, 1]: the logarithm stays finite
    return std::sqrt(std::log(1.0 / (c * c)));
}

double form_Sinus(int r2) {
    const double u2 = r2 / 32768.0;
    const double pi = std::acos(-1.0);
    return std::sin(2.0 * pi * u2);
}

}  // namespace

double Normalradius[Werte];
double Normalsinus[Werte];

void fill_Normaltafeln() {
    if (Tafeln_gefuellt) return;
    for (int r = 0; r < Werte; ++r) {
        Normalradius[r] = form_Radius(r);
        Normalsinus[r] = form_Sinus(r);
    }
    Tafeln_gefuellt = true;
}

void seed_Zufall(std::uint32_t &zustand, std::uint32_t seed) {
    fill_Normaltafeln();  // every sequence of deviates starts with a seed
    zustand = seed;
}
