// The 15-bit uniform generator and the normal deviates formed from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "hilfen/ulps.h"
#include "numerik/zufall/normalzufall.h"
#include "referenz/referenz.h"

namespace {

// The generator state the tests seed and draw from.
std::uint32_t zufall = 0;

// The tables of the platform's sine and logarithm.
const Normaltafeln *plattform() { return &get_Normaltafeln(Rechenweise_Plattform); }

// The deviate the library draws from r1 and r2, out of its tables.
double tafelwert(int r1, int r2) { return plattform()->Sinus[r2] * plattform()->Radius[r1]; }

TEST(Zufall, GivesTheSequenceOfTheWindowsRuntimeForSeedOne) {
    // rand() after srand(1) in the 32-bit Windows C run-time.
    const int erwartet[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    seed_Zufall(zufall, 1);
    for (int x : erwartet) EXPECT_EQ(next_Zufall(zufall), x);
}

TEST(Zufall, FollowsTheCongruenceForAnySeedAndReseedingReproduces) {
    for (std::uint32_t seed : {0u, 2u, 1700000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        referenz::seed_Zufall(seed);
        seed_Zufall(zufall, seed);
        std::vector<int> zuerst;
        for (int i = 0; i < 1000; ++i) {
            const int r = next_Zufall(zufall);
            ASSERT_EQ(r, referenz::next_Zufall()) << "seed " << seed << ", draw " << i;
            zuerst.push_back(r);
        }
        seed_Zufall(zufall, seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(next_Zufall(zufall), zuerst[i]) << "seed " << seed;
    }
}

TEST(Normalzufall, ConsumesTwoDrawsFirstOneForTheRadius) {
    // r1 = 41 and r2 = 18467 give a deviate other than the one with the two
    // swapped, so the order shows.
    seed_Zufall(zufall, 1);
    double erste = 0;
    Zufallsvorrat v = {&erste, 1, zufall, plattform()};
    draw_Vorrat(v, 1);
    EXPECT_TRUE(bitgleich(erste, referenz::form_Normalzufall(41, 18467)));
    EXPECT_NE(erste, referenz::form_Normalzufall(18467, 41));
    EXPECT_EQ(next_Zufall(v.zustand), 6334);  // the third draw: nothing cached, nothing skipped

    seed_Zufall(zufall, 1);
    referenz::seed_Zufall(1);
    std::vector<double> werte(200);
    Zufallsvorrat alle = {werte.data(), 200, zufall, plattform()};
    draw_Vorrat(alle, 200);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(bitgleich(werte[i], referenz::get_Normalzufall())) << i;
}

// Drawing in portions, as the decomposition does, gives the same sequence
// and stops at what is open.
TEST(Normalzufall, PortionsStopAtWhatIsOpen) {
    seed_Zufall(zufall, 7);
    std::vector<double> am_Stueck(11), portionen(12, -1.0);
    Zufallsvorrat a = {am_Stueck.data(), 11, zufall, plattform()};
    draw_Vorrat(a, 11);
    Zufallsvorrat b = {portionen.data(), 11, zufall, plattform()};
    for (int i = 0; i < 7; ++i) draw_Vorrat(b, 2);
    EXPECT_EQ(b.offen, 0);
    EXPECT_EQ(b.zustand, a.zustand);
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(bitgleich(portionen[i], am_Stueck[i])) << i;
    EXPECT_EQ(portionen[11], -1.0);  // nothing past the open ones
}

// Every radius and every sine of the tables, each in a deviate with a
// fixed other factor (sine 1, or the largest radius), against the formula.
TEST(Normalzufall, TablesHoldTheFormulaForEveryDraw) {
    for (int r = 0; r < 32768; ++r) {
        ASSERT_TRUE(bitgleich(tafelwert(r, 8192), referenz::form_Normalzufall(r, 8192))) << "r1 = " << r;
        ASSERT_TRUE(bitgleich(tafelwert(32767, r), referenz::form_Normalzufall(32767, r))) << "r2 = " << r;
    }
}

TEST(Normalzufall, EdgesOfTheTwoDraws) {
    const double groesste = std::sqrt(std::log(32768.0 * 32768.0));  // c = 1/32768
    EXPECT_NEAR(groesste, 4.560089, 1e-6);
    for (int r : {0, 1, 8192, 16384, 24576, 32767}) {
        // u1 = 0: the radius is 0.
        EXPECT_EQ(tafelwert(0, r), 0.0) << "r2 = " << r;
        // u2 = 0: sine of 0; u2 = 1/2: sine of pi, which is 1.2e-16.
        EXPECT_EQ(tafelwert(r, 0), 0.0) << "r1 = " << r;
        EXPECT_LE(std::fabs(tafelwert(r, 16384)), 1e-15) << "r1 = " << r;
    }
    EXPECT_TRUE(innerhalb_ulps(tafelwert(32767, 8192), groesste, 2));
    EXPECT_TRUE(innerhalb_ulps(tafelwert(32767, 24576), -groesste, 2));
    // The radius grows with r1 and stays finite at its largest value.
    double vorher = 0.0;
    for (int r1 = 1; r1 <= 32767; ++r1) {
        const double x = tafelwert(r1, 8192);
        ASSERT_TRUE(std::isfinite(x)) << r1;
        ASSERT_GT(x, vorher) << r1;
        ASSERT_LE(std::fabs(tafelwert(r1, 24576)), groesste * (1 + 1e-15)) << r1;
        vorher = x;
    }
}

}  // namespace
