// The portable sine and cosine.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "festkomma.h"
#include "festreihen.h"
#include "kreiskern.h"
#include "kreistafel.h"
#include "portabel.h"
#include "portabel_pfade.h"
#include "portabel_tafeln.h"
#include "rundung.h"
#include "winkelreduktion.h"

namespace portabel {

namespace {

const double Pi_viertel_unten = 0x1.921fb54442d18p-1;  // the double below pi/4
const double Groesster = 0x1.fffffffffffffp+1023;


// sin(n pi/2 + r) as hoch + tief for r = rh + rl, |r| <= pi/4 and a little,
// to within 2^-62 of the value (see the bound below); with no branch on
// the data, which the processor could not foretell.
//
// r = a + s with a = j/64 and |s| <= 1/128; sh = |rh| - a is exact
// (Sterbenz).  With A, B from the table:  value = A + B sh  (exact: p + pe,
// then v + ve) + B (rl + sin sh - sh) + A (cos s - 1) + Al + Bl sh, where
// cos s - 1 = -sh^2/2 + ... - sh rl to sh^8 and sin sh - sh to sh^7 (the
// terms left off below 2^-71 of A and 2^-74 of sh).  The tail is below
// 2^-14 of |A| + |B sh|; its roundings, the series' and the table's come to
// less than 2^-64 (|A| + |B sh|), and |A| + |B sh| < 2 |value| (for sin r
// with j >= 1 sin(a - 1/128) >= sin(a)/2, for j = 0 A = 0; for cos r both
// are above 0.7).  The sign: -1 for n & 2, times that of r for sin r.
inline void form_Kreiswert(int n, double rh, double rl, double &hoch, double &tief) {
    const std::uint64_t rbits = form_Bits(rh);
    const std::uint64_t vorzeichen_r = rbits & Vorzeichenbit;
    const double betrag = form_Double(rbits ^ vorzeichen_r);
    const double rest = form_Double(form_Bits(rl) ^ vorzeichen_r);
    // j = betrag 64 rounded, read from the low bits of the sum with 1.5 2^52.
    const double gerundet = betrag * 64.0 + 0x1.8p52;
    const int j = static_cast<int>(form_Bits(gerundet) & 63u);
    const double *z = Kreistafel_werte.w[n & 1][j];
    const double sh = betrag - (gerundet - 0x1.8p52) * (1.0 / 64);
    const double q = sh * sh, q2 = q * q;
    const double sinusrest = rest + (sh * q) * ((-1.0 / 6 + q * (1.0 / 120)) - q2 * (1.0 / 5040));
    const double kosinusrest =
        ((q2 * (1.0 / 24 - q * (1.0 / 720)) + (q2 * q2) * (1.0 / 40320)) - q * 0.5) - sh * rest;
    // Dekker's product of B and sh with B's halves from the table.
    const double g = 134217729.0 * sh, s1 = g - (g - sh), s2 = sh - s1;
    const double p = z[2] * sh;
    const double pe = ((z[4] * s1 - p) + z[4] * s2 + z[5] * s1) + z[5] * s2;
    double v, ve;
    add_Exakt(z[0], p, v, ve);
    const double schwanz =
        (((z[3] * sh + z[1] * kosinusrest) + (pe + z[1])) + (z[2] * sinusrest + z[0] * kosinusrest)) + ve;
    const std::uint64_t gerade = static_cast<std::uint64_t>(n & 1) - 1u;  // all ones for sin r
    const std::uint64_t vorzeichen = (static_cast<std::uint64_t>(n & 2) << 62) ^ (vorzeichen_r & gerade);
    hoch = form_Double(form_Bits(v) ^ vorzeichen);
    tief = form_Double(form_Bits(schwanz) ^ vorzeichen);
}

// (Cody and Waite's gives r = x exactly for |x| <= pi/4.)
inline void reduce_Schnell(double x, double betrag, int &k, Zweifach &r, double &fehler) {
    if (betrag <= Winkel_schnell_bis) {
        reduce_Winkel(x, k, r);
        fehler = 0x1p-104 * std::fabs(r.hoch) + 0x1p-136;
    } else {
        reduce_Winkel_Genau(x, k, r);
        fehler = 0x1p-102 * std::fabs(r.hoch);
    }
}

// sin(n pi/2 + x) where its rounding test decides; verschiebung 1 is cos.
inline bool try_Kreiswert(double x, int verschiebung, double &wert) {
    int k;
    Zweifach r;
    double fehler_r;
    reduce_Schnell(x, std::fabs(x), k, r, fehler_r);
    double hoch, tief;
    form_Kreiswert(k + verschiebung, r.hoch, r.tief, hoch, tief);
    return runde_Sicher_Kurz(hoch, tief, 0x1p-62 * std::fabs(hoch) + fehler_r, wert);
}

double form_Kreiswert_Genau(double x, int verschiebung, bool &entschieden) {
    // Cody and Waite's r where it is exact to 2^-103 of itself, else Payne
    // and Hanek's.
    int k = 0;
    Zweifach r{x, 0.0};
    const double betrag = std::fabs(x);
    if (betrag > Pi_viertel_unten) {
        if (betrag <= Winkel_schnell_bis) reduce_Winkel(x, k, r);
        if (betrag > Winkel_schnell_bis || std::fabs(r.hoch) < 0x1p-32) reduce_Winkel_Genau(x, k, r);
    }
    const Zweifach w = form_Kreiswert_Genau(k + verschiebung, r);
    double wert;
    entschieden = runde_Sicher(w.hoch, w.tief, 0x1p-98 * std::fabs(w.hoch), wert);
    return wert;
}

// The same in fixed point, from the fraction of x 2/pi to 2^-287.
double form_Kreiswert_Exakt(double x, int verschiebung, bool &entschieden) {
    int k = 0;
    Fest r;
    if (std::fabs(x) <= Pi_viertel_unten) {
        r = form_Fest(x);
    } else {
        std::uint32_t bruch[Festworte] = {};
        bool negativ;
        reduce_Winkel_Bruch(x, k, bruch, negativ);
        r = multipliziere_Fest(form_Fest(bruch, negativ), form_Fest(Fest_halbpi, false));
    }
    const int n = k + verschiebung;
    Fest w = (n & 1) ? form_Kosinus_Fest(r) : form_Sinus_Fest(r);
    if (n & 2) w.negativ = !w.negativ;
    double wert;
    entschieden = runde_Fest(w, 0, wert);
    return wert;
}

// NaN for NaN and infinities; cos x = 1 for |x| < 2^-27 (1 - x^2/2 lies
// within half a unit below 1), sin x = x for |x| < 2^-26 (x^3/6 is below
// half the spacing next to x).
inline bool ist_Sonderfall_Kosinus(double x, double &wert) {
    const double betrag = std::fabs(x);
    if (!(betrag <= Groesster)) return wert = x - x, true;
    if (betrag < 0x1p-27) return wert = 1.0, true;
    return false;
}

inline bool ist_Sonderfall_Sinus(double x, double &wert) {
    const double betrag = std::fabs(x);
    if (!(betrag <= Groesster)) return wert = x - x, true;
    if (betrag < 0x1p-26) return wert = x, true;
    return false;
}

}  // namespace

bool try_Kosinus(double x, double &wert) { return ist_Sonderfall_Kosinus(x, wert) || try_Kreiswert(x, 1, wert); }

bool try_Sinus(double x, double &wert) { return ist_Sonderfall_Sinus(x, wert) || try_Kreiswert(x, 0, wert); }

double form_Kosinus_Genau(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Kosinus(x, wert)) return wert;
    return form_Kreiswert_Genau(x, 1, entschieden);
}

double form_Sinus_Genau(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Sinus(x, wert)) return wert;
    return form_Kreiswert_Genau(x, 0, entschieden);
}

double form_Kosinus_Exakt(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Kosinus(x, wert)) return wert;
    return form_Kreiswert_Exakt(x, 1, entschieden);
}

double form_Sinus_Exakt(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Sinus(x, wert)) return wert;
    return form_Kreiswert_Exakt(x, 0, entschieden);
}

}  // namespace portabel

namespace {

inline double form_Kosinus_Einzeln(double x) {
    double wert;
    if (portabel::try_Kosinus(x, wert)) return wert;
    bool entschieden;
    wert = portabel::form_Kosinus_Genau(x, entschieden);
    return entschieden ? wert : portabel::form_Kosinus_Exakt(x, entschieden);
}

}  // namespace

double cos_Portabel(double x) { return form_Kosinus_Einzeln(x); }

double sin_Portabel(double x) {
    double wert;
    if (portabel::try_Sinus(x, wert)) return wert;
    bool entschieden;
    wert = portabel::form_Sinus_Genau(x, entschieden);
    return entschieden ? wert : portabel::form_Sinus_Exakt(x, entschieden);
}
