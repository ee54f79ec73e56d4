#include "normalzufall.h"

#include <cmath>

namespace {

const int Werte = 32768;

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

namespace {

bool form_Normaltafeln() {
    for (int r = 0; r < Werte; ++r) {
        Normalradius[r] = form_Radius(r);
        Normalsinus[r] = form_Sinus(r);
    }
    return true;
}

}  // namespace

void fill_Normaltafeln() {
    // Filled once, on the first seeding, in the library's floating-point
    // environment.  Runs on other threads may seed at the same moment: the
    // initialisation of a local static is the one-time set-up that makes
    // every later reader see the whole tables.
    static const bool gefuellt = form_Normaltafeln();
    static_cast<void>(gefuellt);
}

void seed_Zufall(std::uint32_t &zustand, std::uint32_t seed) {
    fill_Normaltafeln();  // every sequence of deviates starts with a seed
    zustand = seed;
}
