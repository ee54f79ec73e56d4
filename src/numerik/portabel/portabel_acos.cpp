// The portable arc cosine.
#include <cmath>

#include "festkomma.h"
#include "festreihen.h"
#include "kreiskern.h"
#include "portabel.h"
#include "portabel_pfade.h"
#include "portabel_tafeln.h"
#include "rundung.h"
#include "numerik/genau/wurzel.h"

namespace portabel {

namespace {

// NaN stays NaN, |x| > 1 gives NaN.
inline bool ist_Sonderfall_Arkuskosinus(double x, double &wert) {
    if (x != x) return wert = x + x, true;
    if (x > 1.0 || x < -1.0) return wert = (x - x) / (x - x), true;
    return false;
}

// acos x from y = yh + yl with asin y, y in [0, 1/2]:
//   |x| <= 1/2: y = |x|,               acos x = pi/2 - sign(x) asin y;
//   |x| > 1/2:  y = sqrt((1 - |x|)/2), acos x = 2 asin y or pi - 2 asin y.
// 1 - |x| and the halving are exact, y's tail comes from the exact square
// of yh; so y is exact to 2^-104 of itself.
struct Argument {
    double yh, yl;
    int fall;  // 0: pi/2 - asin y, 1: pi/2 + asin y, 2: 2 asin y, 3: pi - 2 asin y
};

inline Argument reduce_Arkuskosinus(double x) {
    const double betrag = std::fabs(x);
    if (betrag <= 0.5) return Argument{betrag, 0.0, x < 0 ? 1 : 0};
    const double w = (1.0 - betrag) * 0.5;
    const double yh = form_Wurzel(w);
    double p, pe;
    multipliziere_Exakt(yh, yh, p, pe);
    const double yl = yh > 0 ? ((w - p) - pe) / (yh + yh) : 0.0;
    return Argument{yh, yl, x < 0 ? 3 : 2};
}

// asin(a + h) = A0 + A1 h + h^2 (A2 + ... + A10 h^8), a = i/64, |h| <= 1/128,
// the rest below 2^-72 of the value.  h = hh + yl with hh = yh - a exact
// (Sterbenz); yl enters through A1 and, for |A2| <= 0.39, 2 A2 hh.  Every
// term but A0 is below 2^-6 of asin y and is rounded within 2^-51 of itself
// at most: less than 2^-64 of the value in all.
inline void form_Arkussinus(double yh, double yl, double &hoch, double &tief) {
    const int i = static_cast<int>(yh * 64.0 + 0.5);
    const double *c = Asin_Tafel[i];
    const double hh = yh - i * (1.0 / 64);
    const double q = hh * hh;
    const double reihe =
        q * (c[4] + hh * (c[5] + hh * (c[6] + hh * (c[7] + hh * (c[8] + hh * (c[9] + hh * (c[10] + hh * (c[11] + hh * c[12]))))))));
    double p, pe, v, ve;
    multipliziere_Exakt(c[2], hh, p, pe);
    add_Exakt(c[0], p, v, ve);
    const double schwanz = ((c[2] * yl + c[3] * hh + (c[4] + c[4]) * hh * yl) + (pe + c[1])) + reihe + ve;
    add_Exakt(v, schwanz, hoch, tief);
}

// acos from asin y = (ah, al) for the case.
inline void form_Arkuskosinus(int fall, double ah, double al, double &hoch, double &tief) {
    if (fall == 2) {
        hoch = 2.0 * ah, tief = 2.0 * al;
        return;
    }
    const double basis_h = fall == 3 ? Pi_hoch : Halbpi_hoch, basis_l = fall == 3 ? Pi_tief : Halbpi_tief;
    const double faktor = fall == 0 ? -1.0 : (fall == 1 ? 1.0 : -2.0);
    double v, ve;
    add_Exakt(basis_h, faktor * ah, v, ve);
    hoch = v, tief = (ve + basis_l) + faktor * al;
}

}  // namespace

// The result is at least 2 asin y or above 1: the bound 2^-62 covers the
// series' 2^-64 and the roundings of the last sums.
bool try_Arkuskosinus(double x, double &wert) {
    if (ist_Sonderfall_Arkuskosinus(x, wert)) return true;
    const Argument y = reduce_Arkuskosinus(x);
    double ah, al, hoch, tief;
    form_Arkussinus(y.yh, y.yl, ah, al);
    form_Arkuskosinus(y.fall, ah, al, hoch, tief);
    return runde_Sicher(hoch, tief, 0x1p-62 * hoch, wert);
}

// One Newton step from the fast path's asin y, phi: phi + (y - sin phi) /
// cos phi, with sin phi in sums of two doubles (to 2^-101) and cos phi =
// sqrt(1 - y^2) in doubles (the step is some 2^-63 of phi, so its own
// error is 2^-115); the step's quadratic error is below 2^-120.
double form_Arkuskosinus_Genau(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Arkuskosinus(x, wert)) return wert;
    const Argument y = reduce_Arkuskosinus(x);
    double ah, al;
    form_Arkussinus(y.yh, y.yl, ah, al);
    const Zweifach phi{ah, al};
    const Zweifach sinus = form_Kreiswert_Genau(0, phi);
    const Zweifach abstand = add_Zweifach(Zweifach{y.yh, y.yl}, negate_Zweifach(sinus));
    const double schritt = abstand.hoch / form_Wurzel(1.0 - y.yh * y.yh);
    const Zweifach asin_y = add_Zweifach(phi, Zweifach{schritt, 0.0});
    double hoch, tief;
    form_Arkuskosinus(y.fall, asin_y.hoch, asin_y.tief, hoch, tief);
    const Zweifach a = form_Zweifach(hoch, tief);
    entschieden = runde_Sicher(a.hoch, a.tief, 0x1p-97 * a.hoch, wert);
    return wert;
}

