#include "kreiskern.h"

#include "portabel_tafeln.h"

namespace portabel {

// r = j/64 + s with |s| <= 1/128 and a little: sin(j/64 + s) and
// cos(j/64 + s) from the table's sin and cos of j/64 (to 2^-106) and the
// Taylor series of sin s to s^11 and cos s to s^12 (the rest below 2^-116
// of them), each term's coefficient as two doubles.
Zweifach form_Kreiswert_Genau(int n, const Zweifach &r) {
    const bool kosinus = (n & 1) != 0;
    double vorzeichen = (n & 2) ? -1.0 : 1.0;
    Zweifach rr = r;
    if (rr.hoch < 0) {
        rr = negate_Zweifach(rr);
        if (!kosinus) vorzeichen = -vorzeichen;
    }
    const int j = static_cast<int>(rr.hoch * 64.0 + 0.5);
    const Zweifach s = form_Zweifach(rr.hoch - j * (1.0 / 64), rr.tief);  // the difference is exact
    const Zweifach z = multipliziere_Zweifach(s, s);
    const double(*f)[2] = Fakultaet_kehrwert;
    Zweifach sr{-f[11][0], -f[11][1]};
    for (int m = 4; m >= 0; --m) {
        const double v = (m & 1) ? -1.0 : 1.0;
        sr = add_Zweifach(Zweifach{v * f[2 * m + 1][0], v * f[2 * m + 1][1]}, multipliziere_Zweifach(sr, z));
    }
    Zweifach cr{f[12][0], f[12][1]};
    for (int m = 5; m >= 0; --m) {
        const double v = (m & 1) ? -1.0 : 1.0;
        cr = add_Zweifach(Zweifach{v * f[2 * m][0], v * f[2 * m][1]}, multipliziere_Zweifach(cr, z));
    }
    const Zweifach sinus_s = multipliziere_Zweifach(sr, s);
    const double *t = Kreis[j];
    const Zweifach sin_a{t[0], t[1]}, cos_a{t[2], t[3]};
    // sin(a + s) = sin a cos s + cos a sin s, cos(a + s) = cos a cos s - sin a sin s.
    const Zweifach w = kosinus ? add_Zweifach(multipliziere_Zweifach(cos_a, cr),
                                               negate_Zweifach(multipliziere_Zweifach(sin_a, sinus_s)))
                               : add_Zweifach(multipliziere_Zweifach(sin_a, cr), multipliziere_Zweifach(cos_a, sinus_s));
    return Zweifach{vorzeichen * w.hoch, vorzeichen * w.tief};
}

}  // namespace portabel
