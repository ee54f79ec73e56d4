#include "festkomma.h"

#include "rundung.h"

namespace portabel {

namespace {

int vergleiche_Betrag(const Fest &a, const Fest &b) {
    for (int i = Festworte - 1; i >= 0; --i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// |a| + |b|, and |a| - |b| for |a| >= |b|.
void add_Betrag(const Fest &a, const Fest &b, Fest &c) {
    std::uint64_t u = 0;
    for (int i = 0; i < Festworte; ++i) {
        u += static_cast<std::uint64_t>(a.w[i]) + b.w[i];
        c.w[i] = static_cast<std::uint32_t>(u);
        u >>= 32;
    }
}

void sub_Betrag(const Fest &a, const Fest &b, Fest &c) {
    std::uint64_t borg = 0;
    for (int i = 0; i < Festworte; ++i) {
        const std::uint64_t t = static_cast<std::uint64_t>(a.w[i]) - b.w[i] - borg;
        c.w[i] = static_cast<std::uint32_t>(t);
        borg = (t >> 63) & 1u;
    }
}

// Bit i of the magnitude.
int lies_Bit(const Fest &a, int i) {
    return i < 0 || i >= 32 * Festworte ? 0 : static_cast<int>((a.w[i >> 5] >> (i & 31)) & 1u);
}

int find_Hoechstes(const Fest &a) {
    for (int i = Festworte - 1; i >= 0; --i)
        if (a.w[i] != 0) return 32 * i + 31 - __builtin_clz(a.w[i]);
    return -1;
}

}  // namespace

bool ist_Null(const Fest &a) {
    for (int i = 0; i < Festworte; ++i)
        if (a.w[i] != 0) return false;
    return true;
}

Fest form_Fest(const std::uint32_t *worte, bool negativ) {
    Fest a{};
    for (int i = 0; i < Festworte; ++i) a.w[i] = worte[i];
    a.negativ = negativ;
    return a;
}

Fest form_Fest(double x) {
    Fest a{};
    const std::uint64_t bits = form_Bits(x);
    a.negativ = (bits >> 63) != 0;
    const int ex = static_cast<int>((bits >> 52) & 0x7FF);
    if (ex == 0) return a;  // below 2^-1022: 0 here
    const std::uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    const int stelle = ex - 1075 + 288;  // m's lowest bit in a
    for (int b = 0; b < 53; ++b) {
        const int i = stelle + b;
        if (i >= 0 && i < 32 * Festworte && ((m >> b) & 1u)) a.w[i >> 5] |= 1u << (i & 31);
    }
    return a;
}

Fest add_Fest(const Fest &a, const Fest &b) {
    Fest c{};
    if (a.negativ == b.negativ) {
        add_Betrag(a, b, c);
        c.negativ = a.negativ;
    } else if (vergleiche_Betrag(a, b) >= 0) {
        sub_Betrag(a, b, c);
        c.negativ = a.negativ;
    } else {
        sub_Betrag(b, a, c);
        c.negativ = b.negativ;
    }
    return c;
}

Fest sub_Fest(const Fest &a, const Fest &b) {
    Fest m = b;
    m.negativ = !m.negativ;
    return add_Fest(a, m);
}

Fest multipliziere_Fest(const Fest &a, const Fest &b) {
    std::uint32_t p[2 * Festworte] = {};
    for (int i = 0; i < Festworte; ++i) {
        std::uint64_t u = 0;
        for (int j = 0; j < Festworte; ++j) {
            u += static_cast<std::uint64_t>(a.w[i]) * b.w[j] + p[i + j];
            p[i + j] = static_cast<std::uint32_t>(u);
            u >>= 32;
        }
        p[i + Festworte] = static_cast<std::uint32_t>(u);
    }
    Fest c{};
    for (int i = 0; i < Festworte; ++i) c.w[i] = p[i + 9];
    c.negativ = a.negativ != b.negativ;
    return c;
}

Fest multipliziere_Fest(const Fest &a, std::uint32_t b) {
    Fest c{};
    std::uint64_t u = 0;
    for (int i = 0; i < Festworte; ++i) {
        u += static_cast<std::uint64_t>(a.w[i]) * b;
        c.w[i] = static_cast<std::uint32_t>(u);
        u >>= 32;
    }
    c.negativ = a.negativ;
    return c;
}

Fest dividiere_Fest(const Fest &a, std::uint32_t b) {
    Fest c{};
    std::uint64_t rest = 0;
    for (int i = Festworte - 1; i >= 0; --i) {
        rest = (rest << 32) | a.w[i];
        c.w[i] = static_cast<std::uint32_t>(rest / b);
        rest %= b;
    }
    c.negativ = a.negativ;
    return c;
}

// Bit by bit: the quotient's bits from 2^31 down to 2^-288, each from the
// remainder doubled (long division of |a| 2^288 by |b|).
Fest dividiere_Fest(const Fest &a, const Fest &b) {
    Fest q{}, rest{};
    Fest betrag_b = b;
    betrag_b.negativ = false;
    const int zaehlerbits = 32 * Festworte + 288;
    for (int i = zaehlerbits - 1; i >= 0; --i) {
        // rest = 2 rest + bit i of |a| 2^288
        std::uint32_t uebertrag = static_cast<std::uint32_t>(lies_Bit(a, i - 288));
        for (int k = 0; k < Festworte; ++k) {
            const std::uint32_t neu = (rest.w[k] << 1) | uebertrag;
            uebertrag = rest.w[k] >> 31;
            rest.w[k] = neu;
        }
        if (uebertrag != 0 || vergleiche_Betrag(rest, betrag_b) >= 0) {
            sub_Betrag(rest, betrag_b, rest);
            if (i < 32 * Festworte) q.w[i >> 5] |= 1u << (i & 31);
        }
    }
    q.negativ = a.negativ != b.negativ;
    return q;
}

Fest halbiere_Fest(const Fest &a, int mal) {
    Fest c{};
    for (int i = 0; i < 32 * Festworte; ++i)
        if (lies_Bit(a, i + mal)) c.w[i >> 5] |= 1u << (i & 31);
    c.negativ = a.negativ;
    return c;
}

// The unit of the result's last place is bit p of a (p = t - 52 for the
// leading bit t, higher for a subnormal result); the bits below decide,
// unless they lie within 2^12 of the half.
bool runde_Fest(const Fest &a, int e, double &wert) {
    const int t = find_Hoechstes(a);
    const double vorzeichen = a.negativ ? -1.0 : 1.0;
    if (t < 0) return wert = 0.0 * vorzeichen, true;
    const int exponent = t - 288 + e;  // of the leading bit
    if (exponent > 1023) return wert = vorzeichen * 0x1p1023 * 2.0, true;
    int p = t - 52;
    if (exponent < -1022) p = t - 52 + (-1022 - exponent);
    if (p - 1 < 13) return wert = 0.0, false;  // too few bits below
    std::uint64_t m = 0;
    for (int i = t; i >= p; --i) m = (m << 1) | static_cast<std::uint64_t>(lies_Bit(a, i));
    // rest = the bits below p: compared with the half, 2^(p-1), within 2^13.
    const int halb = lies_Bit(a, p - 1);
    bool alle_gleich = true;  // bits p-2 .. 13 all equal to !halb
    for (int i = p - 2; i >= 13 && alle_gleich; --i) alle_gleich = lies_Bit(a, i) != halb;
    if (alle_gleich) return wert = 0.0, false;
    m += static_cast<std::uint64_t>(halb);
    // m 2^(p - 288 + e), m <= 2^53: exact, in two steps where subnormal.
    const int stufe = p - 288 + e;
    if (stufe + 53 > 1023) return wert = vorzeichen * form_Ganzzahl(m) * form_Zweihoch(stufe - 60) * 0x1p60, true;
    if (stufe < -1022) return wert = vorzeichen * (form_Ganzzahl(m) * form_Zweihoch(stufe + 200)) * 0x1p-200, true;
    return wert = vorzeichen * form_Ganzzahl(m) * form_Zweihoch(stufe), true;
}

}  // namespace portabel
