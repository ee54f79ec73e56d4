// Run objects through the library: an object runs what the default run
// runs, many objects and the default run keep out of each other's way, and
// every twin refuses a null object.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/exportlauf.h"
#include "hilfen/laufdaten.h"
#include "hilfen/zustandsbild.h"
#include "kavrex.h"

#if !defined(_WIN32)
namespace {
// The clock the library reads (see test_saatwert.cpp): fixed here, so that
// two starts are sure to fall into the same second.
std::time_t Uhr_fest = 0;
}  // namespace
// C linkage at global scope lets this definition stand in for the C library's time(). It hands the
// value back both ways, through the pointer and as the result, since a caller may use either.
extern "C" std::time_t time(std::time_t *t) {
    if (t != nullptr) *t = Uhr_fest;
    return Uhr_fest;
}
#endif

namespace {

// A run as a host drives it: through the default run (lauf == nullptr) or
// through an object, with the same calls.
struct Lauf {
    // Borrowed, not owned: beende only ends the run, and each test calls free_Lauf for the objects
    // it made.
    KavrexLauf *lauf;
    Laufdaten daten;
    // Kept as integers because comparing doubles would take 0.0 and -0.0 as equal and a NaN as
    // different from itself.
    std::vector<std::uint64_t> spur;  // every value read so far, as bits
    // Must be the count the run was started with, because schreite sizes its record buffer and its
    // ranking by it.
    int lambda;
};

// Sets the offspring count and the seed before the start, which takes both. The start's result is
// passed on unchecked so that a test can also expect a refusal. After a refusal the seed stays set
// for the next start.
int starte(Lauf &l, unsigned int seed) {
    const Laufdaten &d = l.daten;
    if (l.lauf == nullptr) {
        set_AnzahlMaximaleNachkommen(l.lambda);
        set_Saatwert(seed);
        return start_Exportlauf(d);
    }
    set_AnzahlMaximaleNachkommen_r(l.lauf, l.lambda);
    set_Saatwert_r(l.lauf, seed);
    return set_Startwerte_r(l.lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                            d.Reservewerte.data(), d.Startstreuung.data(), d.Parameterzeiger.data(), d.N());
}

void nimm(std::vector<std::uint64_t> &spur, double x) { spur.push_back(als_Bits(x)); }

// Reads the generation (records and served rows), ranks it by the sum of
// the candidate's coordinates and reports the ranking.
void schreite(Lauf &l) {
    const int n = l.daten.N();
    // One record per offspring. The records are read through their pointers before the report
    // below moves the run to its next generation.
    std::vector<Nachkommen> s(static_cast<std::size_t>(l.lambda));
    ASSERT_EQ(l.lauf == nullptr ? get_Nachkommen(s.data()) : get_Nachkommen_r(l.lauf, s.data()), 1);
    std::vector<int> rang;
    std::vector<double> summe;
    for (int k = 0; k < l.lambda; ++k) {
        double q = 0;
        for (int i = 0; i < n; ++i) {
            nimm(l.spur, s[k].y[i][0]);
            nimm(l.spur, s[k].w[i][0]);
            q += s[k].y[i][0];
        }
        summe.push_back(q);
        rang.push_back(k);
    }
    std::vector<double> v(n);
    // Only rows 0 to 9 are served one by one: with lambda = 25 this reads ten rows, with lambda =
    // 4 it reads four.
    for (int k = 0; k < l.lambda && k < 10; ++k) {
        ASSERT_EQ(l.lauf == nullptr ? get_Nachkommen_std(v.data(), k) : get_Nachkommen_std_r(l.lauf, v.data(), k),
                  1);
        for (double x : v) nimm(l.spur, x);
    }
    // Ties keep their index order, so equal candidates give an equal ranking and two runs with the
    // same values are steered alike.
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return summe[a] < summe[b]; });
    nimm(l.spur, l.lauf == nullptr ? get_Schrittweite() : get_Schrittweite_r(l.lauf));
    l.spur.push_back(static_cast<std::uint64_t>(l.lauf == nullptr ? get_GenerationNummer()
                                                                  : get_GenerationNummer_r(l.lauf)));
    ASSERT_EQ(l.lauf == nullptr ? set_BesteNachkommen(rang.data(), l.lambda)
                                : set_BesteNachkommen_r(l.lauf, rang.data(), l.lambda),
              1);
}

void beende(Lauf &l) {
    if (l.lauf == nullptr)
        freeDll();
    else
        freeDll_r(l.lauf);
}

const int Generationen = 40;

