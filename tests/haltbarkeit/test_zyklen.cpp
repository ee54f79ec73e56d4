// A thousand runs of varied size, each started, advanced and ended through
// the exported functions, as a host that optimises many small problems one
// after another would.  On its own it checks results; run under Valgrind or
// LeakSanitizer it shows that a run releases everything it took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "kavrex.h"

namespace {

const int Zyklen = 1000;
const int Bediente_Zeilen = 10;

struct Zyklus {
    int n, lambda, berichte;
};

// Sizes cycle through N 1..40 and lambda 0 (the default) to 30 on different
// periods, so that consecutive runs never reuse the same shape.
Zyklus zyklus(int i) { return {1 + (i * 7) % 40, (i * 11) % 31, 1 + i % 6}; }

TEST(Zyklen, ThousandRunsOfVariedSizeStartReportAndEnd) {
    for (int i = 0; i < Zyklen; ++i) {
        const Zyklus z = zyklus(i);
        const int lambda = z.lambda == 0 ? 10 : z.lambda;
        std::vector<double> x(z.n), lo(z.n), hi(z.n), streuung(z.n), y(z.n);
        for (int j = 0; j < z.n; ++j) {
            lo[j] = -1.0 - j;
            hi[j] = 2.0 + (i % 3 == 0 ? -4.0 - 2 * j : j);  // every third run reversed
            x[j] = (lo[j] + hi[j]) / 3;
            streuung[j] = 0.5 + (i + j) % 4;
        }
        ASSERT_EQ(set_AnzahlMaximaleNachkommen(z.lambda), z.lambda);
        ASSERT_EQ(set_Startwerte(x.data(), lo.data(), hi.data(), nullptr, streuung.data(), nullptr, z.n), 1)
            << "cycle " << i;
        std::vector<Nachkommen> records(lambda);
        std::vector<double> q(lambda);
        std::vector<int> rang(lambda);
        for (int b = 0; b < z.berichte; ++b) {
            ASSERT_EQ(get_Nachkommen(records.data()), 1);
            for (int k = 0; k < lambda; ++k) {
                q[k] = 0;
                for (int j = 0; j < z.n; ++j) q[k] += records[k].y[j][0] * records[k].y[j][0];
            }
            for (int k = 0; k < std::min(lambda, Bediente_Zeilen); ++k) {
                ASSERT_EQ(get_Nachkommen_y(y.data(), k), 1);
                for (int j = 0; j < z.n; ++j) ASSERT_EQ(y[j], records[k].y[j][0]) << "cycle " << i;
            }
            std::iota(rang.begin(), rang.end(), 0);
            std::sort(rang.begin(), rang.end(), [&](int a, int c) { return q[a] < q[c]; });
            ASSERT_EQ(set_BesteNachkommen(rang.data(), lambda), 1) << "cycle " << i;
        }
        EXPECT_EQ(get_GenerationNummer(), 1 + z.berichte);
        EXPECT_TRUE(get_Schrittweite() > 0 && get_Schrittweite() <= 0.1);
        freeDll();
        ASSERT_EQ(get_Nachkommen_y(y.data(), 0), 0);
        ASSERT_EQ(set_BesteNachkommen(rang.data(), 1), 0);
    }
    set_AnzahlMaximaleNachkommen(0);
}

}  // namespace
