// The portable natural logarithm.
#include <cstdint>

#include "festkomma.h"
#include "festreihen.h"
#include "portabel.h"
#include "portabel_pfade.h"
#include "portabel_tafeln.h"
#include "rundung.h"

namespace portabel {

namespace {

// NaN stays NaN, log(+-0) = -inf, log(x < 0) = NaN, log(+inf) = +inf.
inline bool ist_Sonderfall_Logarithmus(double x, double &wert) {
    if (x != x) return wert = x + x, true;
    if (x == 0.0) return wert = -0x1p1023 * 2.0, true;
    if (x < 0.0) return wert = (x - x) / (x - x), true;
    if (x > 0x1.fffffffffffffp+1023) return wert = x, true;
    return false;
}

// x = 2^e m with m in [1, 2); i the interval of m; z = m c - 1 exactly as
// zh + zl (the product exact, m c - 1 by Sterbenz, |z| < 2^-8).
inline void reduce_Logarithmus(double x, int &e, int &i, double &zh, double &zl) {
    std::uint64_t bits = form_Bits(x);
    e = -1023;
    if ((bits >> 52) == 0) {  // subnormal: scaled exactly into the normal range
        bits = form_Bits(x * 0x1p52);
        e -= 52;
    }
    e += static_cast<int>(bits >> 52);
    i = static_cast<int>((bits >> 44) & 255);
    if (i >= Log_Faltung) ++e;
    const double m = form_Double((bits & 0xFFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    double p, pe;
    multipliziere_Exakt(m, Log_Tafel[i][0], p, pe);
    add_Exakt(p - 1.0, pe, zh, zl);
}

}  // namespace

// log x = e ln2 + L + log1p z, L from the table (two doubles), log1p z =
// z - z^2/2 + z^3/3 ... - z^8/8 (the rest below 2^-67 of z), z^2/2 exact
// for zh.  Where e = 0 and L = 0 every term is relative to z; where L != 0
// |log x| > L/2; where e != 0 |log x| > 0.34: the roundings come to less
// than 2^-65 of the value.
bool try_Logarithmus(double x, double &wert) {
    if (ist_Sonderfall_Logarithmus(x, wert)) return true;
    int e, i;
    double zh, zl;
    reduce_Logarithmus(x, e, i, zh, zl);
    const double ed = e;
    double q, qe, a, ae, b, be, s, se;
    multipliziere_Exakt(zh, zh, q, qe);
    add_Exakt(ed * Ln2_1, Log_Tafel[i][1], a, ae);
    add_Exakt(zh, -0.5 * q, b, be);
    add_Exakt(a, b, s, se);
    const double reihe =
        (zh * q) * (1.0 / 3 - zh * (0.25 - zh * (0.2 - zh * (1.0 / 6 - zh * (1.0 / 7 - zh * 0.125)))));
    const double schwanz = (((zl - zh * zl) - 0.5 * qe) + reihe) + (((ed * Ln2_2 + Log_Tafel[i][2]) + ae) + be) + se;
    double betrag = s < 0 ? -s : s;
    return runde_Sicher(s, schwanz, 0x1p-62 * betrag, wert);
}

// The same in sums of two doubles, log1p z by its series to z^14 (the rest
// below 2^-116 of z).
double form_Logarithmus_Genau(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Logarithmus(x, wert)) return wert;
    int e, i;
    double zh, zl;
    reduce_Logarithmus(x, e, i, zh, zl);
    if (e == 0 && Log_Tafel[i][1] == 0.0 && zh != 0 && zh < 0x1p-30 && zh > -0x1p-30) {
        // Next to 1 (c = 1 or 1/2, z exact): z - z^2/2 (exact as z, q + qe)
        // + z^3/3 (1 - 3z/4 + 3z^2/5), the rest below 2^-150 of z.
        double q, qe;
        multipliziere_Exakt(zh, zh, q, qe);
        q *= 0.5, qe *= 0.5;
        const double rest = (zh * q) * (2.0 / 3 - zh * (0.5 - zh * 0.4));
        const double b = zh < 0 ? -zh : zh;
        entschieden = runde_Summe(zh, -q, -qe, rest, 0x1p-50 * (rest < 0 ? -rest : rest) + 0x1p-150 * b, wert);
        return wert;
    }
    const Zweifach z{zh, zl};
    // log1p z = z (1 - z/2 + z^2/3 - ...): the series of 1/(n+1) in -z.
    const Zweifach reihe = form_Reihe(Kehrwert + 1, 13, -1.0, z);
    Zweifach summe = multipliziere_Zweifach(reihe, z);
    const double ed = e;
    double l2, l2e;
    multipliziere_Exakt(ed, Ln2_2, l2, l2e);
    const Zweifach exponent = add_Zweifach(Zweifach{ed * Ln2_1, 0.0}, Zweifach{l2, l2e + ed * Ln2_3});
    summe = add_Zweifach(summe, add_Zweifach(exponent, Zweifach{Log_Tafel[i][1], Log_Tafel[i][2]}));
    const double betrag = summe.hoch < 0 ? -summe.hoch : summe.hoch;
    entschieden = runde_Sicher(summe.hoch, summe.tief, 0x1p-98 * betrag, wert);
    return wert;
}

// In fixed point, from the precise path's y0 (within half a unit):
// log x = y0 + log1p(d), d = x e^-y0 - 1 (|d| < 2^-43) by its series, with
// e^-y0 = 2^-k e^(k ln2 - y0) and x 2^-k scaled exactly.
double form_Logarithmus_Exakt(double x, bool &entschieden) {
    double wert;
    entschieden = true;
    if (ist_Sonderfall_Logarithmus(x, wert)) return wert;
    if (x == 1.0) return 0.0;
    const double y0 = form_Logarithmus_Genau(x, entschieden);
    const double kd = (y0 * (Eins_durch_ln2_128 * (1.0 / 128)) + 0x1.8p52) - 0x1.8p52;
    const int k = static_cast<int>(kd), h = k / 2;
    const double skaliert = (x * form_Zweihoch(-h)) * form_Zweihoch(h - k);
    const Fest kln2 = multipliziere_Fest(form_Fest(Fest_ln2, k < 0), static_cast<std::uint32_t>(k < 0 ? -k : k));
    const Fest e = form_Exponential_Fest(sub_Fest(kln2, form_Fest(y0)));
    const Fest d = sub_Fest(multipliziere_Fest(form_Fest(skaliert), e), form_Fest(1.0));
    Fest potenz = d, summe = d;
    for (std::uint32_t n = 2;; ++n) {
        potenz = multipliziere_Fest(potenz, d);
        if (ist_Null(potenz)) break;
        const Fest glied = dividiere_Fest(potenz, n);
        summe = (n & 1) ? add_Fest(summe, glied) : sub_Fest(summe, glied);
    }
    entschieden = runde_Fest(add_Fest(form_Fest(y0), summe), 0, wert);
    return wert;
}

}  // namespace portabel

double log_Portabel(double x) {
    double wert;
    if (portabel::try_Logarithmus(x, wert)) return wert;
    bool entschieden;
    wert = portabel::form_Logarithmus_Genau(x, entschieden);
    return entschieden ? wert : portabel::form_Logarithmus_Exakt(x, entschieden);
}
