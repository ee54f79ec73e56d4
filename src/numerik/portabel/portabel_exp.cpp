// The portable exponential.
#include <cmath>
#include <cstdint>

#include "festkomma.h"
#include "festreihen.h"
#include "portabel.h"
#include "portabel_pfade.h"
#include "portabel_tafeln.h"
#include "rundung.h"

namespace portabel {

namespace {

const double Runder = 0x1.8p52;

// NaN stays NaN; above 710 the value overflows, below -746 it rounds to 0
// (exp(-746) < 2^-1076); between, the scaling rounds at the ends.
inline bool ist_Sonderfall_Exponential(double x, double &wert) {
    if (x != x) return wert = x + x, true;
    if (x > 710.0) return wert = 0x1p1023 * 2.0, true;
    if (x < -746.0) return wert = 0.0, true;
    return false;
}

// x = (128 e + i) ln2/128 + r with |r| <= ln2/256 and a little: |k| < 2^18,
// so k Ln2_128_1 and k Ln2_128_2 are exact, and so is t (Sterbenz).
inline void reduce_Exponent(double x, int &e, int &i, double &t, double &kd) {
    kd = (x * Eins_durch_ln2_128 + Runder) - Runder;
    const int k = static_cast<int>(kd);
    i = k & 127;
    e = (k - i) / 128;
    t = x - kd * Ln2_128_1;
}

}  // namespace

// exp x = 2^e T (1 + r + P), T = 2^(i/128) from the table, P = r^2/2 + ...
// + r^7/5040 (the rest below 2^-83) from r's leading double (its tail
// enters linearly).  r = rh + rl to 2^-112.  T (1 + r + P) = Th + Th rh
// (exact: v + ve) + Th (P + rl) + Tl (1 + rh) with a tail below 2^-17 Th
// whose roundings come to less than 2^-66 of the value.
bool try_Exponential(double x, double &wert) {
    if (ist_Sonderfall_Exponential(x, wert)) return true;
    int e, i;
    double t, kd;
    reduce_Exponent(x, e, i, t, kd);
    double rh, rl;
    add_Exakt(t, -(kd * Ln2_128_2), rh, rl);
    rl -= kd * Ln2_128_3;
    const double P =
        (rh * rh) * (0.5 + rh * (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720 + rh * (1.0 / 5040))))));
    const double th = Zweihoch[i][0], tl = Zweihoch[i][1];
    double m, me, v, ve;
    multipliziere_Exakt(th, rh, m, me);
    add_Geordnet(th, m, v, ve);
    const double schwanz = ((tl * rh + me) + (tl + th * (P + rl))) + ve;
    return runde_Sicher_Skaliert(v, schwanz, 0x1p-63 * v, e, wert);
}

// The same in sums of two doubles: r to 2^-110 (the product k Ln2_128_3
// exact), exp r by its Taylor series to r^11 (the rest below 2^-130).
double form_Exponential_Genau(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Exponential(x, wert)) return wert;
    if (x < 0x1p-30 && x > -0x1p-30) {
        // 1 + x + x^2/2 (exact as 1, x, q + qe) + x^3/6 (1 + x/4 + x^2/20),
        // the rest below 2^-150.
        double q, qe;
        multipliziere_Exakt(x, x, q, qe);
        q *= 0.5, qe *= 0.5;
        const double rest = qe + (x * q) * (1.0 / 3 + x * (1.0 / 12 + x * (1.0 / 60)));
        entschieden = runde_Summe(1.0, x, q, rest, 0x1p-50 * (rest < 0 ? -rest : rest) + 0x1p-150, wert);
        return wert;
    }
    int e, i;
    double t, kd;
    reduce_Exponent(x, e, i, t, kd);
    double u, ue, w, we;
    add_Exakt(t, -(kd * Ln2_128_2), u, ue);
    multipliziere_Exakt(kd, Ln2_128_3, w, we);
    const Zweifach r = add_Zweifach(Zweifach{u, ue}, Zweifach{-w, -we});
    const Zweifach p = form_Reihe(Fakultaet_kehrwert, 11, 1.0, r);
    const Zweifach y = multipliziere_Zweifach(Zweifach{Zweihoch[i][0], Zweihoch[i][1]}, p);
    entschieden = runde_Sicher_Skaliert(y.hoch, y.tief, 0x1p-98 * y.hoch, e, wert);
    return wert;
}

// In fixed point: x = k ln2 + r, exp r by its series.
double form_Exponential_Exakt(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Exponential(x, wert)) return wert;
    const double kd = (x * (Eins_durch_ln2_128 * (1.0 / 128)) + Runder) - Runder;
    const int k = static_cast<int>(kd);
    const Fest kln2 = multipliziere_Fest(form_Fest(Fest_ln2, k < 0), static_cast<std::uint32_t>(k < 0 ? -k : k));
    entschieden = runde_Fest(form_Exponential_Fest(sub_Fest(form_Fest(x), kln2)), k, wert);
    return wert;
}

}  // namespace portabel

double exp_Portabel(double x) {
    double wert;
    if (portabel::try_Exponential(x, wert)) return wert;
    bool entschieden;
    wert = portabel::form_Exponential_Genau(x, entschieden);
    return entschieden ? wert : portabel::form_Exponential_Exakt(x, entschieden);
}
