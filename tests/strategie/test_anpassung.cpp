// The selection and adaptation step, on the core with a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "hilfen/ulps.h"
#include "numerik/daten/speicher.h"
#include "strategie/abbildung.h"
#include "strategie/anpassung.h"
#include "strategie/lauf.h"
#include "hilfen/testzustand.h"
#include "strategie/zustand.h"

namespace {

const std::uint32_t Seed = 4711;

// A run in [0, 10]^n starting at 3 with the given spreads, and the state it
// leaves behind cleaned up.
class Schritt : public testing::Test {
  protected:
    void starte(int n, double streuung = 1.0, int lambda = 0) {
        Zustand.AnzahlMaximaleNachkommen = lambda;
        std::vector<double> x(n, 3.0), lo(n, 0.0), hi(n, 10.0), s(n, streuung);
        for (int i = 0; i < n; ++i) s[i] = streuung * (i + 1);
        const Startwerte w = {x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n};
        ASSERT_EQ(start_Lauf(Zustand, w, Seed), 1);
    }
    void TearDown() override {
        end_Lauf(Zustand);
        Zustand.AnzahlMaximaleNachkommen = 0;
    }
};

// Every number a step changes, in one flat list.
std::vector<double> bild() {
    const Strategiezustand &z = Zustand;
    const int n = z.AnzahlParameter;
    std::vector<double> b = {z.Schrittweite, static_cast<double>(z.GenerationNummer)};
    for (Vektor v : {z.Mittel_y, z.Mittel_y_alt, z.Mittel_w, z.Mittel_std, z.Pfad_c, z.Pfad_sigma,
                     z.BesteNachkommen, z.Eigenwurzeln})
        for (int i = 0; i < n; ++i) b.push_back(v[i]);
    for (const double *m : {z.Kovarianz, z.Eigenvektoren})
        for (int i = 0; i < n * n; ++i) b.push_back(m[i]);
    for (int k = 0; k < z.AnzahlNachkommen; ++k)
        for (Matrix m : {z.Nachkommen_intern[k].y, z.Nachkommen_intern[k].w, z.Nachkommen_intern[k].std})
            for (int i = 0; i < n; ++i) b.push_back(m[i][0]);
    return b;
}

TEST_F(Schritt, FirstReportShrinksTheCovarianceAndStartsThePath) {
    starte(3);
    const double ccov = Zustand.Lernrate_cov, cc = Zustand.Lernrate_c, sigma = Zustand.Schrittweite;
    std::vector<double> y_alt(3), y_neu(3);
    for (int i = 0; i < 3; ++i) {
        y_alt[i] = Zustand.Mittel_y[i];
        y_neu[i] = Zustand.Nachkommen_intern[2].y[i][0];
    }
    const int rang[] = {2};
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Zustand.Mittel_y[i], y_neu[i]);
        EXPECT_EQ(Zustand.Pfad_c[i], (1 * std::sqrt(cc * (2 - cc)) / sigma) * (y_neu[i] - y_alt[i]));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Zustand.Kovarianz[i * 3 + j], i == j ? (1 - ccov) * ((i + 1.0) * (i + 1.0)) : 0.0);
    }
    EXPECT_EQ(Zustand.GenerationNummer, 2);
}

TEST_F(Schritt, OnlyTheFirstIndexCounts) {
    const int a[] = {3, 0, 1}, b[] = {3, 7, 2};
    starte(4);
    ASSERT_EQ(report_Rangfolge(Zustand, a, 3), 1);
    ASSERT_EQ(report_Rangfolge(Zustand, a, 1), 1);
    std::vector<double> nach_a = bild();
    end_Lauf(Zustand);
    starte(4);
    ASSERT_EQ(report_Rangfolge(Zustand, b, 3), 1);
    ASSERT_EQ(report_Rangfolge(Zustand, b, 1), 1);
    std::vector<double> nach_b = bild();
    // The selection lists differ in their unused entries; all else agrees.
    const int n = 4, liste = 2 + 6 * n;
    for (int i = 1; i < 3; ++i) nach_a[liste + i] = nach_b[liste + i] = 0;
    EXPECT_TRUE(bitgleich(nach_a, nach_b));
}

TEST_F(Schritt, CountZeroReusesTheListWhichStartsAtOffspringOne) {
    starte(3);
    std::vector<double> y1(3);
    for (int i = 0; i < 3; ++i) y1[i] = Zustand.Nachkommen_intern[1].y[i][0];
    ASSERT_EQ(report_Rangfolge(Zustand, nullptr, 0), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Zustand.Mittel_y[i], y1[i]);
    // A negative count is a count of 0.
    for (int i = 0; i < 3; ++i) y1[i] = Zustand.Nachkommen_intern[1].y[i][0];
    const int rang[] = {5};
    ASSERT_EQ(report_Rangfolge(Zustand, rang, -3), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Zustand.Mittel_y[i], y1[i]);
}