// In fixed point: y itself (for |x| > 1/2 sqrt(w) by two Newton steps
// from y's two doubles), asin y by two Newton steps phi + (y - sin phi) /
// cos phi from the fast path's 2^-64.
double form_Arkuskosinus_Exakt(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Arkuskosinus(x, wert)) return wert;
    if (x == 1.0 || x == -1.0) return form_Arkuskosinus_Genau(x, entschieden);
    const Argument y = reduce_Arkuskosinus(x);
    double ah, al;
    form_Arkussinus(y.yh, y.yl, ah, al);
    Fest ziel = add_Fest(form_Fest(y.yh), form_Fest(y.yl));
    if (y.fall >= 2) {
        const Fest w = form_Fest((1.0 - std::fabs(x)) * 0.5);
        for (int i = 0; i < 2; ++i) ziel = halbiere_Fest(add_Fest(ziel, dividiere_Fest(w, ziel)), 1);
    }
    Fest phi = add_Fest(form_Fest(ah), form_Fest(al));
    for (int i = 0; i < 2; ++i)
        phi = add_Fest(phi, dividiere_Fest(sub_Fest(ziel, form_Sinus_Fest(phi)), form_Kosinus_Fest(phi)));
    Fest a;
    if (y.fall == 0)
        a = sub_Fest(form_Fest(Fest_halbpi, false), phi);
    else if (y.fall == 1)
        a = add_Fest(form_Fest(Fest_halbpi, false), phi);
    else if (y.fall == 2)
        a = add_Fest(phi, phi);
    else
        a = sub_Fest(form_Fest(Fest_pi, false), add_Fest(phi, phi));
    entschieden = runde_Fest(a, 0, wert);
    return wert;
}

}  // namespace portabel

double acos_Portabel(double x) {
    double wert;
    if (portabel::try_Arkuskosinus(x, wert)) return wert;
    bool entschieden;
    wert = portabel::form_Arkuskosinus_Genau(x, entschieden);
    return entschieden ? wert : portabel::form_Arkuskosinus_Exakt(x, entschieden);
}
