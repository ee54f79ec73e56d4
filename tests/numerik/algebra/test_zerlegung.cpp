#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "hilfen/ulps.h"
#include "hilfen/weite_matrizen.h"
#include "numerik/algebra/zerlegung.h"

namespace {

// An n x n matrix with what its decomposition gives: the eigenvalues d and
// the eigenvectors, z(i, k) being component i of the eigenvector of d[k].
struct Zerlegung {
    int n;
    std::vector<double> eingabe, zt, d, e, g;
    explicit Zerlegung(int groesse)
        : n(groesse),
          eingabe(groesse * groesse),
          zt(groesse * groesse),
          d(groesse),
          e(groesse),
          g(2 * groesse) {}
    double &a(int i, int j) { return eingabe[i * n + j]; }
    double z(int i, int k) const { return zt[k * n + i]; }
    void zerlege() {
        std::vector<double> arbeit = eingabe;
        decompose_Matrix(arbeit.data(), n, d.data(), e.data(), g.data(), zt.data());
    }
};

TEST(Hilfsfunktionen, PythagAndSign) {
    EXPECT_EQ(pythag(3, 4), 5);
    EXPECT_EQ(pythag(-4, 3), 5);
    EXPECT_EQ(pythag(0, 0), 0);
    EXPECT_EQ(pythag(1e300, 1e300), 1e300 * std::sqrt(2.0));  // no overflow
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double x, y, erwartet;
    } faelle[] = {{2, 1, 2}, {-2, 1, 2}, {2, 0, 2}, {2, -0.0, 2}, {2, -1, -2}, {-2, -1, -2}, {2, nan, 2}};
    for (auto &f : faelle) EXPECT_EQ(sign(f.x, f.y), f.erwartet) << f.x << ", " << f.y;
}

TEST(Zerlegung, OneByOne) {
    Zerlegung z(1);
    z.a(0, 0) = 7.5;
    z.zerlege();
    EXPECT_EQ(z.d[0], 7.5);
    EXPECT_EQ(z.z(0, 0), 1.0);
}

TEST(Zerlegung, DiagonalInputIsSortedWithItsColumns) {
    struct Fall {
        std::vector<double> diagonale, eigenwerte;
        std::vector<int> spalten;  // column j of the result is identity column spalten[j]
    } faelle[] = {
        {{3, 1, 2}, {1, 2, 3}, {1, 2, 0}},
        {{2, 2, 1}, {1, 2, 2}, {2, 1, 0}},  // equal values do not keep their order
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 2, 3}},
        {{-1, 4}, {-1, 4}, {0, 1}},
    };
    for (const Fall &f : faelle) {
        const int n = static_cast<int>(f.diagonale.size());
        Zerlegung z(n);
        for (int i = 0; i < n; ++i) z.a(i, i) = f.diagonale[i];
        z.zerlege();
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(z.d[j], f.eigenwerte[j]) << "n=" << n << " j=" << j;
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(z.z(i, j), i == f.spalten[j] ? 1.0 : 0.0)
                    << "n=" << n << " (" << i << "," << j << ")";
        }
    }
}

TEST(Zerlegung, TwoByTwo) {
    Zerlegung z(2);
    z.a(0, 0) = 2;
    z.a(0, 1) = 1;
    z.a(1, 0) = 1;
    z.a(1, 1) = 2;
    z.zerlege();
    EXPECT_NEAR(z.d[0], 1, 1e-15);
    EXPECT_NEAR(z.d[1], 3, 1e-15);
    const double w = 1 / std::sqrt(2.0);
    EXPECT_NEAR(std::fabs(z.z(0, 0)), w, 1e-15);
    EXPECT_NEAR(z.z(0, 0), -z.z(1, 0), 1e-15);  // proportional to (1, -1)
    EXPECT_NEAR(z.z(0, 1), z.z(1, 1), 1e-15);   // proportional to (1, 1)
}

// A coupling so far below its diagonal gap that the QL shift p, or the
// p + r = 2p it divides by, overflows: with the zero diagonal above it the
// tolerance is 0 too.  The coupling is neglected (the eigenvalues move by
// e^2 / gap, far below an ulp); it used to give NaN.
TEST(Zerlegung, CouplingTooSmallForItsGapIsNeglected) {
    const double luecke = 1.7304742412741558;
    for (double kopplung : {-9.0004987338731707e-309, 1e-310}) {
        Zerlegung z(2);
        z.a(0, 1) = z.a(1, 0) = kopplung;
        z.a(1, 1) = luecke;
        z.zerlege();
        EXPECT_EQ(z.d[0], 0.0) << kopplung;
        EXPECT_EQ(z.d[1], luecke) << kopplung;
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k) EXPECT_EQ(z.z(i, k), i == k ? 1.0 : 0.0) << kopplung;
    }
}

