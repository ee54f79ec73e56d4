#include "kosinus.h"

#include <cmath>

// MinGW-w64's cos (32- and 64-bit) hands the argument to the x87 unit's
// fcos and rounds its 64-bit result to double: some 40 ns a call, three
// times the rest of a generation's box mapping at small N.  Here the
// cosine is computed first in extended precision with the x87 unit's plain
// arithmetic (and double precision where that suffices), some 10 ns a
// value, to well within the accuracy fcos itself has.  Where every value within the error bounds of both rounds to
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

// sin r = r - r z (1/3! - z/5! + z^2 S(z)) and
// cos r = 1 - z (1/2! - z/4! + z/6! - z^3 C(z)), z = r^2, |r| <= 0.8, by
// their Taylor series (the terms left off are below 2^-66 of the result).
// The tails S and C contribute less than 2^-13 of the result: they are
// computed in double precision, for a block of angles at once, from a
// double approximation of r, which leaves the x87 unit only the few
// operations that need its 64 bits.
const double Schwanz_S[7] = {1.0 / 5040.0, -1.0 / 362880.0, 1.0 / 39916800.0, -1.0 / 6227020800.0,
                             1.0 / 1307674368000.0, -1.0 / 355687428096000.0, 1.0 / 121645100408832000.0};
const double Schwanz_C[6] = {1.0 / 40320.0, -1.0 / 3628800.0, 1.0 / 479001600.0, -1.0 / 87178291200.0,
                             1.0 / 20922789888000.0, -1.0 / 6402373705728000.0};

// k pi/2 for k = -2 to 2, each as two long doubles.
const long double Vielfache_1[5] = {-2 * Halbpi_1, -Halbpi_1, 0.0L, Halbpi_1, 2 * Halbpi_1};
const long double Vielfache_2[5] = {-2 * Halbpi_2, -Halbpi_2, 0.0L, Halbpi_2, 2 * Halbpi_2};

// Angles taken at a time; the marker of one the fast way does not serve.
const int Block = 64;
const int Ohne = 99;

// For t = r + k pi/2, |r| <= pi/4 and a little: k (Ohne where |t| > 3.2 or
// t is NaN), and the tail of the series k asks for.
void form_Schwaenze(const double *t, int anzahl, int *k, double *schwanz) {
    for (int i = 0; i < anzahl; ++i) {
        const double q = t[i] * 0.63661977236758134;
        const int ki = static_cast<int>(q < 0 ? q - 0.5 : q + 0.5);
        const double r = t[i] - ki * 1.5707963267948966;
        const double z = r * r;
        double s = Schwanz_S[6];
        for (int j = 5; j >= 0; --j) s = Schwanz_S[j] + z * s;
        double c = Schwanz_C[5];
        for (int j = 4; j >= 0; --j) c = Schwanz_C[j] + z * c;
        schwanz[i] = (ki & 1) != 0 ? s : c;
        k[i] = std::fabs(t[i]) <= 3.2 ? ki : Ohne;
    }
}

// cos(t) to the bit of the C run-time's, where it can be decided here:
// where both ends of the interval that holds fcos's result round to the
// same double, so does every value between them.
inline bool kosinus_schnell(double t, int k, double schwanz, double &ergebnis) {
    if (k == Ohne) return false;
    const long double r = (static_cast<long double>(t) - Vielfache_1[k + 2]) - Vielfache_2[k + 2];
    const long double z = r * r;
    long double c;
    if ((k & 1) != 0) {
        const long double s = r - (r * z) * (1.0L / 6.0L + z * (-1.0L / 120.0L + z * schwanz));
        c = k == 1 ? -s : s;
    } else {
        const long double w = 1.0L - z * (0.5L + z * (-1.0L / 24.0L + z * (1.0 / 720.0 - z * schwanz)));
        c = k == 0 ? w : -w;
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
    int k[Block];
    double schwanz[Block];
    for (std::ptrdiff_t anfang = 0; anfang < anzahl; anfang += Block) {
        const int teil = anzahl - anfang < Block ? static_cast<int>(anzahl - anfang) : Block;
        form_Schwaenze(t + anfang, teil, k, schwanz);
        for (int i = 0; i < teil; ++i) {
            const double ti = t[anfang + i];
            double schnell;
            c[anfang + i] = kosinus_schnell(ti, k[i], schwanz[i], schnell) ? schnell : std::cos(ti);
        }
    }
}
#else
void form_Kosinus(const double *t, double *c, std::ptrdiff_t anzahl) {
    for (std::ptrdiff_t i = 0; i < anzahl; ++i) c[i] = std::cos(t[i]);
}
#endif
