// Straightforward form, kept as the reference the fast library code is
// compared against bit for bit.  Do not optimise.
#include "referenz/referenz.h"

#include <algorithm>
#include <cmath>

namespace referenz {

double get_Pi() { return std::acos(-1.0); }

double map_Box(double y, double lo, double hi) {
    // The cosine of the shifted angle is the sine of y; this form is the
    // one whose rounding the library's results are built on.
    double x = std::cos(y - get_Pi() / 2) * (hi - lo) / 2 + (lo + hi) / 2;
    // Rounding can carry it a few units past a bound: it is the bound.
    if (x < std::min(lo, hi)) x = std::min(lo, hi);
    if (x > std::max(lo, hi)) x = std::max(lo, hi);
    return x;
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

}  // namespace referenz
