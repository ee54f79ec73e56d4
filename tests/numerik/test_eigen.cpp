/*
 * Checks the symmetric eigenvalue decomposition and its two scalar helpers against cases worked
 * out by hand, random matrices multiplied back together, and input with NaN or infinity. Most
 * decomposition tests fill a Zerlegung through a(), call zerlege() and then read d and z(). The
 * last test calls the library directly, since it needs arrays one element longer than the sizes
 * passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numerik/eigen.h"

namespace {

// An n x n matrix with what its decomposition gives: the eigenvalues d and
// the eigenvectors, z(i, k) being component i of the eigenvector of d[k].
struct Zerlegung {
    int n;
    // The eigenvectors lie in zt as rows, so z() swaps its indices: with n = 3, z(1, 2) reads
    // zt[7]. e and g are only handed through, and g takes 2n elements.
    std::vector<double> eingabe, zt, d, e, g;
    explicit Zerlegung(int groesse)
        : n(groesse), eingabe(groesse * groesse), zt(groesse * groesse), d(groesse), e(groesse), g(2 * groesse) {}
    // Sets one entry only; a caller must write (i, j) and (j, i) alike to keep the input
    // symmetric.
    double &a(int i, int j) { return eingabe[i * n + j]; }
    double z(int i, int k) const { return zt[k * n + i]; }
    void zerlege() {
        // The decomposition gets a copy, so that eingabe still holds the input when a test
        // compares against it.
        std::vector<double> arbeit = eingabe;
        zerlege_Symmetrisch(arbeit.data(), n, d.data(), e.data(), g.data(), zt.data());
    }
};

TEST(Hilfsfunktionen, PythagAndSign) {
    EXPECT_EQ(pythag(3, 4), 5);
    EXPECT_EQ(pythag(-4, 3), 5);
    EXPECT_EQ(pythag(0, 0), 0);
    EXPECT_EQ(pythag(1e300, 1e300), 1e300 * std::sqrt(2.0));  // no overflow
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The result has the size of x and the sign of y, where -0.0 and NaN count as positive.
    // std::copysign would fail the case {2, -0.0, 2}, and a test for y >= 0 the one with NaN.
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
    // For {3, 1, 2} the ascending values 1, 2, 3 stood at positions 1, 2, 0, so the columns must
    // be those of the identity in that order.
    for (const Fall &f : faelle) {
        const int n = static_cast<int>(f.diagonale.size());
        Zerlegung z(n);
        for (int i = 0; i < n; ++i) z.a(i, i) = f.diagonale[i];
        z.zerlege();
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(z.d[j], f.eigenwerte[j]) << "n=" << n << " j=" << j;
            // Compared exactly: a column of opposite sign, though still an eigenvector, would
            // fail.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(z.z(i, j), i == f.spalten[j] ? 1.0 : 0.0) << "n=" << n << " (" << i << "," << j << ")";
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
    // An eigenvector's sign is free, so the size of one component is checked and then its relation
    // to the other.
    EXPECT_NEAR(std::fabs(z.z(0, 0)), w, 1e-15);
    EXPECT_NEAR(z.z(0, 0), -z.z(1, 0), 1e-15);  // proportional to (1, -1)
    EXPECT_NEAR(z.z(0, 1), z.z(1, 1), 1e-15);   // proportional to (1, 1)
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
                    // The third round scales the entries by 1e6, which shows whether the error
                    // grows only in proportion to the matrix.
                    z.a(i, j) = z.a(j, i) = wert(zufall) * (wiederholung == 2 ? 1e6 : 1.0);
                    norm = std::max(norm, std::fabs(z.a(i, j)));
                }
            z.zerlege();
            // For n = 50 this is about 3.3e-12. The product's error is measured against the
            // largest entry, the orthogonality error is not, as the vectors have length 1.
            const double grenze = 300 * n * ulp;
            for (int i = 0; i + 1 < n; ++i) EXPECT_LE(z.d[i], z.d[i + 1]);
            double fehler_a = 0, fehler_o = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double summe = 0, skalar = 0;
                    for (int k = 0; k < n; ++k) {
                        // Here k runs over the eigenvectors, in the next line over the components
                        // of vectors i and j.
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

// Non-finite input must neither hang nor write outside the arrays.
TEST(Zerlegung, NonFiniteInputTerminatesWithinTheArrays) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An ordinary number, because a NaN guard would never compare equal to itself.
    const double waechter = 12345.678;
    for (double schlecht : {nan, inf, -inf}) {
        for (int n : {1, 2, 3, 6}) {
            for (int stelle = 0; stelle < n * n; ++stelle) {
                // Every array with a guard element behind it.
                std::vector<double> a(n * n + 1, waechter), zt(n * n + 1, waechter);
                std::vector<double> d(n + 1, waechter), e(n + 1, waechter), g(2 * n + 1, waechter);
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) a[i * n + j] = 1.0 / (1 + i + j);
                // For n = 3, position 5 is row 1, column 2, and the bad value also goes to its
                // mirror image, element 7.
                const int i0 = stelle / n, j0 = stelle % n;
                a[i0 * n + j0] = a[j0 * n + i0] = schlecht;
                zerlege_Symmetrisch(a.data(), n, d.data(), e.data(), g.data(), zt.data());
                // Only the guards are checked, not the results; that the call returns at all is
                // the other half of the test.
                for (const std::vector<double> *v : {&a, &zt, &d, &e, &g}) EXPECT_EQ(v->back(), waechter);
            }
        }
    }
}

}  // namespace
