// The portable functions: the same bits on every target (a digest over
// arguments of every kind, the same constant for linux, win32 and win64),
// the special values, and the box mapping's batch form in every kernel set.  Their accuracy
// against mpmath is pruefe_portabel.py's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/kernpfade.h"
#include "numerik/plattform/kosinusreihe.h"
#include "numerik/portabel/portabel.h"
#include "numerik/portabel/portabel_pfade.h"
#include "numerik/daten/pruefsumme.h"

namespace {


// A generator of its own (splitmix64), and uniform doubles formed from its
// bits by exact operations, so that every target draws the same arguments.
struct Zufall {
    std::uint64_t zustand;
    std::uint64_t next() {
        std::uint64_t z = (zustand += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double gleich(double a, double b) {
        const std::uint64_t m = next() >> 11;
        const double u = static_cast<double>(static_cast<std::uint32_t>(m >> 21)) * 0x1p-32 +
                         static_cast<double>(static_cast<std::uint32_t>(m & 0x1FFFFF)) * 0x1p-53;
        return a + (b - a) * u;
    }
    double endlich() {  // any finite double
        for (;;) {
            const double x = aus_Bits(next());
            if (x - x == 0.0) return x;
        }
    }
};

typedef double (*Funktion)(double);

// Arguments of every kind each function meets: the ranges of runs, every
// double, the deviate tables, and the hard cases of the precise paths.
std::vector<double> argumente(Funktion f) {
    Zufall z{2026};
    std::vector<double> a;
    const double pi = 0x1.921fb54442d18p+1;
    for (int i = 0; i < 4000; ++i) a.push_back(z.endlich());
    if (f == cos_Portabel || f == sin_Portabel) {
        for (int i = 0; i < 20000; ++i) a.push_back(z.gleich(-10.0, 10.0));
        for (int i = 0; i < 2000; ++i) a.push_back(z.gleich(-0x1p20, 0x1p20));
        for (int k = 1; k < 2000; ++k) {
            const double x = k * (pi / 2);
            for (int d = -2; d <= 2; ++d) a.push_back(aus_Bits(als_Bits(x) + static_cast<std::uint64_t>(d)));
        }
        a.push_back(0x1.6ac6d01b16f7fp+849);  // 6381956970095103 2^797, nearest to a multiple of pi/2
        for (int r = 0; r < 32768; r += 7) a.push_back(2.0 * pi * (r / 32768.0));
    } else if (f == exp_Portabel) {
        for (int i = 0; i < 20000; ++i) a.push_back(z.gleich(-2.0, 2.0));
        for (int i = 0; i < 4000; ++i) a.push_back(z.gleich(-746.0, 710.0));
        for (int k = 1; k < 300; ++k) a.push_back(k * 0x1p-53), a.push_back(-k * 0x1p-54);
    } else if (f == log_Portabel) {
        for (int i = 0; i < 20000; ++i) a.push_back(z.gleich(1.0 / 32768, 1.0));
        for (int r = 0; r < 32768; r += 7) {
            const double c = 1.0 - r / 32768.0;
            a.push_back(1.0 / (c * c));
        }
        for (int k = 1; k < 300; ++k) a.push_back(1.0 + k * 0x1p-52), a.push_back(1.0 - k * 0x1p-53);
        for (int i = 0; i < 500; ++i) a.push_back(aus_Bits(z.next() >> 12));  // subnormal
    } else {
        for (int i = 0; i < 20000; ++i) a.push_back(z.gleich(-1.0, 1.0));
        for (int k = 0; k < 300; ++k) a.push_back(aus_Bits(als_Bits(1.0) - static_cast<std::uint64_t>(k)));
    }
    return a;
}

std::uint32_t form_Digest(Funktion f) {
    std::vector<std::uint64_t> b;
    for (double x : argumente(f)) b.push_back(als_Bits(f(x)));
    return form_Pruefsumme(reinterpret_cast<const unsigned char *>(b.data()), b.size() * sizeof b[0]);
}

struct Digest {
    const char *name;
    Funktion f;
    std::uint32_t erwartet;
};

TEST(Portabel, GivesTheSameBitsOnEveryTarget) {
    // The CRC-32 of the results' bits (little-endian on every target).
    const Digest d[] = {
        {"cos", cos_Portabel, 0xB723D0CAu},
        {"sin", sin_Portabel, 0x2AC49683u},
        {"exp", exp_Portabel, 0x58E6E65Bu},
        {"log", log_Portabel, 0x767DF256u},
        {"acos", acos_Portabel, 0x36ED34BEu},
    };
    for (const Digest &e : d) EXPECT_EQ(form_Digest(e.f), e.erwartet) << e.name;
}

// The precise and the fixed-point paths, taken where the fast one cannot
// decide, give the same correctly rounded double wherever they decide, on
// every target (here on a sample of the digest's arguments).
TEST(Portabel, ItsPathsAgreeWhereTheyDecide) {
    struct Pfade {
        Funktion f;
        double (*genau)(double, bool &);
        double (*exakt)(double, bool &);
    };
    const Pfade pfade[] = {
        {cos_Portabel, portabel::form_Kosinus_Genau, portabel::form_Kosinus_Exakt},
        {sin_Portabel, portabel::form_Sinus_Genau, portabel::form_Sinus_Exakt},
        {exp_Portabel, portabel::form_Exponential_Genau, portabel::form_Exponential_Exakt},
        {log_Portabel, portabel::form_Logarithmus_Genau, portabel::form_Logarithmus_Exakt},
        {acos_Portabel, portabel::form_Arkuskosinus_Genau, portabel::form_Arkuskosinus_Exakt},
    };
    for (const Pfade &p : pfade) {
        const std::vector<double> a = argumente(p.f);
        for (std::size_t i = 0; i < a.size(); i += 97) {
            bool genau_entschieden, exakt_entschieden;
            const double y = p.f(a[i]), g = p.genau(a[i], genau_entschieden), e = p.exakt(a[i], exakt_entschieden);
            ASSERT_TRUE(exakt_entschieden) << a[i];
            ASSERT_EQ(als_Bits(e), als_Bits(y)) << a[i];
            if (genau_entschieden) {
                ASSERT_EQ(als_Bits(g), als_Bits(y)) << a[i];
            }
        }
    }
}

TEST(Portabel, GivesTheSpecialValues) {
    const double inf = 0x1p1023 * 2.0, nan = inf - inf;
    struct Fall {
        Funktion f;
        double x, y;
    };
    const Fall faelle[] = {
        {cos_Portabel, nan, nan},    {cos_Portabel, inf, nan},   {cos_Portabel, -inf, nan},
        {cos_Portabel, -0.0, 1.0},   {sin_Portabel, inf, nan},   {sin_Portabel, nan, nan},
        {sin_Portabel, -0.0, -0.0},  {sin_Portabel, 0x1p-1074, 0x1p-1074},
        {exp_Portabel, nan, nan},    {exp_Portabel, inf, inf},   {exp_Portabel, -inf, 0.0},
        {exp_Portabel, 709.79, inf}, {exp_Portabel, -745.2, 0.0}, {exp_Portabel, -745.1, 0x1p-1074},
        {exp_Portabel, 0.0, 1.0},    {exp_Portabel, 0x1p-53, 1.0 + 0x1p-52},
        {log_Portabel, nan, nan},    {log_Portabel, 0.0, -inf},  {log_Portabel, -0.0, -inf},
        {log_Portabel, -1.0, nan},   {log_Portabel, -inf, nan},  {log_Portabel, inf, inf},
        {log_Portabel, 1.0, 0.0},    {acos_Portabel, nan, nan},  {acos_Portabel, 1.0 + 0x1p-52, nan},
        {acos_Portabel, -inf, nan},  {acos_Portabel, 1.0, 0.0},  {acos_Portabel, -1.0, aus_Bits(0x400921FB54442D18ull)},
        {acos_Portabel, 0.0, aus_Bits(0x3FF921FB54442D18ull)},
    };
    for (const Fall &c : faelle) {
        const double y = c.f(c.x);
        if (c.y != c.y)
            EXPECT_NE(y, y) << c.x;
        else
            EXPECT_EQ(als_Bits(y), als_Bits(c.y)) << c.x << " gave " << y;
    }
}

// With every kernel set the processor has, counts that leave a vector part
// filled, and in place.
TEST(Portabel, BatchCosineIsTheScalarOneInEveryKernelSet) {
    std::vector<double> t = argumente(cos_Portabel);
    t.push_back(0x1p1023 * 2.0);
    std::vector<double> einzeln(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) einzeln[i] = cos_Portabel(t[i]);
    const Kernpfad gewaehlt = get_Kernpfad();
    for (Kernpfad pfad : {Kernpfad_Basis, Kernpfad_AVX, Kernpfad_AVX512}) {
        if (!force_Kernpfad(pfad)) {
            std::printf("%s\n", fehlt_Kernpfad(pfad).c_str());
            continue;
        }
        for (std::size_t anzahl : {t.size(), std::size_t{13}, std::size_t{1}}) {
            std::vector<double> c(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(anzahl));
            form_Kosinus_Portabel(c.data(), c.data(), static_cast<std::ptrdiff_t>(anzahl));
            for (std::size_t i = 0; i < anzahl; ++i)
                ASSERT_EQ(als_Bits(c[i]), als_Bits(einzeln[i])) << name_Kernpfad(pfad) << ", cos(" << t[i] << ")";
        }
    }
    force_Kernpfad(gewaehlt);
}

}  // namespace
