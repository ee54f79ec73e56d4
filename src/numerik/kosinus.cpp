#include "kosinus.h"

#include <cmath>

// MinGW-w64's cos (32- and 64-bit) hands the argument to the x87 unit's
// fcos and rounds its 64-bit result to double: some 40 ns a call, three
// times the rest of a generation's box mapping at small N.  Here the
// cosine is computed first in extended precision with the x87 unit's plain
// arithmetic, some three times faster, to well within the accuracy fcos
// itself has.  Where every value within the error bounds of both rounds to
// the same double, that double is what cos returns; otherwise (some 2 % of
// box values), and for arguments outside [-3.2, 3.2], cos itself is
// called.
//
// fcos: at most one unit in the last of its 64 bits after reducing the
// argument with an approximation of pi of at least 66 bits, which for
// |t| <= 3.2 is at most 2^-65 absolute (measured on the AMD processor the
// library is developed on: 0.62 units and 2^-68).  The computation below:
// at most some 2^-63 relative.  The bound used, 2^-60 relative plus 2^-63
// absolute, leaves room of four and more over their sum.
#if defined(_WIN32) && defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define KAVREX_X87_KOSINUS 1
#endif

#if defined(KAVREX_X87_KOSINUS)
namespace {

// pi/2 = Halbpi_1 + Halbpi_2 to 2^-128.
const long double Halbpi_1 = 0xc90fdaa22168c235p-63L;
const long double Halbpi_2 = -0xece675d1fc8f8cbbp-129L;

// The error analysis holds in the x87 unit's default precision only, the
// one the library's exports compute in.
bool x87_volle_Genauigkeit() {
    unsigned short wort;
    __asm__ volatile("fnstcw %0" : "=m"(wort));
    return wort == 0x037F;
}

// sin r = r - r z S(z) and cos r = 1 - z C(z), z = r^2, |r| <= 0.8, by
// their Taylor series: the terms left off are below 2^-66 of the result.
// S and C are evaluated in Estrin's order, whose chain of dependent
// operations is a third of Horner's.  Only their first two coefficients
// are needed in 64 bits: the rest contribute less than 2^-10 of the
// result, and as doubles they load faster.
struct Reihe {
    long double a0, a1;
    double a[7];
};
const Reihe Reihe_S = {1.0L / 6.0L, -1.0L / 120.0L,
                       {1.0 / 5040.0, -1.0 / 362880.0, 1.0 / 39916800.0, -1.0 / 6227020800.0,
                        1.0 / 1307674368000.0, -1.0 / 355687428096000.0, 1.0 / 121645100408832000.0}};
const Reihe Reihe_C = {0.5L, -1.0L / 24.0L,
                       {1.0 / 720.0, -1.0 / 40320.0, 1.0 / 3628800.0, -1.0 / 479001600.0,
                        1.0 / 87178291200.0, -1.0 / 20922789888000.0, 1.0 / 6402373705728000.0}};

inline long double reihe(long double z, const Reihe &r) {
    const long double z2 = z * z;
    const long double z4 = z2 * z2;
    const long double p01 = r.a0 + r.a1 * z, p23 = r.a[0] + r.a[1] * z;
    const long double p45 = r.a[2] + r.a[3] * z, p67 = r.a[4] + r.a[5] * z;
    return (p01 + z2 * p23) + z4 * ((p45 + z2 * p67) + z4 * r.a[6]);
}

inline long double sinus(long double r) {
    const long double z = r * r;
    return r - (r * z) * reihe(z, Reihe_S);
}

inline long double kosinus(long double r) {
    const long double z = r * r;
    return 1.0L - z * reihe(z, Reihe_C);
}

// k pi/2 for k = -2 to 2, each as two long doubles.
const long double Vielfache_1[5] = {-2 * Halbpi_1, -Halbpi_1, 0.0L, Halbpi_1, 2 * Halbpi_1};
const long double Vielfache_2[5] = {-2 * Halbpi_2, -Halbpi_2, 0.0L, Halbpi_2, 2 * Halbpi_2};

// cos(t) to the bit of the C run-time's, where it can be decided here:
// where both ends of the interval that holds fcos's result round to the
// same double, so does every value between them.
inline bool kosinus_schnell(double t, double &ergebnis) {
    if (!(std::fabs(t) <= 3.2)) return false;
    // t = r + k pi/2 with |r| <= pi/4 and a little.
    const double q = t * 0.63661977236758134;
    const int k = static_cast<int>(q < 0 ? q - 0.5 : q + 0.5);
    const long double r = (static_cast<long double>(t) - Vielfache_1[k + 2]) - Vielfache_2[k + 2];
    long double c;
    switch (k) {
        case 0: c = kosinus(r); break;
        case 1: c = -sinus(r); break;
        case -1: c = sinus(r); break;
        default: c = -kosinus(r); break;  // k = 2 or -2
    }
    const long double fehler = std::fabs(c) * 0x1p-60L + 0x1p-63L;
    const double unten = static_cast<double>(c - fehler);
    const double oben = static_cast<double>(c + fehler);
    if (unten != oben) return false;
    ergebnis = unten;
    return true;
}

}  // namespace

void form_Kosinus(const double *t, double *c, std::ptrdiff_t anzahl) {
    if (!x87_volle_Genauigkeit()) {
        for (std::ptrdiff_t i = 0; i < anzahl; ++i) c[i] = std::cos(t[i]);
        return;
    }
    for (std::ptrdiff_t i = 0; i < anzahl; ++i) {
        double schnell;
        c[i] = kosinus_schnell(t[i], schnell) ? schnell : std::cos(t[i]);
    }
}
#else
void form_Kosinus(const double *t, double *c, std::ptrdiff_t anzahl) {
    for (std::ptrdiff_t i = 0; i < anzahl; ++i) c[i] = std::cos(t[i]);
}
#endif