// z * diag(d) * z^T reproduces the input and z^T * z is the identity, within
// a few hundred ulps of the matrix's size; d ascends.
TEST(Zerlegung, RandomSymmetricMatricesAreReproduced) {
    std::mt19937 zufall(20261222);
    std::uniform_real_distribution<double> wert(-1.0, 1.0);
    const double ulp = std::numeric_limits<double>::epsilon();
    for (int n : {2, 3, 5, 10, 17, 30, 50}) {
        for (int wiederholung = 0; wiederholung < 3; ++wiederholung) {
            Zerlegung z(n);
            double norm = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j <= i; ++j) {
                    z.a(i, j) = z.a(j, i) = wert(zufall) * (wiederholung == 2 ? 1e6 : 1.0);
                    norm = std::max(norm, std::fabs(z.a(i, j)));
                }
            z.zerlege();
            const double grenze = 300 * n * ulp;
            for (int i = 0; i + 1 < n; ++i) EXPECT_LE(z.d[i], z.d[i + 1]);
            double fehler_a = 0, fehler_o = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double summe = 0, skalar = 0;
                    for (int k = 0; k < n; ++k) {
                        summe += z.z(i, k) * z.d[k] * z.z(j, k);
                        skalar += z.z(k, i) * z.z(k, j);
                    }
                    fehler_a = std::max(fehler_a, std::fabs(summe - z.a(i, j)));
                    fehler_o = std::max(fehler_o, std::fabs(skalar - (i == j ? 1.0 : 0.0)));
                }
            EXPECT_LE(fehler_a, grenze * norm) << "n=" << n;
            EXPECT_LE(fehler_o, grenze) << "n=" << n;
        }
    }
}

// The same matrices at scales from the subnormal range to near overflow.
// Outside [2^-500, 2^500] the decomposition works on 2^-2k a; every step
// of it is homogeneous in the matrix, so where the scaled copy is exact
// (all but the subnormal one of the full-precision matrices) the
// eigenvectors are those of the unscaled matrix to the bit and the
// eigenvalues its eigenvalues times the scale, rounded once.  Reproduction
// and orthogonality are measured at the matrix's own scale, where they are
// held to the standard of the random matrices above.
TEST(Zerlegung, EveryScaleGivesTheDecompositionOfTheUnscaledMatrix) {
    const int n = 6;
    std::mt19937 zufall(4242);
    std::uniform_real_distribution<double> wert(-1.0, 1.0);
    // Q diag(l) Q^T with Q a Householder reflection: condition 1 to 4, and
    // 1 to 1e-12.
    auto mit_Eigenwerten = [&](const double *l) {
        std::vector<double> v(n), a(n * n);
        double vv = 0;
        for (double &x : v) {
            x = wert(zufall);
            vv += x * x;
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double summe = 0;
                for (int k = 0; k < n; ++k) {
                    const double qik = (i == k) - 2 * v[i] * v[k] / vv, qjk = (j == k) - 2 * v[j] * v[k] / vv;
                    summe += qik * l[k] * qjk;
                }
                a[i * n + j] = summe;
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) a[j * n + i] = a[i * n + j];
        return a;
    };
    const double gut[n] = {1, 1.5, 2, 2.5, 3, 4}, schlecht[n] = {1, 1e-3, 1e-5, 1e-8, 1e-10, 1e-12};
    // Wilson's matrix beside a 2 x 2 block: small integers, so that even the
    // subnormal copy is exact.
    const double wilson[] = {10, 7, 8, 7,  0, 0, 7, 5, 6, 5, 0, 0, 8, 6, 10, 9, 0, 0,
                             7,  5, 9, 10, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0,  0, 1, 3};
    struct Matrixfall {
        const char *name;
        std::vector<double> a;
        bool ganzzahlig;
    } matrizen[] = {{"well-conditioned", mit_Eigenwerten(gut), false},
                    {"condition 1e12", mit_Eigenwerten(schlecht), false},
                    {"Wilson", std::vector<double>(wilson, wilson + n * n), true}};
    const double ulp = std::numeric_limits<double>::epsilon();
    for (const Matrixfall &m : matrizen) {
        Zerlegung basis(n);
        basis.eingabe = m.a;
        basis.zerlege();
        for (int exponent : {-1070, -900, -600, -500, 0, 500, 900, 1000}) {
            SCOPED_TRACE(std::string(m.name) + " at 2^" + std::to_string(exponent));
            Zerlegung z(n);
            double groesste = 0;
            for (int i = 0; i < n * n; ++i) {
                z.eingabe[i] = std::ldexp(m.a[i], exponent);
                groesste = std::max(groesste, std::fabs(z.eingabe[i]));
            }
            std::vector<double> arbeit = z.eingabe;
            const int k = decompose_Matrix(arbeit.data(), n, z.d.data(), z.e.data(), z.g.data(), z.zt.data());
            // Inside [2^-500, 2^500] the matrix is decomposed as it is, and
            // near the edges products of couplings at the tolerance already
            // round differently (up to 3 ulps in the vectors at 2^-500).
            const bool exakt = (k != 0 || exponent == 0) && (m.ganzzahlig || groesste >= 0x1p-1022);
            // The eigenvalues at the matrix's scale, and an ulp of its size there.
            const double ulp_a = std::nextafter(groesste, INFINITY) - groesste;
            for (int i = 0; i < n; ++i) {
                const double soll = std::ldexp(basis.d[i], exponent), ist = std::ldexp(z.d[i], 2 * k);
                if (exakt) {
                    EXPECT_TRUE(bitgleich(ist, soll)) << "eigenvalue " << i;
                }
                EXPECT_LE(std::fabs(ist - soll), 4 * ulp_a) << "eigenvalue " << i;
                for (int j = 0; exakt && j < n; ++j)
                    EXPECT_TRUE(bitgleich(z.z(j, i), basis.z(j, i))) << j << ", " << i;
            }
            // Residuals at the scale 2^-exponent, where the copy and d are normal again.
            double fehler_a = 0, fehler_o = 0, norm = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double summe = 0, skalar = 0;
                    for (int l = 0; l < n; ++l) {
                        summe += z.z(i, l) * std::ldexp(z.d[l], 2 * k - exponent) * z.z(j, l);
                        skalar += z.z(l, i) * z.z(l, j);
                    }
                    const double a = std::ldexp(z.eingabe[i * n + j], -exponent);
                    norm = std::max(norm, std::fabs(a));
                    fehler_a = std::max(fehler_a, std::fabs(summe - a));
                    fehler_o = std::max(fehler_o, std::fabs(skalar - (i == j ? 1.0 : 0.0)));
                }
            EXPECT_LE(fehler_a, 300 * n * ulp * norm);
            EXPECT_LE(fehler_o, 300 * n * ulp);
        }
    }
}

