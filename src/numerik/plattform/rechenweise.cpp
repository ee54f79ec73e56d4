/*
 * Picks the C run-time's function or the library's own from w alone, call by call; any value but
 * Rechenweise_Portabel means the run-time. Nothing is remembered, so a run has to pass the same w
 * throughout.
 */
#include "rechenweise.h"

#include <cmath>

#include "kosinus.h"
#include "kosinusreihe.h"
#include "numerik/portabel/portabel.h"
#include "numerik/genau/wurzel.h"

double form_exp(Rechenweise w, double x) { return w == Rechenweise_Portabel ? exp_Portabel(x) : std::exp(x); }

double form_acos(Rechenweise w, double x) { return w == Rechenweise_Portabel ? acos_Portabel(x) : std::acos(x); }

double form_sin(Rechenweise w, double x) { return w == Rechenweise_Portabel ? sin_Portabel(x) : std::sin(x); }

double form_log(Rechenweise w, double x) { return w == Rechenweise_Portabel ? log_Portabel(x) : std::log(x); }

// pow stays on the platform side because its last bit may differ from a square root's.
double form_Potenz_halb(Rechenweise w, double x) { return w == Rechenweise_Portabel ? form_Wurzel(x) : std::pow(x, 0.5); }

double form_Potenz_zwei(Rechenweise w, double x) { return w == Rechenweise_Portabel ? x * x : std::pow(x, 2); }

void form_Kosinus_weise(Rechenweise w, const double *t, double *c, std::ptrdiff_t anzahl) {
    // Tested once per array, not per angle.
    if (w == Rechenweise_Portabel)
        form_Kosinus_Portabel(t, c, anzahl);
    else
        form_Kosinus(t, c, anzahl);
}
