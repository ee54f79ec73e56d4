// The test functions: zero at an optimum off the centre, and the shapes
// their names promise.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "funktionen.h"

namespace {

const Funktionsart Alle[] = {Funktionsart::Kugel, Funktionsart::Ellipsoid, Funktionsart::GedrehtesEllipsoid,
                             Funktionsart::Rosenbrock, Funktionsart::Rastrigin};

TEST(Funktionen, NamesRoundTrip) {
    ASSERT_EQ(get_Funktionsnamen().size(), 5u);
    for (Funktionsart a : Alle) {
        Funktionsart gefunden = Funktionsart::Kugel;
        ASSERT_TRUE(find_Funktionsart(get_Funktionsname(a), &gefunden));
        EXPECT_EQ(gefunden, a);
    }
    Funktionsart unberuehrt = Funktionsart::Rastrigin;
    EXPECT_FALSE(find_Funktionsart("Sphere", &unberuehrt));
    EXPECT_EQ(unberuehrt, Funktionsart::Rastrigin);
}

TEST(Funktionen, ZeroOnlyAtAnOptimumInsideTheBoxAwayFromItsCentre) {
    for (Funktionsart a : Alle) {
        for (int n : {1, 2, 10}) {
            const Problem p = make_Problem(a, n, -5.0, 5.0);
            ASSERT_EQ(p.optimum.size(), static_cast<std::size_t>(n));
            for (double o : p.optimum) {
                EXPECT_GE(o, 1.0);
                EXPECT_LE(o, 2.5);
            }
            EXPECT_NEAR(eval_Qualitaet(p, p.optimum.data()), 0.0, 1e-12) << get_Funktionsname(a);
            const std::vector<double> mitte(n, 0.0);
            EXPECT_GE(eval_Qualitaet(p, mitte.data()), 1.0) << get_Funktionsname(a) << " n=" << n;
        }
    }
    // The optimum follows the box.
    const Problem p = make_Problem(Funktionsart::Kugel, 2, 10.0, 20.0);
    EXPECT_EQ(p.optimum, (std::vector<double>{16.0, 17.5}));
}

// Along coordinate i the ellipsoid has the weight 10^(6 i/(n-1)); the
// rotated one has the same weights in turned axes, so the sum over all unit
// steps (the trace of its matrix) stays the same while a single step does
// not.
TEST(Funktionen, EllipsoidsHaveConditionOneMillion) {
    const int n = 7;
    const Problem gerade = make_Problem(Funktionsart::Ellipsoid, n, -5.0, 5.0);
    const Problem gedreht = make_Problem(Funktionsart::GedrehtesEllipsoid, n, -5.0, 5.0);
    double spur_gerade = 0, spur_gedreht = 0;
    for (int i = 0; i < n; ++i) {
        std::vector<double> x = gerade.optimum;
        x[i] += 1.0;
        const double q = eval_Qualitaet(gerade, x.data());
        EXPECT_NEAR(q, std::pow(10.0, 6.0 * i / (n - 1)), 1e-9 * q);
        spur_gerade += q;
        spur_gedreht += eval_Qualitaet(gedreht, x.data());
        EXPECT_GT(std::fabs(eval_Qualitaet(gedreht, x.data()) - q), 1e-3 * q) << "axis " << i;
    }
    EXPECT_NEAR(spur_gedreht, spur_gerade, 1e-9 * spur_gerade);
}

TEST(Funktionen, RastriginHasLocalMinimaAtWholeSteps) {
    const Problem p = make_Problem(Funktionsart::Rastrigin, 3, -5.0, 5.0);
    std::vector<double> x = p.optimum;
    x[1] += 1.0;
    EXPECT_NEAR(eval_Qualitaet(p, x.data()), 1.0, 1e-12);
    x[1] += 0.5;
    EXPECT_NEAR(eval_Qualitaet(p, x.data()), 1.5 * 1.5 + 20.0, 1e-12);
}

TEST(Funktionen, RosenbrockValley) {
    const Problem p = make_Problem(Funktionsart::Rosenbrock, 2, -5.0, 5.0);
    // u = x - optimum + 1 = (0, 0): 100 (0 - 0)^2 + (1 - 0)^2.
    const std::vector<double> x = {p.optimum[0] - 1.0, p.optimum[1] - 1.0};
    EXPECT_NEAR(eval_Qualitaet(p, x.data()), 1.0, 1e-12);
}

}  // namespace
