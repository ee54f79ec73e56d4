// The seed of a run, through the library: a given seed serves one start,
// every run's seed can be read back, and a seed replays its run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <time.h>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/exportlauf.h"
#include "hilfen/laufdaten.h"
#include "kavrex.h"

namespace {

#if !defined(_WIN32)
// The clock the library reads.  On Linux the program's time() takes the
// place of the C library's for libKavrex.so too; a Windows DLL keeps the C
// run-time's, so there the clock is only read, never set.
std::time_t Uhr_fest = 0;
bool Uhr_gestellt = false;
#endif

const int Generationen = 6;

// Every value a host sees of the run's next generations, as bits; each
// generation is ranked by its candidates' first coordinate, so the
// rankings follow the run.
std::vector<std::uint64_t> lies_Lauf(int n) {
    std::vector<std::uint64_t> bits;
    std::vector<double> y(n), w(n);
    auto nimm = [&bits](double x) { bits.push_back(als_Bits(x)); };
    for (int g = 0; g < Generationen; ++g) {
        int beste = 0;
        double q_beste = 0;
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(get_Nachkommen_y(y.data(), k), 1);
            EXPECT_EQ(get_Nachkommen_w(w.data(), k), 1);
            for (int i = 0; i < n; ++i) {
                nimm(y[i]);
                nimm(w[i]);
            }
            if (k == 0 || y[0] < q_beste) beste = k, q_beste = y[0];
        }
        nimm(get_Schrittweite());
        EXPECT_EQ(set_BesteNachkommen(&beste, 1), 1);
    }
    return bits;
}

std::vector<std::uint64_t> gesaeter_Lauf(const Laufdaten &d, unsigned int seed) {
    EXPECT_EQ(set_Saatwert(seed), 1);
    EXPECT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(get_Saatwert(), seed);
    std::vector<std::uint64_t> lauf = lies_Lauf(d.N());
    freeDll();
    return lauf;
}

class Saatwert : public testing::Test {
  protected:
    void SetUp() override { set_AnzahlMaximaleNachkommen(0); }
    void TearDown() override {
        freeDll();
#if !defined(_WIN32)
        Uhr_gestellt = false;
#endif
    }
    const Laufdaten d = beispiel_Lauf(4);
};

TEST_F(Saatwert, EqualSeedsGiveTheSameRunAndDifferentSeedsDiffer) {
    for (unsigned int seed : {0u, 1u, 12345u, 2147483648u, 4294967295u}) {
        const std::vector<std::uint64_t> erster = gesaeter_Lauf(d, seed);
        EXPECT_EQ(gesaeter_Lauf(d, seed), erster) << "seed " << seed;
        EXPECT_NE(gesaeter_Lauf(d, seed + 1u), erster) << "seed " << seed;
    }
}

// What get_Saatwert reports, step by step, and which seed each start
// takes: a given one once, then the clock's again.
TEST_F(Saatwert, AGivenSeedServesOneStartAndStaysReadableAfterTheRun) {
    ASSERT_EQ(set_Saatwert(777), 1);
    ASSERT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(get_Saatwert(), 777u);
    freeDll();
    EXPECT_EQ(get_Saatwert(), 777u) << "after freeDll: the last run's";

    const auto vorher = static_cast<std::uint32_t>(std::time(nullptr));
    ASSERT_EQ(start_Exportlauf(d), 1);
    const auto nachher = static_cast<std::uint32_t>(std::time(nullptr));
    const unsigned int uhr = get_Saatwert();
    EXPECT_TRUE(uhr >= vorher && uhr <= nachher) << uhr << " is not the clock's " << vorher;
    freeDll();
    EXPECT_EQ(get_Saatwert(), uhr);
}

TEST_F(Saatwert, ARefusedStartLeavesTheGivenSeedForTheNextStart) {
    ASSERT_EQ(set_Saatwert(31), 1);
    ASSERT_EQ(set_Startwerte(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3), 0);
    ASSERT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(get_Saatwert(), 31u);
    EXPECT_EQ(start_Exportlauf(d), 0) << "a run is active";
    freeDll();
    ASSERT_EQ(set_Saatwert(32), 1);
    ASSERT_EQ(set_Saatwert(33), 1);  // the later call wins
    ASSERT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(get_Saatwert(), 33u);
}

TEST_F(Saatwert, SettingASeedDuringARunChangesNothingOfIt) {
    const std::vector<std::uint64_t> ungestoert = gesaeter_Lauf(d, 4242);
    ASSERT_EQ(set_Saatwert(4242), 1);
    ASSERT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(set_Saatwert(99), 1);
    EXPECT_EQ(get_Saatwert(), 4242u);
    EXPECT_EQ(lies_Lauf(d.N()), ungestoert);
    freeDll();
    ASSERT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(get_Saatwert(), 99u) << "the seed set during the run serves the next start";
}

// A clock-seeded run, replayed from the seed it reports.
TEST_F(Saatwert, TheSeedOfAClockSeededRunReplaysIt) {
    ASSERT_EQ(start_Exportlauf(d), 1);
    const unsigned int uhr = get_Saatwert();
    const std::vector<std::uint64_t> gesehen = lies_Lauf(d.N());
    freeDll();
    EXPECT_EQ(gesaeter_Lauf(d, uhr), gesehen);
}

#if !defined(_WIN32)
// The same with the clock under the test's control: a clock that reads S
// seeds the run S seeds, even for readings past 32 bits.
TEST_F(Saatwert, AClockReadingSeedsTheRunThatSeedGives) {
    struct Fall {
        std::time_t uhr;
        unsigned int seed;
    } faelle[] = {{1, 1}, {1767225600, 1767225600u}, {std::time_t{0x100000005}, 5}};
    for (const Fall &f : faelle) {
        Uhr_fest = f.uhr;
        Uhr_gestellt = true;
        ASSERT_EQ(start_Exportlauf(d), 1);
        EXPECT_EQ(get_Saatwert(), f.seed);
        const std::vector<std::uint64_t> uhrlauf = lies_Lauf(d.N());
        freeDll();
        Uhr_gestellt = false;
        EXPECT_EQ(gesaeter_Lauf(d, f.seed), uhrlauf) << "clock " << f.uhr;
    }
}
#endif

}  // namespace

#if !defined(_WIN32)
extern "C" std::time_t time(std::time_t *t) {
    timespec echt{};
    if (!Uhr_gestellt) clock_gettime(CLOCK_REALTIME, &echt);
    const std::time_t jetzt = Uhr_gestellt ? Uhr_fest : echt.tv_sec;
    if (t != nullptr) *t = jetzt;
    return jetzt;
}
#endif
