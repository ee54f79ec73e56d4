#include "normalzufall.h"
#include "numerik/genau/wurzel.h"

#include <cmath>

namespace {

const int Werte = 32768;

double form_Radius(Rechenweise w, int r1) {
    const double u1 = r1 / 32768.0;
    const double c = 1.0 - u1;  // in [1/32768, 1]: the logarithm stays finite
    return form_Wurzel(form_log(w, 1.0 / (c * c)));
}

double form_Sinus(Rechenweise w, int r2) {
    const double u2 = r2 / 32768.0;
    const double pi = form_acos(w, -1.0);
    return form_sin(w, 2.0 * pi * u2);
}

// One pair for each way, written once by fill_Normaltafeln and then only read.
Normaltafeln Tafeln[2];

bool fill_Normaltafeln(Rechenweise w) {
    Normaltafeln &t = Tafeln[w];
    for (int r = 0; r < Werte; ++r) {
        t.Radius[r] = form_Radius(w, r);
        t.Sinus[r] = form_Sinus(w, r);
    }
    return true;
}

}  // namespace

const Normaltafeln &get_Normaltafeln(Rechenweise w) {
    // Filled on the first start (or load) of a run of that way, in the
    // library's floating-point environment.  Runs on other threads may start
    // at the same moment: the initialisation of a local static is the
    // one-time set-up that makes every later reader see the whole tables.
    if (w == Rechenweise_Portabel) {
        static const bool portabel = fill_Normaltafeln(Rechenweise_Portabel);
        static_cast<void>(portabel);
    } else {
        static const bool plattform = fill_Normaltafeln(Rechenweise_Plattform);
        static_cast<void>(plattform);
    }
    return Tafeln[w];
}

void seed_Zufall(std::uint32_t &zustand, std::uint32_t seed) { zustand = seed; }
