#include "kosinus.h"

#include <cmath>

// MinGW-w64's cos (32- and 64-bit) hands the argument to the x87 unit's
// fcos and rounds its 64-bit result to double: some 40 ns a call, three
// times the rest of a generation's box mapping at small N.  Here the
// cosine is computed first as a sum of two doubles, two, four or eight
// angles side by side in the kernel set's vectors (some 6 ns a value
// with AVX or AVX-512 and 9 with SSE2 alone, where the x87 unit's
// extended precision takes 11), to well within the accuracy fcos itself
// has.  Where every value within the error bounds of both rounds to the
// same double, that double is what cos returns; otherwise (a few per cent
// of box values), and for arguments outside [-3.2, 3.2], cos itself is
// called.  Which values are decided here depends on the bounds only, not
// on the kernel set.
//
// fcos: at most one unit in the last of its 64 bits after reducing the
// argument with an approximation of pi of at least 66 bits, which for
// |t| <= 3.2 is at most 2^-65 absolute (measured on the AMD processor the
// library is developed on: 0.62 units and 2^-68).  The computation below:
// at most 2^-62 relative (see form_Naeherungen).  The bound used, 2^-60
// relative plus 2^-63 absolute, leaves room of two and a half and more
// over their sum.
#if defined(_WIN32) && defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#  define KAVREX_X87_KOSINUS 1
#endif

#if defined(KAVREX_ZAEHLT)
namespace {
Kosinuszaehler Zaehler;
}
Kosinuszaehler read_Kosinuszaehler() { return Zaehler; }
#  define KAVREX_ZAEHLE(feld, zahl) (Zaehler.feld += (zahl))
#else
#  define KAVREX_ZAEHLE(feld, zahl) ((void)0)
#endif

#if defined(KAVREX_X87_KOSINUS)
#  include "umgebung.h"
#  include "numerik/algebra/vektorisierung.h"

namespace {

// cos(j/32) and sin(j/32) for j = 0 to 25, each as the nearest double and
// the nearest double to the rest (to 2^-106 of the value).
const double Stuetzstellen[26][4] = {
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55, 0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60},
    {0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55, 0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59},
    {0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55, 0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60},
    {0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55, 0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59},
    {0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55, 0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57},
    {0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55, 0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59},
    {0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57, 0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57},
    {0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55, 0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57},
    {0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55, 0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56},
    {0x1.e733ea0193d40p-1, -0x1.6428b3546ce13p-55, 0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63},
    {0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58, 0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57},
    {0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58, 0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57},
    {0x1.d653f073e4040p-1, -0x1.76236434bec37p-55, 0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56},
    {0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55, 0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56},
    {0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56, 0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57},
    {0x1.c1528065b7d50p-1, -0x1.892111312e828p-55, 0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58},
    {0x1.b96eeef58840ep-1, 0x1.45a3cc78fade0p-58, 0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55},
    {0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56, 0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55},
    {0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57, 0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56},
    {0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55, 0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55},
    {0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55, 0x1.386597456282bp-1, -0x1.10fada93b07a8p-56},
    {0x1.8bb105a5dc900p-1, 0x1.863e03e9474c1p-55, 0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55},
    {0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57, 0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55},
    {0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57, 0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55},
    {0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56, 0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55},
};

// The arguments computed here: |t| <= Reichweite.
const double Reichweite = 3.2;

const int Stufen = 25;  // |j| <= 25: j/32 covers [-pi/4, pi/4] and a little

// cos(k pi/2 + a + s) = A cos s + B sin s: for k = 0 mod 4 A = cos a,
// B = -sin a; 1: -sin a, -cos a; 2: -cos a, sin a; 3: sin a, cos a.
// Row [k & 3][j + 25] holds A and B of a = j/32, each as two doubles.
struct Tafelwerte {
    double w[4][2 * Stufen + 1][4];
};

constexpr Tafelwerte form_Tafel() {
    Tafelwerte t{};
    for (int j = -Stufen; j <= Stufen; ++j) {
        const double *p = Stuetzstellen[j < 0 ? -j : j];
        const double v = j < 0 ? -1.0 : 1.0;  // the sine is odd
        const double c[2] = {p[0], p[1]}, s[2] = {v * p[2], v * p[3]};
        for (int h = 0; h < 2; ++h) {
            t.w[0][j + Stufen][h] = c[h], t.w[0][j + Stufen][2 + h] = -s[h];
            t.w[1][j + Stufen][h] = -s[h], t.w[1][j + Stufen][2 + h] = -c[h];
            t.w[2][j + Stufen][h] = -c[h], t.w[2][j + Stufen][2 + h] = s[h];
            t.w[3][j + Stufen][h] = s[h], t.w[3][j + Stufen][2 + h] = c[h];
        }
    }
    return t;
}

