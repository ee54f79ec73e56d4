// The ranking reported to the library: best first, NaN last.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rangfolge.h"

namespace {

// The result holds indices, not ranks: for {3, 1, 2} it is {1, 2, 0}, because index 1 holds the
// smallest value. NaNs also keep their index order among themselves, so {nan, 5, nan, -1} gives
// {3, 1, 0, 2}.
TEST(Rangfolge, AscendingWithNaNLastAndTiesByIndex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Fall {
        std::vector<double> q;
        std::vector<int> rang;
    } faelle[] = {
        {{3, 1, 2}, {1, 2, 0}},
        {{nan, 5, nan, -1}, {3, 1, 0, 2}},
        {{2, nan, 2, 1, 2}, {3, 0, 2, 4, 1}},
        {{inf, nan, -inf, 0}, {2, 3, 0, 1}},
        {{nan, nan}, {0, 1}},
        {{7}, {0}},
    };
    for (const Fall &f : faelle) EXPECT_EQ(rank_Nachkommen(f.q), f.rang);
}

// Enough NaNs among numbers to break a sort whose comparison is no order.
TEST(Rangfolge, ManyNaNsStillGiveAPermutationWithTheNumbersSorted) {
    std::vector<double> q;
    // Of the 200 values 67 are NaN. The others repeat after 101 steps, so there are ties too: k =
    // 2 and k = 103 both give 74.
    for (int k = 0; k < 200; ++k) q.push_back(k % 3 == 0 ? std::nan("") : (k * 37) % 101);
    const std::vector<int> rang = rank_Nachkommen(q);
    std::vector<int> gesehen(q.size(), 0);
    for (int k : rang) ++gesehen[k];
    // A count of exactly 1 for each index rules out both lost and repeated ones.
    EXPECT_EQ(gesehen, std::vector<int>(q.size(), 1));
    bool nan_erreicht = false;
    for (std::size_t i = 0; i < rang.size(); ++i) {
        const double wert = q[rang[i]];
        if (std::isnan(wert)) {
            nan_erreicht = true;
        } else {
            EXPECT_FALSE(nan_erreicht) << "a number after a NaN at rank " << i;
        }
        if (i > 0 && !std::isnan(wert)) {
            EXPECT_LE(q[rang[i - 1]], wert);
        }
    }
}

}  // namespace