// Entries 1e300 apart: the order-1 part lies far below the rounding of the
// huge one, and the QL iteration can meet a rotation of two zeros, where
// the block splits.  The decomposition stays finite, ascending, orthogonal
// and reproduces the matrix to the standard of the random ones above, at
// its own scale and at 2^-500 and 2^-1000 of it (the scaled copies exact).
TEST(Zerlegung, EntriesFarApartGiveAFiniteDecomposition) {
    const double ulp = std::numeric_limits<double>::epsilon();
    for (const Weite_Matrix &m : weite_Matrizen()) {
        const int n = m.n;
        for (int exponent : {0, -500, -1000}) {
            SCOPED_TRACE(std::string(m.name) + " at 2^" + std::to_string(exponent));
            Zerlegung z(n);
            for (int i = 0; i < n * n; ++i) z.eingabe[i] = std::ldexp(m.a[i], exponent);
            std::vector<double> arbeit = z.eingabe;
            const int k = decompose_Matrix(arbeit.data(), n, z.d.data(), z.e.data(), z.g.data(), z.zt.data());
            int nicht_endlich = 0;
            for (int i = 0; i < n; ++i) {
                nicht_endlich += !std::isfinite(z.d[i]);
                for (int j = 0; j < n; ++j) nicht_endlich += !std::isfinite(z.z(i, j));
            }
            EXPECT_EQ(nicht_endlich, 0);
            if (nicht_endlich != 0) continue;
            for (int i = 0; i + 1 < n; ++i) EXPECT_LE(z.d[i], z.d[i + 1]);
            double fehler_a = 0, fehler_o = 0, norm = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double summe = 0, skalar = 0;
                    for (int l = 0; l < n; ++l) {
                        // At 2^-2k, the scale the decomposition worked at.
                        summe += z.z(i, l) * z.d[l] * z.z(j, l);
                        skalar += z.z(l, i) * z.z(l, j);
                    }
                    const double a = std::ldexp(z.eingabe[i * n + j], -2 * k);
                    norm = std::max(norm, std::fabs(a));
                    fehler_a = std::max(fehler_a, std::fabs(summe - a));
                    fehler_o = std::max(fehler_o, std::fabs(skalar - (i == j ? 1.0 : 0.0)));
                }
            EXPECT_LE(fehler_a, 300 * n * ulp * norm);
            EXPECT_LE(fehler_o, 300 * n * ulp);
        }
    }
}

// Non-finite input must neither hang nor write outside the arrays.
TEST(Zerlegung, NonFiniteInputTerminatesWithinTheArrays) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double waechter = 12345.678;
    for (double schlecht : {nan, inf, -inf}) {
        for (int n : {1, 2, 3, 6}) {
            for (int stelle = 0; stelle < n * n; ++stelle) {
                // Every array with a guard element behind it.
                std::vector<double> a(n * n + 1, waechter), zt(n * n + 1, waechter);
                std::vector<double> d(n + 1, waechter), e(n + 1, waechter), g(2 * n + 1, waechter);
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) a[i * n + j] = 1.0 / (1 + i + j);
                const int i0 = stelle / n, j0 = stelle % n;
                a[i0 * n + j0] = a[j0 * n + i0] = schlecht;
                decompose_Matrix(a.data(), n, d.data(), e.data(), g.data(), zt.data());
                for (const std::vector<double> *v : {&a, &zt, &d, &e, &g}) EXPECT_EQ(v->back(), waechter);
            }
        }
    }
}

}  // namespace
