// How a run computes the mathematical functions of the strategy (the box
// mapping's cosine, the sine and logarithm of the deviate tables, the
// exponential of the step size, the powers of the constants, and the arc
// cosine of the start and of pi): with the C run-time's, each platform's
// own, or with the library's own, which give the same bits on every
// platform and processor.  + - * / and sqrt are the same everywhere anyway.
#ifndef KAVREX_NUMERIK_RECHENWEISE_H
#define KAVREX_NUMERIK_RECHENWEISE_H

#include <cstddef>

enum Rechenweise { Rechenweise_Plattform = 0, Rechenweise_Portabel = 1 };

double form_exp(Rechenweise w, double x);
double form_acos(Rechenweise w, double x);
double form_sin(Rechenweise w, double x);
double form_log(Rechenweise w, double x);
// pow(x, 0.5) and pow(x, 2.0) of the platform; their correctly rounded
// values sqrt(x) and x * x in the portable way.
double form_Potenz_halb(Rechenweise w, double x);
double form_Potenz_zwei(Rechenweise w, double x);
// c[i] = cos(t[i]) for i < anzahl, the platform's or the portable one; c may
// be t.
void form_Kosinus_weise(Rechenweise w, const double *t, double *c, std::ptrdiff_t anzahl);

#endif
