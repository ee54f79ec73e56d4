// The state a host finds right after the library is loaded.  A program of
// its own, so that no other test has touched the state before.
#include <gtest/gtest.h>

#include <cstring>

#include "kavrex.h"

TEST(NachDemLaden, NothingHasRunYet) {
    EXPECT_STREQ(get_DllVersion(), "1.1.3.43");
    EXPECT_EQ(get_GenerationNummer(), 0);
    EXPECT_EQ(get_Schrittweite(), 0.0);
    EXPECT_EQ(get_AnzahlMaximaleNachkommen(), 10);
    EXPECT_EQ(get_Saatwert(), 0u);
}

TEST(NachDemLaden, NoOffspringBeforeTheFirstRunAndEndingNoneChangesNothing) {
    double werte[3] = {-1, -1, -1};
    EXPECT_EQ(get_Nachkommen_y(werte, 0), 0);
    EXPECT_EQ(get_Nachkommen_w(werte, 0), 0);
    EXPECT_EQ(get_Nachkommen_std(werte, 0), 0);
    EXPECT_EQ(get_Nachkommen_Q(werte, 0), 0);
    Nachkommen satz[10];
    std::memset(satz, 0xA5, sizeof satz);
    unsigned char muster[sizeof satz];
    std::memset(muster, 0xA5, sizeof muster);
    EXPECT_EQ(get_Nachkommen(satz), 0);
    EXPECT_EQ(std::memcmp(satz, muster, sizeof satz), 0);
    for (double x : werte) EXPECT_EQ(x, -1);
    freeDll();
    EXPECT_EQ(get_GenerationNummer(), 0);
    EXPECT_EQ(get_Schrittweite(), 0.0);
}
