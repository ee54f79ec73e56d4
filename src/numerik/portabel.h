// Placeholder until the library's own functions land: the platform's.
#ifndef KAVREX_NUMERIK_PORTABEL_H
#define KAVREX_NUMERIK_PORTABEL_H

#include <cstddef>

double cos_Portabel(double x);
double sin_Portabel(double x);
double log_Portabel(double x);
double exp_Portabel(double x);
double acos_Portabel(double x);
void form_Kosinus_Portabel(const double *t, double *c, std::ptrdiff_t anzahl);

#endif
