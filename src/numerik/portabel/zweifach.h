// Sums of two doubles (hoch + tief, |tief| at most half a unit in the last
// place of hoch or so) and the exact operations they are built from, for
// the portable functions.  Round to nearest throughout; no fused
// multiply-add anywhere (the build forbids contraction), so every target
// computes the same bits.
#ifndef KAVREX_NUMERIK_ZWEIFACH_H
#define KAVREX_NUMERIK_ZWEIFACH_H

namespace portabel {

struct Zweifach {
    double hoch, tief;
};

// a + b = s + e exactly.
inline void add_Exakt(double a, double b, double &s, double &e) {
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// The same where |a| >= |b| (or a = 0).
inline void add_Geordnet(double a, double b, double &s, double &e) {
    s = a + b;
    e = b - (s - a);
}

// a b = p + e exactly (Veltkamp's split, Dekker's product), for |a|, |b|
// below 2^995.
inline void multipliziere_Exakt(double a, double b, double &p, double &e) {
    const double ga = 134217729.0 * a, gb = 134217729.0 * b;
    const double ah = ga - (ga - a), al = a - ah;
    const double bh = gb - (gb - b), bl = b - bh;
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

inline Zweifach form_Zweifach(double hoch, double tief) {
    Zweifach z;
    add_Exakt(hoch, tief, z.hoch, z.tief);
    return z;
}

// a + b to some 2^-105 of |a + b|, also where they cancel.
inline Zweifach add_Zweifach(const Zweifach &a, const Zweifach &b) {
    double s, e, t, f;
    add_Exakt(a.hoch, b.hoch, s, e);
    add_Exakt(a.tief, b.tief, t, f);
    e += t;
    add_Geordnet(s, e, s, e);
    e += f;
    Zweifach z;
    add_Geordnet(s, e, z.hoch, z.tief);
    return z;
}

inline Zweifach negate_Zweifach(const Zweifach &a) { return Zweifach{-a.hoch, -a.tief}; }

// a b to some 2^-104 of |a b|.
inline Zweifach multipliziere_Zweifach(const Zweifach &a, const Zweifach &b) {
    double p, e;
    multipliziere_Exakt(a.hoch, b.hoch, p, e);
    e += a.hoch * b.tief + a.tief * b.hoch;
    Zweifach z;
    add_Geordnet(p, e, z.hoch, z.tief);
    return z;
}

inline Zweifach multipliziere_Zweifach(const Zweifach &a, double b) {
    double p, e;
    multipliziere_Exakt(a.hoch, b, p, e);
    e += a.tief * b;
    Zweifach z;
    add_Geordnet(p, e, z.hoch, z.tief);
    return z;
}

// sum of c[n] z^n for n = 0..grad (c[n] as two doubles, times vorzeichen^n),
// by Horner's rule in sums of two doubles.
inline Zweifach form_Reihe(const double (*c)[2], int grad, double vorzeichen, const Zweifach &z) {
    const double v_grad = (grad & 1) ? vorzeichen : 1.0;
    Zweifach p{v_grad * c[grad][0], v_grad * c[grad][1]};
    for (int n = grad - 1; n >= 0; --n) {
        const double v = (n & 1) ? vorzeichen : 1.0;
        p = add_Zweifach(Zweifach{v * c[n][0], v * c[n][1]}, multipliziere_Zweifach(p, z));
    }
    return p;
}

}  // namespace portabel

#endif
