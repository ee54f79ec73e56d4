#include "produkte.h"

#include <cstddef>
#include <cstring>

#include "vektorisierung.h"

void form_Produkt_BD(const double *bt, const double *d, int n, double *mt) {
    for (int l = 0; l < n; ++l) {
        const double *b = bt + static_cast<std::ptrdiff_t>(l) * n;
        double *m = mt + static_cast<std::ptrdiff_t>(l) * n;
        const double dl = d[l];
        for (int j = 0; j < n; ++j) m[j] = b[j] * dl;
    }
}

// The i side by side along the rows of bt, four at a time, their sums held
// in registers.
void form_Produkt_Bv(const double *bt, const double *s, int n, double *v) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        double v0 = 0.0, v1 = 0.0, v2 = 0.0, v3 = 0.0;
        for (int j = 0; j < n; ++j) {
            const double *b = bt + static_cast<std::ptrdiff_t>(j) * n + i;
            const double sj = s[j];
            v0 = v0 + b[0] * sj;
            v1 = v1 + b[1] * sj;
            v2 = v2 + b[2] * sj;
            v3 = v3 + b[3] * sj;
        }
        v[i] = v0;
        v[i + 1] = v1;
        v[i + 2] = v2;
        v[i + 3] = v3;
    }
    for (; i < n; ++i) {
        double vi = 0.0;
        for (int j = 0; j < n; ++j) vi = vi + bt[static_cast<std::ptrdiff_t>(j) * n + i] * s[j];
        v[i] = vi;
    }
}

// One offspring, not a whole generation: plain scalar code suffices.
void form_Abweichungen_Schritt(const double *bt, const double *d, double sigma, const double *w, int n,
                               double *std_) {
    for (int j = 0; j < n; ++j) {
        const double *b = bt + static_cast<std::ptrdiff_t>(j) * n;
        double t = 0.0;
        for (int i = 0; i < n; ++i) t = t + b[i] * w[i];
        std_[j] = d[j] == 0.0 ? 0.0 : (t / d[j]) / sigma;
    }
}

// Both updated elements of a pair are computed where the pair is needed.
void form_Rang_Eins(const double *c, const double *p, int n, double ccov, double *neu, double *kopie) {
    for (int i = 0; i < n; ++i) {
        const std::ptrdiff_t zeile = static_cast<std::ptrdiff_t>(i) * n;
        const double pi = p[i];
        for (int j = 0; j < n; ++j) {
            const double pj = p[j];
            const double cij = (1 - ccov) * c[zeile + j] + ccov * (pi * pj);
            const double cji = (1 - ccov) * c[static_cast<std::ptrdiff_t>(j) * n + i] + ccov * (pj * pi);
            const double wert = (cij + cji) / 2;
            neu[zeile + j] = wert;
            kopie[zeile + j] = wert;
        }
    }
}

namespace {

// Two doubles side by side, for the loops below: each lane is an ordinary
// IEEE double operation, so a lane computes exactly what the scalar code
// does for its element.
typedef double Paar __attribute__((vector_size(16)));

inline Paar load_Paar(const double *p) {
    Paar v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_Paar(double *p, Paar v) { std::memcpy(p, &v, sizeof v); }

// w[j], w[j+1] and y = mittel + w there.
inline void store_Schritt(double *w, double *y, const double *mittel, int j, Paar wj) {
    store_Paar(w + j, wj);
    store_Paar(y + j, load_Paar(mittel + j) + wj);
}

// The steps of two offspring a and b in columns j to j + 2P: the sums of
// both run side by side in registers, and one row of M serves both.
template <int P>
inline void form_Spaltenpaar(int n, int j, const double *mt, double sigma, const double *mittel, const double *sa,
                             double *wa, double *ya, const double *sb, double *wb, double *yb) {
    Paar a[P], b[P];
    for (int q = 0; q < P; ++q) a[q] = b[q] = Paar{0.0, 0.0};
    for (int l = 0; l < n; ++l) {
        const double *m = mt + static_cast<std::ptrdiff_t>(l) * n + j;
        const double s = sa[l], t = sb[l];
        for (int q = 0; q < P; ++q) {
            const Paar mq = load_Paar(m + 2 * q);
            a[q] = a[q] + mq * s;
            b[q] = b[q] + mq * t;
        }
    }
    for (int q = 0; q < P; ++q) store_Schritt(wa, ya, mittel, j + 2 * q, a[q] * sigma);
    for (int q = 0; q < P; ++q) store_Schritt(wb, yb, mittel, j + 2 * q, b[q] * sigma);
}

// Pairs of columns a pass takes: the sums of eight j of two offspring and
// their factors fill sixteen vector registers; 32-bit x86 has eight, there
// four j at a time.
#if defined(__i386__)
constexpr int Paare_je_Durchgang = 2;
#else
constexpr int Paare_je_Durchgang = 4;
#endif

// The steps of two offspring a and b (which may be the same one).
void form_Schrittpaar(int n, const double *mt, double sigma, const double *mittel, const double *sa,
                      double *wa, double *ya, const double *sb, double *wb, double *yb) {
    int j = 0;
    for (; j + 2 * Paare_je_Durchgang <= n; j += 2 * Paare_je_Durchgang)
        form_Spaltenpaar<Paare_je_Durchgang>(n, j, mt, sigma, mittel, sa, wa, ya, sb, wb, yb);
    for (; j + 2 <= n; j += 2) form_Spaltenpaar<1>(n, j, mt, sigma, mittel, sa, wa, ya, sb, wb, yb);
    for (; j < n; ++j) {
        double ua = 0.0, ub = 0.0;
        for (int l = 0; l < n; ++l) {
            const double m = mt[static_cast<std::ptrdiff_t>(l) * n + j];
            ua = ua + m * sa[l];
            ub = ub + m * sb[l];
        }
        ua = ua * sigma;
        ub = ub * sigma;
        wa[j] = ua;
        wb[j] = ub;
        ya[j] = mittel[j] + ua;
        yb[j] = mittel[j] + ub;
    }
}

// Two offspring at a time; with lambda odd the last one twice.
void form_Generation(int n, int lambda, const double *mt, double sigma, const double *mittel,
                     Nachkommen *kinder) {
    for (int k = 0; k < lambda; k += 2) {
        const Nachkommen &a = kinder[k];
        const Nachkommen &b = kinder[k + 1 < lambda ? k + 1 : k];
        form_Schrittpaar(n, mt, sigma, mittel, a.std[0], a.w[0], a.y[0], b.std[0], b.w[0], b.y[0]);
    }
}

KAVREX_KERNE(form_Generation,
             (int n, int lambda, const double *mt, double sigma, const double *mittel, Nachkommen *kinder),
             (n, lambda, mt, sigma, mittel, kinder))

}  // namespace

void form_Schritte(int n, int lambda, const double *mt, double sigma, const double *mittel,
                   Nachkommen *kinder) {
    KAVREX_WAEHLE_KERN(form_Generation, (n, lambda, mt, sigma, mittel, kinder));
}
