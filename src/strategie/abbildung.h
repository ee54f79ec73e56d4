// Every parameter is carried as an angle: the box value is the midpoint of
// its interval plus half the width times the sine of the angle, so no
// angle can leave the box.
#ifndef KAVREX_STRATEGIE_ABBILDUNG_H
#define KAVREX_STRATEGIE_ABBILDUNG_H

#include <algorithm>
#include <cmath>

#include "numerik/plattform/rechenweise.h"

// pi as acos(-1) computed the way w computes.
double get_Pi(Rechenweise w);
inline double get_Pi() { return get_Pi(Rechenweise_Plattform); }
// Box value of angle y; -pi/2 gives lo, +pi/2 gives hi, every angle a value
// in [min(lo, hi), max(lo, hi)].  The cosine is the one of way w.
double map_Box(Rechenweise w, double y, double lo, double hi);
inline double map_Box(double y, double lo, double hi) { return map_Box(Rechenweise_Plattform, y, lo, hi); }
// The same in two halves, for loops over many angles: the shifted angle
// y - halbpi, with halbpi = get_Pi() / 2, and the box value from its
// cosine.  The cosine of the shifted angle is the sine of y; this form is
// the one whose rounding the library's results are built on.
inline double shift_Winkel(double y, double halbpi) { return y - halbpi; }
// The midpoint (lo + hi) / 2 is rounded to an ulp of its own, not of the
// bound, so at an angle near +-pi/2 the sum can land a few units past the
// bound: such a value is the bound, so that a host never receives one
// outside [min(lo, hi), max(lo, hi)].  The angle stays as it is.
inline double clamp_Intervall(double x, double lo, double hi) {
    const double unten = std::min(lo, hi);
    const double oben = std::max(lo, hi);
    return x < unten ? unten : x > oben ? oben : x;
}
inline double map_Box_Kosinus(double kosinus, double lo, double hi) {
    return clamp_Intervall(kosinus * (hi - lo) / 2 + (lo + hi) / 2, lo, hi);
}
// Angle of box value x; a value on or beyond a bound gives that bound's
// angle, equal bounds give angle 0.
double map_Winkel(Rechenweise w, double x, double lo, double hi);
inline double map_Winkel(double x, double lo, double hi) { return map_Winkel(Rechenweise_Plattform, x, lo, hi); }
// The angle of box value x nearest to angle mitte: map_Box has two
// preimages a period, map_Winkel's a and its mirror pi - a, each repeated
// every 2 pi; of the four nearest mitte the nearest, a's on a tie.
double map_Winkel_Naechster(Rechenweise w, double x, double lo, double hi, double mitte);

#endif
