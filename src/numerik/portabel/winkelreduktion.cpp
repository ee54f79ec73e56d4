#include "winkelreduktion.h"

#include <cstdint>

#include "portabel_tafeln.h"
#include "rundung.h"

namespace portabel {

namespace {

const int Fenster = 12;            // words of 2/pi multiplied
const int Glieder = Fenster + 2;   // words of the product

std::uint64_t lies_Wort(const std::uint32_t *glied, int i) { return i >= 0 && i < Glieder ? glied[i] : 0u; }

// Bits [von, von + anzahl) of the product (least significant word first),
// anzahl <= 64; bits below 0 count as 0.
std::uint64_t lies_Bits(const std::uint32_t *glied, int von, int anzahl) {
    const int wort = von >= 0 ? von / 32 : -((31 - von) / 32);
    const int verschiebung = von - 32 * wort;
    const std::uint64_t unten = lies_Wort(glied, wort) | (lies_Wort(glied, wort + 1) << 32);
    std::uint64_t w = unten >> verschiebung;
    if (verschiebung != 0) w |= lies_Wort(glied, wort + 2) << (64 - verschiebung);
    return anzahl == 64 ? w : w & ((1ull << anzahl) - 1);
}

// The highest set bit below bit s, or -1.
int find_Hoechstes(const std::uint32_t *glied, int s) {
    for (int wort = (s - 1) / 32; wort >= 0; --wort) {
        std::uint32_t w = glied[wort];
        if (32 * wort + 31 >= s) w &= (1u << (s - 32 * wort)) - 1u;
        if (w != 0) return 32 * wort + 31 - __builtin_clz(w);
    }
    return -1;
}

// |x| = m 2^E with an integer m < 2^53.  The words of 2/pi before word j0
// give multiples of 4 in m 2^E 2/pi and are left out; the next Fenster
// words N make the product P = m N, whose binary point lies s bits up with
// 351 <= s <= 437.  The words after them add less than 2^(53 - s) <= 2^-298.
// The fraction is rounded to [-1/2, 1/2) (negated in two's complement
// where it was >= 1/2, the quadrant counted); for every double it is at
// least some 2^-64.  For |x| > pi/4.
void form_Bruch(double x, std::uint32_t *p, int &s, int &quadrant, bool &negativ) {
    const std::uint64_t bits = form_Bits(x);
    const int ex = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    const int E = ex - 1075;
    const int j0 = E >= 34 ? (E - 34) / 32 + 1 : 0;
    s = 32 * (j0 + Fenster) - E;

    const std::uint32_t mg[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    for (int c = 0; c < Glieder; ++c) p[c] = 0;
    for (int a = 0; a < 2; ++a) {
        std::uint64_t uebertrag = 0;
        for (int b = 0; b < Fenster; ++b) {
            const std::uint64_t n = Zwei_durch_pi[j0 + Fenster - 1 - b];
            const std::uint64_t t = static_cast<std::uint64_t>(mg[a]) * n + p[a + b] + uebertrag;
            p[a + b] = static_cast<std::uint32_t>(t);
            uebertrag = t >> 32;
        }
        for (int c = a + Fenster; uebertrag != 0 && c < Glieder; ++c) {
            const std::uint64_t t = static_cast<std::uint64_t>(p[c]) + uebertrag;
            p[c] = static_cast<std::uint32_t>(t);
            uebertrag = t >> 32;
        }
    }
    quadrant = static_cast<int>(lies_Bits(p, s, 2));
    negativ = lies_Bits(p, s - 1, 1) != 0;
    if (negativ) {
        ++quadrant;
        std::uint64_t borg = 1;  // ~P + 1, modulo 2^s below
        for (int c = 0; c < Glieder; ++c) {
            const std::uint64_t t = static_cast<std::uint64_t>(static_cast<std::uint32_t>(~p[c])) + borg;
            p[c] = static_cast<std::uint32_t>(t);
            borg = t >> 32;
        }
    }
}

}  // namespace

// The leading 106 bits of the fraction are kept, so f is exact to 2^-105
// of itself; r = f pi/2 to 2^-103.
void reduce_Winkel_Genau(double x, int &k, Zweifach &r) {
    std::uint32_t p[Glieder];
    int s, quadrant;
    bool negativ;
    form_Bruch(x, p, s, quadrant, negativ);
    const int oben = find_Hoechstes(p, s);  // the fraction's leading bit
    double fh = 0.0, fl = 0.0;
    if (oben >= 0) {
        const std::uint64_t h = lies_Bits(p, oben - 52, 53);
        const std::uint64_t l = lies_Bits(p, oben - 105, 53);
        fh = form_Ganzzahl(h) * form_Zweihoch(oben - 52 - s);
        fl = form_Ganzzahl(l) * form_Zweihoch(oben - 105 - s);
    }
    if (negativ) fh = -fh, fl = -fl;
    r = multipliziere_Zweifach(Zweifach{fh, fl}, Zweifach{Halbpi_hoch, Halbpi_tief});
    if (x < 0) {
        r = negate_Zweifach(r);
        quadrant = -quadrant;
    }
    k = quadrant & 3;
}

// The fraction's 288 bits below the point, truncated (2^-288 and the
// window's 2^-298).
void reduce_Winkel_Bruch(double x, int &k, std::uint32_t *bruch, bool &negativ) {
    std::uint32_t p[Glieder];
    int s, quadrant;
    form_Bruch(x, p, s, quadrant, negativ);
    for (int i = 0; i < 9; ++i) bruch[i] = static_cast<std::uint32_t>(lies_Bits(p, s - 288 + 32 * i, 32));
    if (x < 0) {
        negativ = !negativ;
        quadrant = -quadrant;
    }
    k = quadrant & 3;
}

}  // namespace portabel
