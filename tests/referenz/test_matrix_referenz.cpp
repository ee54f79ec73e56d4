// The row-pointer matrices of the straightforward form and its products.
#include <gtest/gtest.h>

#include <initializer_list>

#include "numerik/daten/speicher.h"
#include "referenz/referenz.h"

namespace referenz {
namespace {

Matrix aus_Zeilen(std::initializer_list<std::initializer_list<double>> zeilen) {
    int r = static_cast<int>(zeilen.size());
    int k = static_cast<int>(zeilen.begin()->size());
    Matrix m = alloc_Matrix(r, k);
    int i = 0;
    for (auto &z : zeilen) {
        int j = 0;
        for (double x : z) m[i][j++] = x;
        ++i;
    }
    return m;
}

TEST(Referenzmatrix, AllocatesZeroedRowsAndReleasesEveryBlock) {
    set_Speicherfehler(0);
    Matrix m = alloc_Matrix(3, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(set_Speicherfehler(0), 4);  // the pointer array and three rows
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m[i][0], 0.0);
    EXPECT_NE(m[0], m[1]);
    free_Matrix(m, 3);
}

TEST(Referenzmatrix, FailedAllocationGivesNullAndKeepsNothing) {
    // Every one of the four allocations of a 3 x 1 matrix may be the one
    // that fails; a failure later than the first must release the rows
    // already had (the leak checkers of the test runs see the rest).
    for (long k = 1; k <= 4; ++k) {
        set_Speicherfehler(k);
        EXPECT_EQ(alloc_Matrix(3, 1), nullptr) << "allocation " << k;
    }
    set_Speicherfehler(0);
    EXPECT_EQ(alloc_Matrix(-1, 2), nullptr);
}

TEST(Referenzmatrix, ProductSumsInOrderAndIsNewlyAllocated) {
    Matrix a = aus_Zeilen({{1, 2}, {3, 4}});
    Matrix e = aus_Zeilen({{1, 0}, {0, 1}});
    Matrix b = aus_Zeilen({{5, 6}, {7, 8}});
    Matrix p = mult_Matrix(a, e, 2, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, a);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(p[i][j], a[i][j]);
    Matrix q = mult_Matrix(a, b, 2, 2);
    EXPECT_EQ(q[0][0], 19);
    EXPECT_EQ(q[0][1], 22);
    EXPECT_EQ(q[1][0], 43);
    EXPECT_EQ(q[1][1], 50);

    // The order of the sum shows in rounding: 1 + 1e16 - 1e16 is 0 when
    // summed from k = 0 upward, 1 the other way round.
    Matrix x = aus_Zeilen({{1, 1e16, -1e16}, {0, 0, 0}, {0, 0, 0}});
    Matrix s = aus_Zeilen({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    Matrix r = mult_Matrix(x, s, 3, 3);
    EXPECT_EQ(r[0][0], 0.0);
    for (Matrix m : {a, e, b, p, q}) free_Matrix(m, 2);
    for (Matrix m : {x, s, r}) free_Matrix(m, 3);
}

TEST(Referenzmatrix, TransposeTwiceRestoresAndLeavesTheDiagonal) {
    Matrix m = aus_Zeilen({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    transpose_Matrix(m, 3, 3);
    EXPECT_EQ(m[0][1], 4);
    EXPECT_EQ(m[1][0], 2);
    EXPECT_EQ(m[2][0], 3);
    EXPECT_EQ(m[1][1], 5);
    transpose_Matrix(m, 3, 3);
    double erwartet = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], erwartet++);
    free_Matrix(m, 3);
}

}  // namespace
}  // namespace referenz
