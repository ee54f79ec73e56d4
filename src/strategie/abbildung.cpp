#include "abbildung.h"

#include <cmath>

double get_Pi(Rechenweise w) {
    // acos(-1) once for each way: always the same double, and the first call
    // comes from a run start, in the library's floating-point environment.
    if (w == Rechenweise_Portabel) {
        static const double portabel = form_acos(Rechenweise_Portabel, -1.0);
        return portabel;
    }
    static const double pi = form_acos(Rechenweise_Plattform, -1.0);
    return pi;
}

double map_Box(Rechenweise w, double y, double lo, double hi) {
    const double t = shift_Winkel(y, get_Pi(w) / 2);
    double c;
    form_Kosinus_weise(w, &t, &c, 1);
    return map_Box_Kosinus(c, lo, hi);
}

double map_Winkel(Rechenweise w, double x, double lo, double hi) {
    // A fixed parameter (lo = hi) sits at angle 0, where map_Box gives lo.
    if (lo == hi) return 0.0;
    double a = (2 * x - (lo + hi)) / (lo - hi);
    // A start value on a bound can land just past +-1 through rounding, one
    // outside the box beyond it: both mean the nearest bound, not NaN.
    if (a > 1.0) a = 1.0;
    if (a < -1.0) a = -1.0;
    return form_acos(w, a) - get_Pi(w) / 2;
}

namespace {

// a moved by the multiple of 2 pi that brings it nearest to mitte.
double move_Periode(double a, double mitte, double zweipi) {
    const double k = std::floor((mitte - a) / zweipi + 0.5);
    return a + k * zweipi;
}

}  // namespace

double map_Winkel_Naechster(Rechenweise w, double x, double lo, double hi, double mitte) {
    const double pi = get_Pi(w);
    const double a = map_Winkel(w, x, lo, hi);
    const double gerade = move_Periode(a, mitte, 2 * pi);
    const double spiegel = move_Periode(pi - a, mitte, 2 * pi);
    return std::fabs(spiegel - mitte) < std::fabs(gerade - mitte) ? spiegel : gerade;
}
