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

// The map as it is without placing a value on the bound it crossed.
double ungeklemmt(double kosinus, double lo, double hi) {
    volatile double k = kosinus, vlo = lo, vhi = hi;
    return k * (vhi - vlo) / 2 + (vlo + vhi) / 2;
}

// Boxes where the rounded midpoint carries the value at cos = -1 or +1
// (or just inside) past the bound: the first one two units below its
// lower bound, as a host was handed it.
struct Kreuzungsfall {
    double lo, hi;
};
const Kreuzungsfall Kreuzungsfaelle[] = {
    {4.0337529190689754, 118.45584363997797},
    {118.45584363997797, 4.0337529190689754},  // the other way round
    {80.28549152229672, 89.46248643236278},    // one unit above the upper bound
    {1, 1e17},                                 // one-sided in effect: 0, far below 1
    {1e20, 2.5},
};

TEST(Abbildung, RoundingPastABoundGivesTheBound) {
    for (const Kreuzungsfall &f : Kreuzungsfaelle) {
        const double unten = std::fmin(f.lo, f.hi), oben = std::fmax(f.lo, f.hi);
        int gekreuzt = 0;
        for (double k : {-1.0, 1.0}) {
            // The cosines next to +-1 and a few further in.
            double kosinus = k;
            for (int schritt = 0; schritt < 40; ++schritt) {
                const double roh = ungeklemmt(kosinus, f.lo, f.hi);
                const double x = map_Box_Kosinus(kosinus, f.lo, f.hi);
                gekreuzt += roh < unten || roh > oben;
                if (roh < unten)
                    EXPECT_TRUE(bitgleich(x, unten)) << kosinus << " in [" << f.lo << ", " << f.hi << "]";
                else if (roh > oben)
                    EXPECT_TRUE(bitgleich(x, oben)) << kosinus << " in [" << f.lo << ", " << f.hi << "]";
                else
                    EXPECT_TRUE(bitgleich(x, roh)) << kosinus << " in [" << f.lo << ", " << f.hi << "]";
                kosinus = std::nextafter(kosinus, 0.0);
            }
        }
        EXPECT_GT(gekreuzt, 0) << "[" << f.lo << ", " << f.hi << "] is no case of crossing";
    }
    // The angle of the bound itself, through the cosine of the library.
    EXPECT_TRUE(bitgleich(map_Box(-Pi / 2, 4.0337529190689754, 118.45584363997797), 4.0337529190689754));
    EXPECT_LT(ungeklemmt(-1, 4.0337529190689754, 118.45584363997797), 4.0337529190689754);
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

// The preimage nearest the mean's angle: of a = map_Winkel(x) and its
// mirror pi - a, each moved by whole periods.
TEST(Abbildung, PreimageNearestTheMean) {
    struct Fall {
        const char *name;
        double mitte, winkel;
    } const faelle[] = {
        {"mean at 0", 0.0, -Pi / 6},
        {"mean at pi: the mirror", Pi, 7 * Pi / 6},
        {"mean a period on", 2 * Pi + 0.1, 2 * Pi - Pi / 6},
        {"mean just past -pi/2: the mirror a period back", -Pi + 0.1, -5 * Pi / 6},
        {"mean far out", 200 * Pi + 3.0, 200 * Pi + 7 * Pi / 6},
    };
    for (const Fall &f : faelle) {
        const double a = map_Winkel_Naechster(Rechenweise_Plattform, 2.5, 0, 10, f.mitte);
        EXPECT_NEAR(a, f.winkel, 1e-12 * (1 + std::fabs(f.winkel))) << f.name;
        EXPECT_NEAR(map_Box(a, 0, 10), 2.5, 1e-12) << f.name;
    }
}

}  // namespace