// With N = 1 the conjugate path after the first report is B * std of the
// chosen offspring, so its std decides the step-size change.
TEST_F(Schritt, StepSizeStaysAtExpectedLengthAndIsCapped) {
    starte(1);
    Zustand.Nachkommen_intern[0].std[0][0] = Zustand.Erwartung_chiN;
    const int rang[] = {0};
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
    EXPECT_EQ(Zustand.Schrittweite, 0.01);
    end_Lauf(Zustand);

    starte(1);
    Zustand.Nachkommen_intern[0].std[0][0] = 100.0;
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
    EXPECT_EQ(Zustand.Schrittweite, 0.1);
}

TEST_F(Schritt, OneParameterLosesItsCovarianceThenLearnsThePath) {
    starte(1);
    const int rang[] = {4};
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
    EXPECT_EQ(Zustand.Kovarianz[0], 0.0);
    EXPECT_EQ(Zustand.Eigenwurzeln[0], 0.0);
    for (int k = 0; k < Zustand.AnzahlNachkommen; ++k) {
        EXPECT_EQ(Zustand.Nachkommen_intern[k].y[0][0], Zustand.Mittel_y[0]);
        EXPECT_EQ(Zustand.Nachkommen_intern[k].w[0][0], 0.0);
    }
    const double pfad = Zustand.Pfad_c[0];
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
    EXPECT_EQ(Zustand.Kovarianz[0], pfad * pfad);
}

TEST_F(Schritt, ReportingMoreThanNIndicesKeepsTheFirstN) {
    starte(2);
    const int rang[] = {9, 4, 1, 0, 2, 3, 5, 6, 7, 8};
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 10), 1);
    EXPECT_EQ(Zustand.BesteNachkommen[0], 9);
    EXPECT_EQ(Zustand.BesteNachkommen[1], 4);
}

TEST_F(Schritt, RefusedReportsChangeNothing) {
    struct Fall {
        const char *name;
        std::vector<int> rang;
        int count;
        bool ohne_indizes;
        int lambda;
    } faelle[] = {
        {"null indices", {}, 2, true, 0},
        {"index -1", {-1, 2}, 2, false, 0},
        {"index lambda", {10}, 1, false, 0},
        {"index lambda of a smaller run", {4}, 1, false, 4},
        {"index far out", {1000000}, 1, false, 0},
        {"count 0 with a list entry beyond lambda", {}, 0, false, 1},
    };
    for (const Fall &f : faelle) {
        starte(3, 1.0, f.lambda);
        std::vector<double> vorher = bild();
        EXPECT_EQ(report_Rangfolge(Zustand, f.ohne_indizes ? nullptr : f.rang.data(), f.count), 0) << f.name;
        EXPECT_TRUE(bitgleich(bild(), vorher)) << f.name;
        end_Lauf(Zustand);
    }
    const int rang[] = {0};
    EXPECT_EQ(report_Rangfolge(Zustand, rang, 1), 0);  // no run
}

TEST_F(Schritt, NegativeEigenvalueFromRoundingGivesAZeroRoot) {
    starte(3);
    Zustand.Kovarianz[1 * 3 + 1] = -1e-18;
    const int rang[] = {0};
    ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
    EXPECT_EQ(Zustand.Eigenwurzeln[0], 0.0);
    for (int k = 0; k < Zustand.AnzahlNachkommen; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(Zustand.Nachkommen_intern[k].y[i][0]));
}

// After every report B * D^2 * B^T reproduces C, D ascends and sigma stays
// within its cap, over a long run on a rotated ellipsoid in angle space.
TEST_F(Schritt, DecompositionReproducesTheCovarianceThroughARun) {
    const int n = 6;
    starte(n);
    double schlechteste = 0;
    for (int g = 0; g < 300; ++g) {
        int beste = 0;
        double q_beste = 0;
        for (int k = 0; k < Zustand.AnzahlNachkommen; ++k) {
            double q = 0;
            for (int i = 0; i < n; ++i) {
                double s = 0;
                for (int j = 0; j <= i; ++j) s += Zustand.Nachkommen_intern[k].y[j][0] - 0.3;
                q += std::pow(100.0, i / (n - 1.0)) * s * s;
            }
            if (k == 0 || q < q_beste) {
                beste = k;
                q_beste = q;
            }
        }
        ASSERT_EQ(report_Rangfolge(Zustand, &beste, 1), 1);
        ASSERT_GT(Zustand.Schrittweite, 0.0);
        ASSERT_LE(Zustand.Schrittweite, 0.1);
        double groesste = 0;
        for (int i = 0; i < n; ++i) {
            groesste = std::max(groesste, std::fabs(Zustand.Kovarianz[i * n + i]));
            if (i + 1 < n) {
                ASSERT_LE(Zustand.Eigenwurzeln[i], Zustand.Eigenwurzeln[i + 1]);
            }
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0;
                for (int k = 0; k < n; ++k) {
                    const double dk = Zustand.Eigenwurzeln[k];
                    s += Zustand.Eigenvektoren[k * n + i] * dk * dk * Zustand.Eigenvektoren[k * n + j];
                }
                schlechteste = std::max(schlechteste, std::fabs(s - Zustand.Kovarianz[i * n + j]) / groesste);
            }
    }
    EXPECT_LT(schlechteste, 1e-12);
}

