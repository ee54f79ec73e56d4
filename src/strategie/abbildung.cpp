#include "abbildung.h"

#include <cmath>

double get_Pi() {
    // acos(-1) once: always the same double, and the first call comes from
    // a run start, in the library's floating-point environment.
    static const double pi = std::acos(-1.0);
    return pi;
}

double map_Box(double y, double lo, double hi) {
    return map_Box_Kosinus(std::cos(shift_Winkel(y, get_Pi() / 2)), lo, hi);
}

double map_Winkel(double x, double lo, double hi) {
    // A fixed parameter (lo = hi) sits at angle 0, where map_Box gives lo.
    if (lo == hi) return 0.0;
    double a = (2 * x - (lo + hi)) / (lo - hi);
    // A start value on a bound can land just past +-1 through rounding, one
    // outside the box beyond it: both mean the nearest bound, not NaN.
    if (a > 1.0) a = 1.0;
    if (a < -1.0) a = -1.0;
    return std::acos(a) - get_Pi() / 2;
}
