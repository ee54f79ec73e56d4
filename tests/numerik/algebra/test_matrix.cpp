// The library's storage: plain vectors, N x 1 columns and aligned squares.
#include <gtest/gtest.h>

#include <cstdint>

#include "numerik/algebra/matrix.h"
#include "numerik/daten/speicher.h"

namespace {

TEST(Vektor, AllocatesZeroedAndRefusesWhatCannotBeHad) {
    // A nonzero argument k makes the k-th following allocation fail and 0 turns that off, so it is
    // cleared before allocations that must succeed.
    set_Speicherfehler(0);
    Vektor v = alloc_Vektor(5);
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], 0.0);
    free_Vektor(v);
    set_Speicherfehler(1);
    EXPECT_EQ(alloc_Vektor(3), nullptr);
    // Cleared first, so that the null for -1 comes from the size alone.
    set_Speicherfehler(0);
    EXPECT_EQ(alloc_Vektor(-1), nullptr);
}

TEST(Matrix, ContiguousShapesAreZeroedAlignedAndReleased) {
    set_Speicherfehler(0);
    for (int n : {1, 3, 10, 100}) {
        double *q = alloc_Quadrat(n);
        ASSERT_NE(q, nullptr);
        // For n = 3 the block holds 72 bytes, no multiple of 64, so its size alone does not give
        // the alignment.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % 64, 0u) << n;
        for (int i = 0; i < n * n; ++i) ASSERT_EQ(q[i], 0.0);
        q[n * n - 1] = 1;  // the whole block is usable
        free_Quadrat(q);
        Matrix s = alloc_Spalte(n);
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < n; ++i) EXPECT_EQ(s[i], s[0] + i);  // rows side by side
        free_Spalte(s);
    }
    // A column takes at least two allocations; failing either must give null.
    for (long k = 1; k <= 2; ++k) {
        set_Speicherfehler(k);
        EXPECT_EQ(alloc_Spalte(4), nullptr) << "allocation " << k;
    }
    set_Speicherfehler(1);
    EXPECT_EQ(alloc_Quadrat(4), nullptr);
    set_Speicherfehler(0);
    EXPECT_EQ(alloc_Spalte(0), nullptr);
    EXPECT_EQ(alloc_Quadrat(-1), nullptr);
}

}  // namespace
