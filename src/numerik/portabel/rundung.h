// The rounding test of the portable functions and what it needs of the
// bits of a double.  A value is known as hoch + tief within fehler; where
// every number of that interval rounds to the same double, that double is
// the correctly rounded value, and the caller is done.  Otherwise it asks
// a more precise computation.
#ifndef KAVREX_NUMERIK_RUNDUNG_H
#define KAVREX_NUMERIK_RUNDUNG_H

#include <cstdint>
#include <cstring>

#include "zweifach.h"

namespace portabel {

inline std::uint64_t form_Bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline double form_Double(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// An integer below 2^53 as a double, exactly, with no 64-bit conversion
// (which 32-bit x86 would do on the x87 unit).
inline double form_Ganzzahl(std::uint64_t w) {
    return static_cast<double>(static_cast<std::uint32_t>(w >> 32)) * 4294967296.0 +
           static_cast<double>(static_cast<std::uint32_t>(w));
}

// 2^e for -1022 <= e <= 1023.
inline double form_Zweihoch(int e) { return form_Double(static_cast<std::uint64_t>(e + 1023) << 52); }

// hoch + tief is the value, |tief| small against |hoch|, fehler >= 0 a
// bound on its distance from the exact one that also covers the two
// roundings below (some 2^-104 of the value).  Rounding is monotonic: where
// both ends round alike, every point between does.
inline bool runde_Sicher(double hoch, double tief, double fehler, double &wert) {
    double s, e;
    add_Exakt(hoch, tief, s, e);
    const double unten = s + (e - fehler);
    const double oben = s + (e + fehler);
    wert = unten;
    return unten == oben;
}

// The same for |tief| <= 2^-12 |hoch|, with no sum of hoch and tief first:
// tief -+ fehler is rounded within 2^-52 |tief| <= 2^-64 |hoch|, which
// fehler must cover too.
inline bool runde_Sicher_Kurz(double hoch, double tief, double fehler, double &wert) {
    const double unten = hoch + (tief - fehler);
    const double oben = hoch + (tief + fehler);
    wert = unten;
    return unten == oben;
}

// The same for the value (hoch + tief) 2^e with 1/2 <= |hoch| < 2, also
// where it is subnormal or overflows.
inline bool runde_Sicher_Skaliert(double hoch, double tief, double fehler, int e, double &wert) {
    if (e > -1020) {
        double w;
        const bool sicher = runde_Sicher(hoch, tief, fehler, w);
        // An exact scaling; beyond 2^1024 it rounds to infinity as it should.
        wert = e > 1023 ? w * form_Zweihoch(e - 1) * 2.0 : w * form_Zweihoch(e);
        return sicher;
    }
    // In units of the smallest subnormal: u = (hoch + tief) 2^(e + 1074),
    // scaled exactly (e + 1074 >= -3 where it matters, else the value rounds
    // to 0 within the bound).  Below 2^52 the result is u rounded to an
    // integer, which is 2^52 + u rounded to a double, less 2^52.
    if (e < -1080) {
        wert = 0.0 * hoch;
        return true;
    }
    const double m = form_Zweihoch(e + 1074);
    // (f + ut below is rounded once more, by at most 2^-53 of a unit.)
    const double uh = hoch * m, ut = tief * m, uf = fehler * m + 0x1p-50;
    const double kleinst = form_Double(1);  // 2^-1074
    double w;
    if (uh >= 0x1p52 || uh <= -0x1p52) {
        const bool sicher = runde_Sicher(uh, ut, uf, w);
        wert = w * kleinst;
        return sicher;
    }
    const double anker = uh < 0 ? -0x1p52 : 0x1p52;
    double s, f;
    add_Exakt(anker, uh, s, f);
    const bool sicher = runde_Sicher(s, f + ut, uf, w);
    wert = (w - anker) * kleinst;
    return sicher;
}

// The value a + b + c + rest for doubles a, b, c taken exactly and a small
// rest known to within fehler, rounded correctly unless the value lies
// that close to a midpoint: the hard cases of exp near 0 and log near 1,
// where the leading terms sum to a midpoint exactly and the rest, beyond
// any fixed precision of a sum of two doubles, decides.  a + b + c =
// s + e + f exactly; the result is s or a neighbour, by the signs of
// e + f + rest minus the half spacings either side of s (each difference
// with e exact by Sterbenz where it is small).  For |value| >= 2^-1021.
inline bool runde_Summe(double a, double b, double c, double rest, double fehler, double &wert) {
    double s, e, f;
    add_Exakt(a, b, s, e);
    add_Exakt(e, c, e, f);
    add_Exakt(s, e, s, e);
    const double w = f + rest;
    const double unsicher = fehler + 0x1p-52 * (w < 0 ? -w : w);
    const std::uint64_t bits = form_Bits(s);
    const double oben = form_Double(s > 0 ? bits + 1 : bits - 1);
    const double unten = form_Double(s > 0 ? bits - 1 : bits + 1);
    const double ueber = (e - (oben - s) * 0.5) + w;  // value - upper midpoint
    const double unter = (e + (s - unten) * 0.5) + w;  // value - lower midpoint
    if (ueber > unsicher) return wert = oben, true;
    if (unter < -unsicher) return wert = unten, true;
    wert = s;
    return ueber < -unsicher && unter > unsicher;
}

}  // namespace portabel

#endif
