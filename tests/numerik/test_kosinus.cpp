// The cosine the box mapping takes: the C run-time's own, to the bit, for
// every argument, on every target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "hilfen/host_umgebung.h"
#include "numerik/kosinus.h"

namespace {

bool bitgleich(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Arguments of every kind the mapping meets and those it should not: the
// whole range of angles a run starts in, the neighbourhoods where the
// cosine is small or where the quadrant changes, far angles and specials.
std::vector<double> argumente() {
    const double pi = std::acos(-1.0);
    std::vector<double> t = {0.0, -0.0, pi, -pi, pi / 2, -pi / 2, pi / 4, -pi / 4, 3 * pi / 4, -3 * pi / 4,
                             3.2, -3.2, std::nextafter(3.2, 4.0), 1e-300, 5e-324, 1e300, -1e22,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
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
    return t;
}

TEST(Kosinus, IsTheRuntimesCosToTheBit) {
    const std::vector<double> t = argumente();
    std::vector<double> c(t.size());
    form_Kosinus(t.data(), c.data(), static_cast<std::ptrdiff_t>(t.size()));
    int abweichungen = 0;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!bitgleich(c[i], std::cos(t[i])) && !(std::isnan(c[i]) && std::isnan(std::cos(t[i]))))
            if (++abweichungen <= 10) ADD_FAILURE() << "cos(" << t[i] << "): " << c[i] << " against " << std::cos(t[i]);
    EXPECT_EQ(abweichungen, 0) << "of " << t.size();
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
