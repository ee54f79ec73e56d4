/*
 * Passes each scalar call to the standard library's function; the array form goes through
 * cos_Portabel.
 */
#include "portabel.h"

#include <cmath>

double cos_Portabel(double x) { return std::cos(x); }
double sin_Portabel(double x) { return std::sin(x); }
double log_Portabel(double x) { return std::log(x); }
double exp_Portabel(double x) { return std::exp(x); }
double acos_Portabel(double x) { return std::acos(x); }
void form_Kosinus_Portabel(const double *t, double *c, std::ptrdiff_t anzahl) {
    // Each element is read before its slot is written, so c may equal t.
    for (std::ptrdiff_t i = 0; i < anzahl; ++i) c[i] = cos_Portabel(t[i]);
}