constexpr Tafelwerte Tafel = form_Tafel();

// pi/2 = Halbpi_1 + Halbpi_2 + Halbpi_3 to 2^-165.
const double Halbpi_1 = 0x1.921fb54442d18p+0;
const double Halbpi_2 = 0x1.1a62633145c07p-54;
const double Halbpi_3 = -0x1.f1976b7ed8fbcp-110;
const double Zwei_durch_pi = 0x1.45f306dc9c883p-1;
// x + Runder - Runder is x rounded to an integer, for |x| < 2^51.
const double Runder = 0x1.8p52;

// One vector of each kernel set, two, four or eight doubles: a wider one
// than the set's registers spills on 32-bit x86.  Every operation below
// is one IEEE operation on each element, the same for every width.
typedef double Paket_2 __attribute__((vector_size(16)));
typedef double Paket_4 __attribute__((vector_size(32)));
typedef double Paket_8 __attribute__((vector_size(64)));

// a + b = s + e exactly (round to nearest).
template <typename Paket>
inline void add_Exakt(const Paket &a, const Paket &b, Paket &s, Paket &e) {
    s = a + b;
    const Paket bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a b = p + e exactly (Dekker; no fused multiply-add on any target).
template <typename Paket>
inline void multipliziere_Exakt(const Paket &a, const Paket &b, Paket &p, Paket &e) {
    const Paket ga = 134217729.0 * a, gb = 134217729.0 * b;
    const Paket ah = ga - (ga - a), al = a - ah;
    const Paket bh = gb - (gb - b), bl = b - bh;
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

template <typename Paket>
inline void form_Betrag(const Paket &x, Paket &betrag) {
    typedef decltype(x < x) Maske;
    betrag = (Paket)((Maske)x & 0x7FFFFFFFFFFFFFFFLL);  // vector casts keep the bits
}

// For each angle t its cosine rounded to double, and whether that is
// certainly the C run-time's.
//
// t = k pi/2 + r, k = -2..2: k Halbpi_1 is exact, and so, by Sterbenz,
// t - k Halbpi_1; r = rh + rl to some 2^-104 of r.  r = a + s with
// a = j/32, |s| <= 1/64 and a little, sh = rh - a exact (Sterbenz again),
// s = sh + rl.  With A, B of k and j from the table, cos t =
//   Ah + Bh sh                                    (exact: p, ph and rf)
//   + Al + Bh es + Bl sh - Ah sh rl - (Ah + Al) u  (the tail, < 2^-12)
// where u = 1 - cos sh and es = rl + sin sh - sh by their Taylor series,
// the terms left off below 2^-80 of them.  Rounding errors, in units of
// |A| 2^-66: u 3.1 (|u| <= 2^-13) and its product with Ah 1, the tail's
// last addition 1, the terms dropped (Al rl, the effect of rl inside the
// series) below 0.5; es's below 2^-66 |sh|, the table's 2^-106 |A|.  So
// at most 2^-63.6 |A| + 2^-66 |s|; where A is a cosine |A| <= 1.42 |cos t|,
// where it is a sine |A| <= 2 |cos t| for j != 0 (A = 0 for j = 0): the
// error is below 2^-62 |cos t|.  The ends of the error interval are
// formed from the result normalised (c + cf): each is then rounded once,
// exactly as the interval's end, apart from 2^-105.
template <typename Paket>
inline void form_Naeherungen(const double *t, int anzahl, double *wert, bool *sicher) {
    typedef decltype(Paket{} < Paket{}) Maske;
    const int Breite = sizeof(Paket) / sizeof(double);
    for (int anfang = 0; anfang < anzahl; anfang += Breite) {
        const int teil = anzahl - anfang < Breite ? anzahl - anfang : Breite;
        Paket ti, betrag;
        for (int l = 0; l < Breite; ++l) ti[l] = l < teil ? t[anfang + l] : 0.0;
        form_Betrag(ti, betrag);
        const Maske im_Bereich = betrag <= Reichweite;  // not for NaN
        const Paket x = (Paket)((Maske)ti & im_Bereich);
        const Paket kd = (x * Zwei_durch_pi + Runder) - Runder;
        const Paket r1 = x - kd * Halbpi_1;
        Paket rh, rl;
        add_Exakt(r1, -(kd * Halbpi_2), rh, rl);
        rl = rl - kd * Halbpi_3;
        const Paket jd = (rh * 32.0 + Runder) - Runder;
        const Paket sh = rh - jd * 0x1p-5;
        Paket ah, al, bh, bl;
        for (int l = 0; l < Breite; ++l) {
            int j = static_cast<int>(jd[l]);
            j = j < -Stufen ? -Stufen : (j > Stufen ? Stufen : j);  // only ever a guard
            const double *z = Tafel.w[static_cast<int>(kd[l]) & 3][j + Stufen];
            ah[l] = z[0], al[l] = z[1], bh[l] = z[2], bl[l] = z[3];
        }
        const Paket q = sh * sh;
        const Paket u = q * (0.5 - q * (1.0 / 24 - q * (1.0 / 720 - q * (1.0 / 40320))));
        const Paket es =
            rl + (sh * q) * (-1.0 / 6 + q * (1.0 / 120 + q * (-1.0 / 5040 + q * (1.0 / 362880))));
        Paket p, pf, ph, rf;
        multipliziere_Exakt(bh, sh, p, pf);
        add_Exakt(ah, p, ph, rf);
        Paket schwanz = ((al + pf) + bh * es) + bl * sh;
        schwanz = (schwanz - ah * (sh * rl)) - al * u;
        schwanz = (schwanz + rf) - ah * u;
        const Paket c = ph + schwanz;
        const Paket cf = schwanz - (c - ph);
        Paket fehler;
        form_Betrag(c, fehler);
        fehler = fehler * 0x1p-60 + 0x1p-63;
        const Paket unten = c + (cf - fehler);
        const Paket oben = c + (cf + fehler);
        const Maske gut = im_Bereich & (unten == oben);
        for (int l = 0; l < teil; ++l) {
            wert[anfang + l] = unten[l];
            sicher[anfang + l] = gut[l] != 0;
        }
    }
}

KAVREX_BASISKERN void form_Naeherungen_Basis(const double *t, int anzahl, double *wert, bool *sicher) {
    form_Naeherungen<Paket_2>(t, anzahl, wert, sicher);
}
#  if defined(KAVREX_HAT_KERNWAHL)
KAVREX_AVXKERN void form_Naeherungen_AVX(const double *t, int anzahl, double *wert, bool *sicher) {
    form_Naeherungen<Paket_4>(t, anzahl, wert, sicher);
}
KAVREX_AVX512KERN void form_Naeherungen_AVX512(const double *t, int anzahl, double *wert, bool *sicher) {
    form_Naeherungen<Paket_8>(t, anzahl, wert, sicher);
}
#  endif

const int Block = 64;

}  // namespace

void form_Kosinus(const double *t, double *c, std::ptrdiff_t anzahl) {
    KAVREX_ZAEHLE(werte, anzahl);
    // cos relies on the x87 unit's default precision, the computation here
    // on round to nearest without flush-to-zero: the environment the
    // library's exports compute in.
    if (!is_Standardumgebung()) {
        KAVREX_ZAEHLE(ausgewichen, anzahl);
        for (std::ptrdiff_t i = 0; i < anzahl; ++i) c[i] = std::cos(t[i]);
        return;
    }
    double wert[Block];
    bool sicher[Block];
    for (std::ptrdiff_t anfang = 0; anfang < anzahl; anfang += Block) {
        const int teil = anzahl - anfang < Block ? static_cast<int>(anzahl - anfang) : Block;
        KAVREX_WAEHLE_KERN(form_Naeherungen, (t + anfang, teil, wert, sicher))
        for (int i = 0; i < teil; ++i) {
            if (sicher[i]) {
                c[anfang + i] = wert[i];
                continue;
            }
            KAVREX_ZAEHLE(ausgewichen, 1);
            KAVREX_ZAEHLE(ausserhalb, !(std::fabs(t[anfang + i]) <= Reichweite));
            c[anfang + i] = std::cos(t[anfang + i]);
        }
    }
}
#else
void form_Kosinus(const double *t, double *c, std::ptrdiff_t anzahl) {
    KAVREX_ZAEHLE(werte, anzahl);
    KAVREX_ZAEHLE(ausgewichen, anzahl);
    KAVREX_ZAEHLE(ausserhalb, anzahl);
    for (std::ptrdiff_t i = 0; i < anzahl; ++i) c[i] = std::cos(t[i]);
}
#endif