// A run keeps all its working storage from start to end: a step allocates
// nothing, so it can neither fail for memory nor fragment the host's heap.
TEST_F(Schritt, StepsAllocateNothing) {
    starte(20);
    set_Speicherfehler(0);
    for (int g = 0; g < 50; ++g) {
        const int rang[] = {g % 10, 3};
        ASSERT_EQ(report_Rangfolge(Zustand, rang, 2), 1);
    }
    EXPECT_EQ(set_Speicherfehler(0), 0);
}

bool generation_endlich() {
    const Strategiezustand &z = Zustand;
    for (int k = 0; k < z.AnzahlNachkommen; ++k)
        for (int i = 0; i < z.AnzahlParameter; ++i)
            if (!std::isfinite(z.Nachkommen_intern[k].y[i][0]) ||
                !std::isfinite(z.Nachkommen_intern[k].w[i][0]))
                return false;
    return std::isfinite(z.Schrittweite);
}

// A host that ranks the offspring with the shortest deviate first keeps
// the conjugate path short, so sigma shrinks in every generation; it stops
// at the smallest normal double instead of underflowing until the path
// update's division by sigma overflows.
TEST_F(Schritt, StepSizeStopsAtTheSmallestNormalDouble) {
    const int n = 2;
    std::vector<double> x(n, 0.0), lo(n, -5.0), hi(n, 5.0), s(n, 10.0);
    const Startwerte w = {x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n};
    ASSERT_EQ(start_Lauf(Zustand, w, 13), 1);
    std::vector<int> rang(Zustand.AnzahlNachkommen);
    int am_Boden = 0;
    for (int g = 0; g < 5000; ++g) {
        std::vector<double> q(rang.size());
        for (size_t k = 0; k < rang.size(); ++k) {
            const Matrix z = Zustand.Nachkommen_intern[k].std;
            for (int i = 0; i < n; ++i) q[k] += z[i][0] * z[i][0];
            rang[k] = static_cast<int>(k);
        }
        std::sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
        ASSERT_EQ(report_Rangfolge(Zustand, rang.data(), static_cast<int>(rang.size())), 1);
        ASSERT_TRUE(generation_endlich()) << "generation " << Zustand.GenerationNummer;
        ASSERT_GE(Zustand.Schrittweite, std::numeric_limits<double>::min());
        am_Boden += Zustand.Schrittweite == std::numeric_limits<double>::min();
    }
    EXPECT_GT(am_Boden, 1000);  // the run did reach the floor, and stayed there
}

// Spreads 40 decades apart give a coupling whose QL shift overflows; the
// decomposition neglects it instead of returning infinite eigenvalues.
TEST_F(Schritt, OverflowingShiftLeavesTheRunFinite) {
    const double x[] = {0, 0, 0.5}, lo[] = {-5, -5, 0.5}, hi[] = {5, 5, 1e-300}, s[] = {1e-300, 1e10, 1e-300};
    const Startwerte w = {x, lo, hi, nullptr, s, nullptr, 3};
    ASSERT_EQ(start_Lauf(Zustand, w, 1700000000u), 1);
    for (int g = 0; g < 5; ++g) {
        ASSERT_EQ(report_Rangfolge(Zustand, nullptr, -1), 1);
        ASSERT_TRUE(generation_endlich()) << "generation " << Zustand.GenerationNummer;
    }
}

// A covariance of 1e200 makes the QL iteration's products overflow; it is
// decomposed at a power-of-two scale instead, and the run stays finite.
TEST_F(Schritt, HugeCovarianceIsDecomposedAtAScaleThatDoesNotOverflow) {
    const double x[] = {0, 1, 2}, lo[] = {-5, -5, -5}, hi[] = {5, 5, 5}, s[] = {-1e100, 1e100, 3e99};
    const Startwerte w = {x, lo, hi, nullptr, s, nullptr, 3};
    ASSERT_EQ(start_Lauf(Zustand, w, 99), 1);
    for (int g = 0; g < 30; ++g) {
        const int rang[] = {g % 10};
        ASSERT_EQ(report_Rangfolge(Zustand, rang, 1), 1);
        ASSERT_TRUE(generation_endlich()) << "generation " << Zustand.GenerationNummer;
    }
}

}  // namespace
