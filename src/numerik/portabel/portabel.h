// The library's own cos, sin, log, exp and acos: the same double on every
// target, processor and kernel set, for runs that must replay anywhere.
//
// Each is computed from + - * / and sqrt of IEEE doubles alone, in a fixed
// order, with no fused multiply-add, no platform math function, no long
// double and no x87 operation (integer arithmetic reduces huge angles and
// carries the last path), in round to nearest without flush-to-zero, which
// the exports set before they compute.
//
// The result is correctly rounded for every argument whose value lies
// farther than some 2^-270 of itself from a midpoint between doubles (no
// double argument of these functions is known to come nearly that close:
// the hardest known need some 2^-120), and within half a unit and 2^-270
// otherwise.  A fast path decides for all but some 0.1 to 0.4 per cent of
// arguments, a path in sums of two doubles for all but some 2^-45 of
// those, one in fixed point for the rest (see portabel_pfade.h).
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

double cos_Portabel(double x);
double sin_Portabel(double x);
double log_Portabel(double x);
double exp_Portabel(double x);
double acos_Portabel(double x);

#endif