// Plays a whole run from start to end and returns its trace. It works on its own copy of the data,
// and the object is left alive without a run, so the caller can start it again. The start is
// checked with EXPECT because gtest's ASSERT macros need a function that returns void.
std::vector<std::uint64_t> allein(KavrexLauf *lauf, const Laufdaten &d, int lambda, unsigned int seed) {
    Lauf l{lauf, d, {}, lambda};
    EXPECT_EQ(starte(l, seed), 1);
    for (int g = 0; g < Generationen; ++g) schreite(l);
    beende(l);
    return l.spur;
}

// TearDown also runs when a failed ASSERT leaves the test body early, so the next test finds no
// active default run and no offspring count left over from starte.
class Laufobjekte : public testing::Test {
  protected:
    void TearDown() override {
        freeDll();
        set_AnzahlMaximaleNachkommen(0);
    }
};

TEST_F(Laufobjekte, AnObjectSeededSRunsWhatTheDefaultRunSeededSRuns) {
    struct Fall {
        int n, lambda;
        unsigned int seed;
    };
    // The cases cover a single parameter, lambda below and above the ten served rows, and both
    // ends of the 32-bit seed range. Seed 0 is set like any other and must be reported as 0, not
    // replaced by one from the clock.
    for (const Fall f : {Fall{1, 10, 7u}, Fall{3, 4, 0u}, Fall{10, 10, 4294967295u}, Fall{12, 25, 2026u}}) {
        const Laufdaten d = beispiel_Lauf(f.n);
        const std::vector<std::uint64_t> standard = allein(nullptr, d, f.lambda, f.seed);
        KavrexLauf *lauf = new_Lauf();
        ASSERT_NE(lauf, nullptr);
        EXPECT_EQ(allein(lauf, d, f.lambda, f.seed), standard) << "N " << f.n << ", lambda " << f.lambda;
        // The run has already been ended in allein, so this also checks that the seed can still be
        // read afterwards.
        EXPECT_EQ(get_Saatwert_r(lauf), f.seed);
        free_Lauf(lauf);
    }
}

TEST_F(Laufobjekte, RunsSteppedInTurnEachGiveTheirSoloRun) {
    KavrexLauf *a = new_Lauf();
    KavrexLauf *b = new_Lauf();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // N and lambda differ in all three runs, so state shared between them would hardly go
    // unnoticed. Their traces start empty and stay so during the solo pass, which records into a
    // Lauf of its own.
    std::vector<Lauf> laeufe = {{nullptr, beispiel_Lauf(5), {}, 10}, {a, beispiel_Lauf(3), {}, 7},
                                {b, beispiel_Lauf(8), {}, 16}};
    const unsigned int saat[] = {11u, 22u, 33u};
    std::vector<std::vector<std::uint64_t>> solo;
    for (std::size_t i = 0; i < laeufe.size(); ++i)
        solo.push_back(allein(laeufe[i].lauf, laeufe[i].daten, laeufe[i].lambda, saat[i]));
    // All three runs are started before the first step, so they are active together for the whole
    // loop.
    for (std::size_t i = 0; i < laeufe.size(); ++i) ASSERT_EQ(starte(laeufe[i], saat[i]), 1);
    for (int g = 0; g < Generationen; ++g)
        for (Lauf &l : laeufe) schreite(l);
    for (std::size_t i = 0; i < laeufe.size(); ++i) {
        EXPECT_EQ(laeufe[i].spur, solo[i]) << "run " << i;
        beende(laeufe[i]);
    }
    free_Lauf(a);
    free_Lauf(b);
}

// Everything a host can read of an object, as the snapshot of the default
// run holds it.
struct Objektbild {
    int generation;
    double schrittweite;
    unsigned int saat;
    std::vector<double> werte;
};

// Refused reads add nothing, so an object without a run gives empty werte, and rows from lambda on
// are left out. With N = 4 and lambda = 6 there are 6 * (4 + 4 + 1) = 54 values. n must be the N
// of the object's run, as it sizes the row buffer.
Objektbild lies_Objekt(KavrexLauf *lauf, int n) {
    Objektbild b{get_GenerationNummer_r(lauf), get_Schrittweite_r(lauf), get_Saatwert_r(lauf), {}};
    std::vector<double> v(n);
    for (int k = 0; k < 10; ++k) {
        if (get_Nachkommen_y_r(lauf, v.data(), k) == 1) b.werte.insert(b.werte.end(), v.begin(), v.end());
        if (get_Nachkommen_w_r(lauf, v.data(), k) == 1) b.werte.insert(b.werte.end(), v.begin(), v.end());
        double q = 0;
        if (get_Nachkommen_Q_r(lauf, &q, k) == 1) b.werte.push_back(q);
    }
    return b;
}

