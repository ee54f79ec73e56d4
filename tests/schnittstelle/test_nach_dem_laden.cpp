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
}
