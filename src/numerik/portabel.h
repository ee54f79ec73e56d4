// The library's own cos, sin, log, exp and acos: the same double on every
// target, processor and kernel set, for runs that must replay anywhere.
//
// Each is computed from + - * / and sqrt of IEEE doubles alone, in a fixed
// order, with no fused multiply-add, no platform math function, no long
// double and no x87 operation (integer arithmetic reduces huge angles), in
// round to nearest, which the exports set before they compute.  For every
// argument the result is within one unit in the last place, and correctly
// rounded wherever the rounding test of the fast path or that of the
// precise path decides (all but a share of some 2^-45 of arguments, where
// the precise path's rounding is returned: see portabel_pfade.h).
//
// Special values: NaN gives NaN; cos and sin of an infinity NaN; exp
// overflows to +inf and underflows to subnormals and 0, correctly rounded;
// log(+-0) = -inf, log(x < 0) = NaN, log(+inf) = +inf; acos(|x| > 1) =
// NaN, acos(-1) is the double nearest pi, acos(1) = 0.
//
// The strategy's pow needs nothing of its own here: pow(x, 0.5) is
// sqrt(x) and pow(x, 2) is x * x, both correctly rounded already.
#ifndef KAVREX_NUMERIK_PORTABEL_H
#define KAVREX_NUMERIK_PORTABEL_H

#include <cstddef>

double cos_Portabel(double x);
double sin_Portabel(double x);
double log_Portabel(double x);
double exp_Portabel(double x);
double acos_Portabel(double x);

// ergebnis[i] = cos_Portabel(t[i]) for i < anzahl (the box mapping's
// cosines); ergebnis may be t.
void form_Kosinus_Portabel(const double *t, double *ergebnis, std::ptrdiff_t anzahl);

#endif
