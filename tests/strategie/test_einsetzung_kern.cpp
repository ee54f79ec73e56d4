// A host's own point in place of an offspring, on the core: the step and
// deviates it gets, and where the mean goes when it ranks first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hilfen/testzustand.h"
#include "strategie/abbildung.h"
#include "strategie/anpassung.h"
#include "strategie/einsetzung.h"
#include "strategie/lauf.h"
#include "strategie/zustand.h"

namespace {

class Einsetzung : public testing::Test {
  protected:
    // A run in [-5, 5]^n from 1, ranked by the sphere around Optimum for g
    // generations.
    void starte(int n, int generationen = 0) {
        std::vector<double> x(n, 1.0), lo(n, -5.0), hi(n, 5.0), s(n, 10.0);
        const Startwerte w = {x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n};
        ASSERT_EQ(start_Lauf(Zustand, w, 20270105u), 1);
        for (int g = 0; g < generationen; ++g) {
            const int erster[1] = {g % Zustand.AnzahlNachkommen};
            ASSERT_EQ(report_Rangfolge(Zustand, erster, 1), 1);
        }
    }
    void TearDown() override { end_Lauf(Zustand); }
};

const double Optimum = 2.75;

TEST_F(Einsetzung, DeviatesGiveTheStepUnderBDSigma) {
    starte(6, 7);
    const Strategiezustand &z = Zustand;
    const int n = z.AnzahlParameter;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = i % 2 ? -4.0 + 0.5 * i : z.Box_y[3 * n + i];
    ASSERT_TRUE(insert_Nachkommen(Zustand, x.data(), 3));
    const Nachkommen &kind = z.Nachkommen_intern[3];
    for (int j = 0; j < n; ++j) {
        // w = sigma * B * D * std, B held transposed.
        double s = 0;
        for (int l = 0; l < n; ++l) s += z.Eigenvektoren[l * n + j] * z.Eigenwurzeln[l] * kind.std[0][l];
        EXPECT_NEAR(z.Schrittweite * s, kind.w[0][j], 1e-12 * (1 + std::fabs(kind.w[0][j]))) << j;
        EXPECT_EQ(kind.y[0][j], z.Mittel_y[j] + kind.w[0][j]) << j;
        // The angle maps to the point, and no other preimage is nearer the mean.
        EXPECT_NEAR(map_Box(kind.y[0][j], -5.0, 5.0), x[j], 1e-14) << j;
        EXPECT_LE(std::fabs(kind.w[0][j]), get_Pi()) << j;
    }
    EXPECT_EQ(z.Eingesetzt[3], 1);
    EXPECT_EQ(z.Eingesetzt[2], 0);
}

TEST_F(Einsetzung, RankedFirstItBecomesTheMean) {
    starte(4, 3);
    const int n = Zustand.AnzahlParameter;
    const std::vector<double> x(n, Optimum);
    ASSERT_TRUE(insert_Nachkommen(Zustand, x.data(), 5));
    const std::vector<double> winkel(Zustand.Nachkommen_intern[5].y[0], Zustand.Nachkommen_intern[5].y[0] + n);
    const int erster[1] = {5};
    ASSERT_EQ(report_Rangfolge(Zustand, erster, 1), 1);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(Zustand.Mittel_y[i], winkel[i]) << i;
        EXPECT_NEAR(map_Box(Zustand.Mittel_y[i], -5.0, 5.0), Optimum, 1e-14) << i;
    }
    EXPECT_EQ(Zustand.Eingesetzt[5], 0);  // the new generation is drawn
}

TEST_F(Einsetzung, WhereARootIsZeroTheDeviateIsZero) {
    // N = 1: after the first report C is 0, so D is 0.
    starte(1, 1);
    ASSERT_EQ(Zustand.Eigenwurzeln[0], 0.0);
    const double x[1] = {Optimum};
    ASSERT_TRUE(insert_Nachkommen(Zustand, x, 0));
    EXPECT_EQ(Zustand.Nachkommen_intern[0].std[0][0], 0.0);
    EXPECT_NE(Zustand.Nachkommen_intern[0].w[0][0], 0.0);
    const int erster[1] = {0};
    ASSERT_EQ(report_Rangfolge(Zustand, erster, 1), 1);
    EXPECT_NEAR(map_Box(Zustand.Mittel_y[0], -5.0, 5.0), Optimum, 1e-14);
    EXPECT_TRUE(std::isfinite(Zustand.Schrittweite));
}

TEST_F(Einsetzung, APointTheAdaptationCannotCarryIsRefused) {
    starte(2, 2);
    Zustand.Schrittweite = 1e-300;  // a step of an angle is then 1e300 sigmas
    const double x[2] = {-4.9, 4.9};
    const std::vector<double> w(Zustand.Nachkommen_intern[0].w[0], Zustand.Nachkommen_intern[0].w[0] + 2);
    EXPECT_FALSE(insert_Nachkommen(Zustand, x, 0));
    EXPECT_EQ(Zustand.Nachkommen_intern[0].w[0][0], w[0]);
    EXPECT_EQ(Zustand.Eingesetzt[0], 0);
}

}  // namespace
