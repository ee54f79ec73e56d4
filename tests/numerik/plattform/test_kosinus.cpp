// The cosine the box mapping takes: the C run-time's own, to the bit, for
// every argument, on every target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "hilfen/host_umgebung.h"
#include "numerik/algebra/kernwahl.h"
#include "numerik/plattform/kosinus.h"

namespace {

bool bitgleich(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Arguments of every kind the mapping meets and those it should not: the
// whole range of angles a run starts in, the neighbourhoods where the
// cosine is small or where the quadrant changes, far angles and specials.
std::vector<double> argumente() {
    const double pi = std::acos(-1.0);
    std::vector<double> t = {0.0,
                             -0.0,
                             pi,
                             -pi,
                             pi / 2,
                             -pi / 2,
                             pi / 4,
                             -pi / 4,
                             3 * pi / 4,
                             -3 * pi / 4,
                             3.2,
                             -3.2,
                             std::nextafter(3.2, 4.0),
                             1e-300,
                             5e-324,
                             1e300,
                             -1e22,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 zufall(14);
    std::uniform_real_distribution<double> breit(-3.3, 3.3), eins(-1.0, 1.0);
    for (int i = 0; i < 200000; ++i) t.push_back(breit(zufall));
    for (double mitte : {0.0, pi / 4, pi / 2, 3 * pi / 4, pi})
        for (int stufe = 1; stufe < 60; ++stufe)
            for (int i = 0; i < 200; ++i) {
                const double x = mitte + std::ldexp(eins(zufall), -stufe);
                t.push_back(x);
                t.push_back(-x);
            }
    // Neighbours in the last place of the shifted angles of box values.
    for (int i = 0; i < 20000; ++i) {
        double x = breit(zufall) - pi / 2;
        for (int j = 0; j < 5; ++j) t.push_back(x = std::nextafter(x, 0.0));
    }
    // The hard cases: cosines within 2^-7 units of the midpoint between two
    // doubles, by the run-time's extended cosine (fcos itself on Windows),
    // and angles at and around the steps j/32 the computation splits at.
    for (int i = 0; i < 2000000; ++i) {
        const double x = breit(zufall);
        const long double c = cosl(x);
        const double d = static_cast<double>(c);
        const long double einheit = std::fabs(static_cast<long double>(std::nextafter(d, 2.0)) - d);
        if (std::fabs(std::fabs(c - d) - einheit / 2) < einheit * 0x1p-7L) t.push_back(x);
    }
    for (int k = -2; k <= 2; ++k)
        for (int j = -26; j <= 26; ++j)
            for (int stufe = 20; stufe < 60; stufe += 3) {
                const double x = k * pi / 2 + j / 32.0 + std::ldexp(eins(zufall), -stufe);
                t.push_back(x);
                t.push_back(x + 1.0 / 64);
            }
    return t;
}

// With every kernel set the processor has, and with counts that leave a
// vector part filled.
TEST(Kosinus, IsTheRuntimesCosToTheBit) {
    const std::vector<double> t = argumente();
    const Kernpfad gewaehlt = get_Kernpfad();
    for (Kernpfad pfad : {Kernpfad_Basis, Kernpfad_AVX, Kernpfad_AVX512}) {
        if (!force_Kernpfad(pfad)) {
            std::printf("kernel set %d: not on this processor, skipped\n", static_cast<int>(pfad));
            continue;
        }
        for (std::ptrdiff_t anzahl : {static_cast<std::ptrdiff_t>(t.size()), std::ptrdiff_t{13}}) {
            std::vector<double> c(static_cast<std::size_t>(anzahl));
            form_Kosinus(t.data(), c.data(), anzahl);
            int abweichungen = 0;
            for (std::ptrdiff_t i = 0; i < anzahl; ++i)
                if (!bitgleich(c[i], std::cos(t[i])) && !(std::isnan(c[i]) && std::isnan(std::cos(t[i]))))
                    if (++abweichungen <= 10)
                        ADD_FAILURE() << "set " << pfad << ", cos(" << t[i] << "): " << c[i] << " against "
                                      << std::cos(t[i]);
            EXPECT_EQ(abweichungen, 0) << "set " << pfad << ", of " << anzahl;
        }
    }
    force_Kernpfad(gewaehlt);
}

// A host's floating-point environment: still the run-time's cos in it,
// in place too.
TEST(Kosinus, IsTheRuntimesCosInAHostileEnvironmentAndInPlace) {
    std::vector<double> t = argumente();
    t.resize(20000);
    setze_fremde_Umgebung();
    std::vector<double> soll(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) soll[i] = std::cos(t[i]);
    form_Kosinus(t.data(), t.data(), static_cast<std::ptrdiff_t>(t.size()));
    setze_Standardumgebung();
    int abweichungen = 0;
    for (std::size_t i = 0; i < t.size(); ++i)
        abweichungen += !bitgleich(t[i], soll[i]) && !(std::isnan(t[i]) && std::isnan(soll[i]));
    EXPECT_EQ(abweichungen, 0);
}

}  // namespace
