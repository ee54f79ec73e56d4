// The whole loop as a host runs it: read the generation, evaluate, rank
// best first, report, until the quality has fallen by orders of magnitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "kavrex.h"

namespace {

// The tests here never set an offspring count, so this must equal the library's default of 10: it
// bounds the rows read and gives the length of the ranking reported.
const int Lambda = 10;

// Optimum away from the centre of the box [-5, 5]^n.
double optimum(int i, int n) { return 1.0 + 0.5 * i / n; }

// Smallest at the optimum, where it is 0; for n = 2 that point is (1.0, 1.25).
double kugel(const std::vector<double> &x) {
    double q = 0;
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n; ++i) q += (x[i] - optimum(i, n)) * (x[i] - optimum(i, n));
    return q;
}

// An ellipsoid of condition 100 in coordinates rotated by partial sums.
double gedrehtes_ellipsoid(const std::vector<double> &x) {
    double q = 0, summe = 0;
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n; ++i) {
        summe += x[i] - optimum(i, n);
        // The weights climb from 1 to 100: for n = 5 the middle one is 100^0.5 = 10. The test on n
        // keeps n = 1 from dividing 0 by 0. Because summe carries on, an error in x[0] enters
        // every term.
        q += std::pow(100.0, n > 1 ? i / (n - 1.0) : 0.0) * summe * summe;
    }
    return q;
}

struct Verlauf {
    double erste_beste, letzte_beste, groesste_schrittweite;
};

Verlauf optimiere(double (*qualitaet)(const std::vector<double> &), int n, int generationen) {
    std::vector<double> x0(n, 0.0), lo(n, -5.0), hi(n, 5.0), streuung(n, 10.0);
    Verlauf v = {0, 0, 0};
    EXPECT_EQ(set_Startwerte(x0.data(), lo.data(), hi.data(), nullptr, streuung.data(), nullptr, n), 1);
    std::vector<double> y(n), q(Lambda);
    std::vector<int> rang(Lambda);
    for (int g = 0; g < generationen; ++g) {
        for (int k = 0; k < Lambda; ++k) {
            EXPECT_EQ(get_Nachkommen_y(y.data(), k), 1);
            for (int i = 0; i < n; ++i) EXPECT_TRUE(y[i] >= -5.0 && y[i] <= 5.0);
            q[k] = qualitaet(y);
        }
        // rang lists offspring indices, best first: qualities {3, 1, 2} would give {1, 2, 0}.
        std::iota(rang.begin(), rang.end(), 0);
        std::sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
        const double beste = q[rang[0]];
        if (g == 0) v.erste_beste = beste;
        // The best quality so far, not that of the last generation. Generation 0 has to set it
        // outright, since a minimum with the initial 0 would stay 0 and let the test pass without
        // progress.
        v.letzte_beste = g == 0 ? beste : std::min(v.letzte_beste, beste);
        EXPECT_EQ(set_BesteNachkommen(rang.data(), Lambda), 1);
        v.groesste_schrittweite = std::max(v.groesste_schrittweite, get_Schrittweite());
    }
    // The start already counts as generation 1 and each reported ranking adds one, so 400 rounds
    // end at 401.
    EXPECT_EQ(get_GenerationNummer(), generationen + 1);
    freeDll();
    return v;
}

TEST(Optimierung, QualityFallsByOrdersOfMagnitude) {
    struct Fall {
        const char *name;
        double (*qualitaet)(const std::vector<double> &);
        int generationen;
    } faelle[] = {{"sphere", kugel, 400}, {"rotated ellipsoid", gedrehtes_ellipsoid, 800}};
    for (const Fall &f : faelle) {
        for (int n : {2, 5, 10}) {
            const Verlauf v = optimiere(f.qualitaet, n, f.generationen);
            EXPECT_LT(v.letzte_beste, v.erste_beste * 1e-6) << f.name << " n=" << n;
            EXPECT_LE(v.groesste_schrittweite, 0.1) << f.name << " n=" << n;
        }
    }
}

}  // namespace
