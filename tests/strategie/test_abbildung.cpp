// The maps between the strategy's angles and the host's box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hilfen/ulps.h"
#include "strategie/abbildung.h"

namespace {

const double Pi = 3.141592653589793;

TEST(Abbildung, PiIsTheArcCosineOfMinusOne) { EXPECT_TRUE(bitgleich(get_Pi(), Pi)); }

struct Winkelfall {
    const char *name;
    double x, lo, hi;
    double winkel;  // expected angle
    int ulps;       // how far it may be off: one ulp of acos near 2 is four here
};

const Winkelfall Winkelfaelle[] = {
    {"quarter of [0, 10]", 2.5, 0, 10, -Pi / 6, 8},
    {"lower bound", 0, 0, 10, -Pi / 2, 0},
    {"upper bound", 10, 0, 10, Pi / 2, 0},
    {"midpoint", 5, 0, 10, 0.0, 0},
    {"bounds the other way round", 2.5, 10, 0, Pi / 6, 8},
    {"equal bounds, value on them", 3, 3, 3, 0.0, 0},
    {"equal bounds, value elsewhere", -8, 3, 3, 0.0, 0},
    // On a bound, where the argument of acos rounds just past +1 or -1.
    {"0.1 in [0.1, 0.3]", 0.1, 0.1, 0.3, -Pi / 2, 0},
    {"0.7 in [0.2, 0.7]", 0.7, 0.2, 0.7, Pi / 2, 0},
    // Outside the box: the nearest bound.
    {"below the box", -1, 0, 10, -Pi / 2, 0},
    {"above the box", 11, 0, 10, Pi / 2, 0},
    {"far above the box", 1e308, 0, 10, Pi / 2, 0},
    {"beyond the first of reversed bounds", 11, 10, 0, -Pi / 2, 0},
    {"beyond the second of reversed bounds", -1, 10, 0, Pi / 2, 0},
};

TEST(Abbildung, AngleOfABoxValue) {
    for (const Winkelfall &f : Winkelfaelle)
        EXPECT_TRUE(innerhalb_ulps(map_Winkel(f.x, f.lo, f.hi), f.winkel, f.ulps)) << f.name;
}

TEST(Abbildung, BoundCasesReallyRoundPastOne) {
    // What makes the two cases above worth having: unguarded, acos would
    // be handed more than 1 in magnitude.
    volatile double lo = 0.1, hi = 0.3, x = 0.1;
    EXPECT_GT((2 * x - (lo + hi)) / (lo - hi), 1.0);
    lo = 0.2, hi = 0.7, x = 0.7;
    EXPECT_LT((2 * x - (lo + hi)) / (lo - hi), -1.0);
}

TEST(Abbildung, BoxValueOfAnAngle) {
    EXPECT_EQ(map_Box(-Pi / 2, 0, 10), 0.0);
    EXPECT_EQ(map_Box(Pi / 2, 0, 10), 10.0);
    EXPECT_EQ(map_Box(Pi / 2, 10, 0), 0.0);  // -pi/2 reaches the first bound
    EXPECT_TRUE(innerhalb_ulps(map_Box(0, 0, 10), 5.0, 1));
    EXPECT_TRUE(innerhalb_ulps(map_Box(map_Winkel(2.5, 0, 10), 0, 10), 2.500000000000001, 2));
    // A fixed parameter stays at its bound whatever the angle.
    for (double y : {0.0, 1.0, -Pi / 2, 123.0}) EXPECT_EQ(map_Box(y, 3, 3), 3.0) << y;
}

TEST(Abbildung, AnglePastABoundFoldsBack) {
    for (double t : {0.0, 1e-9, 0.1, 0.5, 1.0, Pi / 2, 3.0, 10.0}) {
        EXPECT_NEAR(map_Box(Pi / 2 + t, 0, 10), map_Box(Pi / 2 - t, 0, 10), 1e-13) << t;
        EXPECT_NEAR(map_Box(-Pi / 2 - t, -3, 0.5), map_Box(-Pi / 2 + t, -3, 0.5), 1e-13) << t;
        EXPECT_NEAR(map_Box(t + 2 * Pi, -3, 0.5), map_Box(t, -3, 0.5), 1e-13) << t;
    }
}

// The map as it is without the guard at the bounds.  The arguments pass
// through volatiles so that the compiler evaluates it at run time, with the
// same acos as the library.
double ungeschuetzt(double x, double lo, double hi) {
    volatile double vx = x, vlo = lo, vhi = hi;
    return std::acos((2 * vx - (vlo + vhi)) / (vlo - vhi)) - std::acos(-1.0) / 2;
}

TEST(Abbildung, ValuesInsideTheBoxAreMappedAsWithoutTheGuard) {
    struct Box {
        double lo, hi;
    };
    const Box boxen[] = {{0, 10}, {0.1, 0.3}, {0.2, 0.7}, {-5, -1e-3}, {10, 0}, {-1e6, 3e6}};
    for (const Box &b : boxen) {
        std::vector<double> innen = {std::nextafter(b.lo, b.hi), std::nextafter(b.hi, b.lo)};
        for (int k = 1; k < 64; ++k) innen.push_back(b.lo + (b.hi - b.lo) * k / 64);
        for (double x : innen) {
            const double a = (2 * x - (b.lo + b.hi)) / (b.lo - b.hi);
            if (std::fabs(a) > 1.0) continue;  // rounds onto the bound: the guard's case
            const double w = map_Winkel(x, b.lo, b.hi);
            EXPECT_TRUE(bitgleich(w, ungeschuetzt(x, b.lo, b.hi)))
                << x << " in [" << b.lo << ", " << b.hi << "]";
            EXPECT_GT(w, -Pi / 2 - 1e-15);
            EXPECT_LT(w, Pi / 2 + 1e-15);
            EXPECT_NEAR(map_Box(w, b.lo, b.hi), x, 1e-12 * std::fabs(b.hi - b.lo));
        }
    }
}

}  // namespace
