// Runs that once handed the host NaN or box values outside their
// intervals.  Spreads of 1e150 beside spreads of 1 give covariances whose
// entries lie 1e300 apart, and their QL iteration met a rotation of two
// zeros.  Every value of every generation is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hilfen/generationspruefung.h"
#include "kavrex.h"

namespace {

struct Lauf {
    std::vector<double> lo, hi, start, streuung;
    int lambda;
};

int starte(const Lauf &l, unsigned int seed) {
    set_AnzahlMaximaleNachkommen(l.lambda);
    EXPECT_EQ(set_Saatwert(seed), 1);
    const int r = set_Startwerte(l.start.data(), l.lo.data(), l.hi.data(), nullptr, l.streuung.data(),
                                 nullptr, static_cast<int>(l.lo.size()));
    set_AnzahlMaximaleNachkommen(0);
    return r;
}

// N = 6 in [0, 10] from 3, lambda = 10, two spreads of 1e150, each
// generation ranked at random.  One seed in about thirty turned generation 3
// into NaN in every coordinate (42 was the first).
TEST(Endlichkeit, HugeSpreadsBesideOrdinaryOnes) {
    const Lauf l = {std::vector<double>(6, 0),
                    std::vector<double>(6, 10),
                    std::vector<double>(6, 3),
                    {1e150, 1, 1, 1, 1e150, 1},
                    10};
    int faule_Laeufe = 0;
    for (unsigned int seed = 0; seed < 2000; ++seed) {
        ASSERT_EQ(starte(l, seed), 1);
        std::uint32_t zufall = seed;
        bool gut = pruefe_Generation(l.lo, l.hi, l.lambda).keine();
        for (int g = 0; g < 8 && gut; ++g) {
            std::vector<std::uint32_t> q(l.lambda);
            std::vector<int> rang(l.lambda);
            for (int k = 0; k < l.lambda; ++k) {
                zufall = zufall * 1103515245u + 12345u;
                q[k] = zufall >> 8;
                rang[k] = k;
            }
            std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
            ASSERT_EQ(set_BesteNachkommen(rang.data(), l.lambda), 1);
            gut = pruefe_Generation(l.lo, l.hi, l.lambda).keine();
        }
        if (!gut) ADD_FAILURE() << "seed " << seed << ", generation " << get_GenerationNummer();
        faule_Laeufe += !gut;
        freeDll();
    }
    EXPECT_EQ(faule_Laeufe, 0);
}

// Mixed extremes: a box 0.5 wide at -1e6, fixed parameters, a subnormal
// start, spreads from 1e-200 and the smallest normal to 1e150.  All 203
// values of generation 3 were NaN.
TEST(Endlichkeit, MixedExtremesOfSevenParameters) {
    const Lauf l = {{-1e6, 0, 3, 3, 0, -5, 0},
                    {-999999.5, 10, 3, 2000003, 3.14159, 995, 0},
                    {-999999.984375, 0.3125, 3, 62503, 0.03125 * 3.14159, 495, 4.9406564584124654e-324},
                    {1e-200, 1e150, 1, 1, 2.2250738585072009e-308, 1e150, 1},
                    29};
    ASSERT_EQ(starte(l, 0xDEADBEEFu), 1);
    const int berichte[][7] = {{8, 3, 4, 9, 2, 1, 7}, {2, 8, 5, 9, 1, 6, 4}};
    for (const int *rang : berichte) ASSERT_EQ(set_BesteNachkommen(rang, 7), 1);
    // And on, ranked by the report of the first one, for a while.
    for (int g = 0; g < 200; ++g) {
        const Verstoesse v = pruefe_Generation(l.lo, l.hi, l.lambda);
        ASSERT_TRUE(v.keine()) << "generation " << get_GenerationNummer() << ": " << v.nicht_endlich
                               << " not finite, " << v.ausserhalb << " outside";
        ASSERT_EQ(set_BesteNachkommen(berichte[g % 2], 7), 1);
    }
    freeDll();
}

// Bounds whose rounded midpoint carries the value at an angle of +-pi/2
// past the bound: [4.0337529190689754, 118.45584363997797] gave
// 4.0337529190689736 in generation 7217 of a run of N = 22, lambda = 28.
// Here every parameter starts on such a bound with a spread small enough
// that its cosine rounds to +-1 for a while, beside ordinary ones.
TEST(Endlichkeit, BoxValuesStayInTheirIntervals) {
    struct Box {
        double lo, hi, start;
    };
    const Box boxen[] = {{4.0337529190689754, 118.45584363997797, 4.0337529190689754},
                         {118.45584363997797, 4.0337529190689754, 4.0337529190689754},
                         {80.28549152229672, 89.46248643236278, 89.46248643236278},
                         {1, 1e17, 1},
                         {1e20, 2.5, 2.5}};
    Lauf l;
    l.lambda = 28;
    for (int i = 0; i < 22; ++i) {
        const Box &b = boxen[i % 5];
        l.lo.push_back(b.lo);
        l.hi.push_back(b.hi);
        l.start.push_back(b.start);
        l.streuung.push_back(i % 3 == 2 ? 1.0 : 1e-7);
    }
    for (unsigned int seed : {7217u, 13u, 16u}) {
        ASSERT_EQ(starte(l, seed), 1);
        std::uint32_t zufall = seed;
        int ausserhalb = 0, nicht_endlich = 0;
        for (int g = 0; g < 300; ++g) {
            const Verstoesse v = pruefe_Generation(l.lo, l.hi, l.lambda);
            ASSERT_EQ(v.verweigert, 0);
            ausserhalb += v.ausserhalb;
            nicht_endlich += v.nicht_endlich;
            std::vector<int> rang(l.lambda);
            for (int &r : rang) {
                zufall = zufall * 1103515245u + 12345u;
                r = static_cast<int>((zufall >> 8) % 28);
            }
            ASSERT_EQ(set_BesteNachkommen(rang.data(), l.lambda), 1);
        }
        EXPECT_EQ(ausserhalb, 0) << "seed " << seed;
        EXPECT_EQ(nicht_endlich, 0) << "seed " << seed;
        freeDll();
    }
}

}  // namespace