bool operator==(const Objektbild &a, const Objektbild &b) {
    return a.generation == b.generation && bitgleich(a.schrittweite, b.schrittweite) && a.saat == b.saat &&
           bitgleich(a.werte, b.werte);
}

TEST_F(Laufobjekte, EveryTwinRefusesANullObject) {
    const Laufdaten d = beispiel_Lauf(3);
    // The default run is active so that a twin taking null for the default run would succeed or
    // change it, and be noticed.
    ASSERT_EQ(start_Exportlauf(d), 1);
    const Zustandsbild standard = lies_Zustandsbild(3);
    const unsigned int saat = get_Saatwert();
    // A marker value in each slot: a refused getter that wrote anything would show in the
    // comparison with unberuehrt.
    std::vector<double> v(3, -7.0);
    const std::vector<double> unberuehrt = v;
    Nachkommen s[10] = {};
    int rang[] = {0};
    // All other arguments are valid, so the null object is the only reason for the refusal.
    EXPECT_EQ(set_Startwerte_r(nullptr, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                               d.Startstreuung.data(), nullptr, 3),
              0);
    EXPECT_EQ(set_BesteNachkommen_r(nullptr, rang, 1), 0);
    EXPECT_EQ(get_Nachkommen_r(nullptr, s), 0);
    EXPECT_EQ(s[0].y, nullptr);
    EXPECT_EQ(get_Nachkommen_y_r(nullptr, v.data(), 0), 0);
    EXPECT_EQ(get_Nachkommen_w_r(nullptr, v.data(), 0), 0);
    EXPECT_EQ(get_Nachkommen_std_r(nullptr, v.data(), 0), 0);
    EXPECT_EQ(get_Nachkommen_Q_r(nullptr, v.data(), 0), 0);
    EXPECT_TRUE(bitgleich(v, unberuehrt));
    EXPECT_EQ(get_GenerationNummer_r(nullptr), 0);
    EXPECT_EQ(get_Schrittweite_r(nullptr), 0.0);
    EXPECT_EQ(get_AnzahlMaximaleNachkommen_r(nullptr), 0);
    // On a real object the setter returns the count it was given, even a negative one, so 0 in
    // place of 7 marks the refusal.
    EXPECT_EQ(set_AnzahlMaximaleNachkommen_r(nullptr, 7), 0);
    EXPECT_EQ(set_Saatwert_r(nullptr, 5u), 0);
    EXPECT_EQ(get_Saatwert_r(nullptr), 0u);
    // These two return nothing; the test checks that they come back and that the default run's
    // snapshot below is unchanged.
    freeDll_r(nullptr);
    free_Lauf(nullptr);
    // None of it reached the default run.
    EXPECT_TRUE(lies_Zustandsbild(3) == standard);
    EXPECT_EQ(get_Saatwert(), saat);
}

TEST_F(Laufobjekte, AFreshObjectHoldsNoRunAndTheDefaults) {
    KavrexLauf *lauf = new_Lauf();
    ASSERT_NE(lauf, nullptr);
    const Objektbild b = lies_Objekt(lauf, 3);
    EXPECT_EQ(b.generation, 0);
    EXPECT_EQ(b.schrittweite, 0.0);
    EXPECT_EQ(b.saat, 0u);
    EXPECT_TRUE(b.werte.empty());
    EXPECT_EQ(get_AnzahlMaximaleNachkommen_r(lauf), 10);
    EXPECT_EQ(set_AnzahlMaximaleNachkommen_r(lauf, -3), -3);
    const Laufdaten d = beispiel_Lauf(3);
    // The object's own negative count refuses its start, not the default run's.
    EXPECT_EQ(set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                               d.Startstreuung.data(), nullptr, 3),
              0);
    EXPECT_EQ(start_Exportlauf(d), 1);
    free_Lauf(lauf);
}

