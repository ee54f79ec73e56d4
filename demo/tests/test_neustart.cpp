/*
 * Checks the seeds and offspring counts that restarts derive from the first run's values.
 */
#include <gtest/gtest.h>

#include "neustart.h"

namespace {

TEST(Neustart, SeedsStepAcrossTheWholeRangeAsThePythonBindingDoes) {
    EXPECT_EQ(get_Neustartsaatwert(5, 0), 5u);
    // One step adds 2654435769 modulo 2^32: 5 + 2654435769 = 2654435774.
    EXPECT_EQ(get_Neustartsaatwert(5, 1), 2654435774u);
    EXPECT_EQ(get_Neustartsaatwert(5, 2), 1013904247u);  // past 2^32: wrapped
    EXPECT_EQ(get_Neustartsaatwert(4294967295u, 1), 2654435768u);
}

TEST(Neustart, OffspringDoubleUpToTheCap) {
    EXPECT_EQ(get_Neustartnachkommen(10, 0), 10);
    EXPECT_EQ(get_Neustartnachkommen(10, 3), 80);
    // 1000 doubled four times would be 16000.
    EXPECT_EQ(get_Neustartnachkommen(1000, 4), Max_Neustartnachkommen);
    EXPECT_EQ(get_Neustartnachkommen(1000, 10), Max_Neustartnachkommen);
}

}  // namespace
