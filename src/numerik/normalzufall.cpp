#include "normalzufall.h"

#include <cmath>

#include "strategie/zustand.h"

namespace {

const int Werte = 32768;

// A deviate depends on r1 only through its radius and on r2 only through
// its sine, and each takes only 32768 values: both are tabulated once, each
// entry exactly what the formula gives for its argument.  Filled in the
// library's floating-point environment, on the first run start.
double Radius[Werte];
double Sinus[Werte];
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

void fill_Normaltafeln() {
    if (Tafeln_gefuellt) return;
    for (int r = 0; r < Werte; ++r) {
        Radius[r] = form_Radius(r);
        Sinus[r] = form_Sinus(r);
    }
    Tafeln_gefuellt = true;
}

void seed_Zufall(std::uint32_t seed) {
    fill_Normaltafeln();  // every sequence of deviates starts with a seed
    Zustand.Zufall = seed;
}

int next_Zufall() {
    Zustand.Zufall = Zustand.Zufall * 214013u + 2531011u;
    return static_cast<int>((Zustand.Zufall >> 16) & 0x7FFFu);
}

// Sine branch of Box-Muller.
double form_Normalzufall(int r1, int r2) { return form_Sinus(r2) * form_Radius(r1); }

double get_Normalzufall() {
    const int r1 = next_Zufall();
    const int r2 = next_Zufall();
    return Sinus[r2] * Radius[r1];
}