TEST_F(Laufobjekte, RefusalsOfOneObjectLeaveTheOthersAlone) {
    KavrexLauf *a = new_Lauf();
    KavrexLauf *b = new_Lauf();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Lauf la{a, beispiel_Lauf(4), {}, 6}, lb{b, beispiel_Lauf(4), {}, 6}, ls{nullptr, beispiel_Lauf(4), {}, 10};
    ASSERT_EQ(starte(la, 1u), 1);
    ASSERT_EQ(starte(lb, 2u), 1);
    ASSERT_EQ(starte(ls, 3u), 1);
    schreite(la);
    const Objektbild vorher_a = lies_Objekt(a, 4), vorher_b = lies_Objekt(b, 4);
    const Zustandsbild vorher_s = lies_Zustandsbild(4);
    int falsch[] = {6};  // lambda is 6
    std::vector<double> v(4);
    // A second start of an active object, a rank outside its lambda, rows
    // outside it: refused, and nothing of any run changes.
    EXPECT_EQ(starte(la, 9u), 0);
    EXPECT_EQ(set_BesteNachkommen_r(a, falsch, 1), 0);
    EXPECT_EQ(get_Nachkommen_y_r(a, v.data(), 6), 0);
    EXPECT_EQ(get_Nachkommen_y_r(a, nullptr, 0), 0);
    EXPECT_EQ(get_Nachkommen_r(a, nullptr), 0);
    EXPECT_TRUE(lies_Objekt(a, 4) == vorher_a);
    EXPECT_TRUE(lies_Objekt(b, 4) == vorher_b);
    EXPECT_TRUE(lies_Zustandsbild(4) == vorher_s);
    // The refused second start left a's set seed pending; its next start takes it.
    freeDll_r(a);
    EXPECT_EQ(lies_Objekt(a, 4).werte.size(), 0u);
    EXPECT_TRUE(lies_Objekt(b, 4) == vorher_b);
    Lauf neu{a, beispiel_Lauf(4), {}, 6};
    set_AnzahlMaximaleNachkommen_r(a, 6);
    EXPECT_EQ(set_Startwerte_r(a, neu.daten.Startwert.data(), neu.daten.Untergrenze.data(),
                               neu.daten.Obergrenze.data(), nullptr, neu.daten.Startstreuung.data(), nullptr, 4),
              1);
    EXPECT_EQ(get_Saatwert_r(a), 9u);
    // Freeing an object with an active run ends that run only.
    free_Lauf(a);
    free_Lauf(b);
    EXPECT_TRUE(lies_Zustandsbild(4) == vorher_s);
}

#if !defined(_WIN32)
TEST_F(Laufobjekte, UnseededObjectsStartedInOneSecondDifferAndReplay) {
    Uhr_fest = 1767225600;  // 2026-01-01
    const Laufdaten d = beispiel_Lauf(3);
    KavrexLauf *a = new_Lauf();
    KavrexLauf *b = new_Lauf();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::vector<std::uint64_t> spur[2];
    unsigned int saat[2];
    KavrexLauf *objekte[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        Lauf l{objekte[i], d, {}, 10};
        // A refused start, for its arguments or its offspring count, takes
        // no k.
        EXPECT_EQ(set_Startwerte_r(l.lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                                   d.Startstreuung.data(), nullptr, 0),
                  0);
        set_AnzahlMaximaleNachkommen_r(l.lauf, -1);
        EXPECT_EQ(set_Startwerte_r(l.lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                                   d.Startstreuung.data(), nullptr, 3),
                  0);
        set_AnzahlMaximaleNachkommen_r(l.lauf, 0);
        ASSERT_EQ(set_Startwerte_r(l.lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                                   d.Startstreuung.data(), nullptr, 3),
                  1);
        for (int g = 0; g < 5; ++g) schreite(l);
        saat[i] = get_Saatwert_r(l.lauf);
        spur[i] = l.spur;
        freeDll_r(l.lauf);
    }
    // The clock plus k * 0x9E3779B9 for consecutive k: the refused starts
    // between took none.
    EXPECT_EQ(static_cast<std::uint32_t>(saat[1] - saat[0]), 0x9E3779B9u);
    std::uint32_t k = 0;
    while (k < 1000 && static_cast<std::uint32_t>(Uhr_fest + k * 0x9E3779B9u) != saat[0]) ++k;
    EXPECT_GE(k, 1u);
    EXPECT_LT(k, 1000u);
    EXPECT_NE(spur[0], spur[1]);
    // The default run still reads the clock alone.
    EXPECT_EQ(start_Exportlauf(d), 1);
    EXPECT_EQ(get_Saatwert(), static_cast<unsigned int>(Uhr_fest));
    freeDll();
    // The reported seeds replay both runs.
    for (int i = 0; i < 2; ++i) {
        Lauf l{objekte[i], d, {}, 10};
        ASSERT_EQ(starte(l, saat[i]), 1);
        for (int g = 0; g < 5; ++g) schreite(l);
        EXPECT_EQ(l.spur, spur[i]) << "object " << i;
        freeDll_r(l.lauf);
    }
    free_Lauf(a);
    free_Lauf(b);
}
#endif

}  // namespace
