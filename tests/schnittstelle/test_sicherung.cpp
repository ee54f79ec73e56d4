// Saving a run and resuming it, through the library: a loaded run goes on
// as the uninterrupted one, bit for bit; every damaged or foreign state is
// refused and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/laufdaten.h"
#include "hilfen/sicherungsdaten.h"
#include "kavrex.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The offspring count and the seed go in before the start, because a start takes them up; set
// later, they wait for the next one. Returns the start's own result, 1 on success, so that callers
// can assert on it.
int starte(KavrexLauf *lauf, const Laufdaten &d, int lambda, unsigned int seed) {
    set_AnzahlMaximaleNachkommen_r(lauf, lambda);
    set_Saatwert_r(lauf, seed);
    return set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                            d.Reservewerte.data(), d.Startstreuung.data(), nullptr, d.N());
}

// How the host ranks: by the candidates' sum (an ordinary search), by the
// length of the deviates (shortest first: sigma shrinks to its floor), or
// by the length of the step (the covariance shrinks towards zero).
enum class Rangfolge { Summe, Kurze_Abweichung, Kurzer_Schritt };

// Calls save_Lauf twice: with a null buffer it only returns the size in bytes, then it fills a
// buffer of exactly that size. The expectations are not fatal, so a size below zero is raised to 0
// before the cast; otherwise it would become a huge allocation.
Bytes speichere(const KavrexLauf *lauf) {
    const int groesse = save_Lauf(lauf, nullptr, 0);
    EXPECT_GT(groesse, 0);
    Bytes b(static_cast<std::size_t>(std::max(groesse, 0)));
    EXPECT_EQ(save_Lauf(lauf, b.data(), groesse), groesse);
    return b;
}

// Steps the run g generations and returns every value a host reads, as
// bits.
std::vector<std::uint64_t> schreite(KavrexLauf *lauf, int n, int lambda, int g, Rangfolge art) {
    // Each generation adds 3 * n * lambda values plus the step size and the generation number, so
    // n = 2 and lambda = 30 give 182 entries. As bits, 0.0 and -0.0 differ and equal NaN patterns
    // match, which comparing doubles would not give.
    std::vector<std::uint64_t> spur;
    auto nimm = [&spur](double x) { spur.push_back(als_Bits(x)); };
    std::vector<Nachkommen> s(static_cast<std::size_t>(lambda));
    for (int i = 0; i < g; ++i) {
        EXPECT_EQ(get_Nachkommen_r(lauf, s.data()), 1);
        std::vector<double> q(static_cast<std::size_t>(lambda));
        for (int k = 0; k < lambda; ++k) {
            double summe = 0, abw = 0, schritt = 0;
            for (int j = 0; j < n; ++j) {
                nimm(s[k].y[j][0]);
                nimm(s[k].w[j][0]);
                nimm(s[k].std[j][0]);
                summe += s[k].y[j][0];
                abw += s[k].std[j][0] * s[k].std[j][0];
                schritt += s[k].w[j][0] * s[k].w[j][0];
            }
            // All three keys are summed above, but just one ranks the run. The smallest key comes
            // first in each case.
            q[k] = art == Rangfolge::Summe ? summe : art == Rangfolge::Kurze_Abweichung ? abw : schritt;
        }
        std::vector<int> rang(static_cast<std::size_t>(lambda));
        for (int k = 0; k < lambda; ++k) rang[k] = k;
        // Ties keep the order of their indices. Two runs with equal values therefore hand back the
        // same ranking, even once the steps have collapsed and many keys are equal.
        std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
        nimm(get_Schrittweite_r(lauf));
        spur.push_back(static_cast<std::uint64_t>(get_GenerationNummer_r(lauf)));
        // Hands back the full ranking, which closes the generation. The step size and the
        // generation number are read before this call, so they belong to the offspring recorded
        // above.
        EXPECT_EQ(set_BesteNachkommen_r(lauf, rang.data(), lambda), 1);
    }
    return spur;
}

struct Lauffall {
    const char *name;
    int n, lambda, vorher;  // generations before the save
    Rangfolge art;
};

// With vorher = 0 the state is saved before any ranking was handed back. The runs of 400 and 3000
// generations are there to reach extreme values, and the test checks that they got there.
const Lauffall Laeufe[] = {
    {"just started, N = 1", 1, 10, 0, Rangfolge::Summe},
    {"mid-run, N = 2, lambda 30", 2, 30, 60, Rangfolge::Summe},
    {"mid-run, N = 10", 10, 10, 120, Rangfolge::Summe},
    {"just started, N = 100, lambda 30", 100, 30, 0, Rangfolge::Summe},
    {"mid-run, N = 100", 100, 10, 25, Rangfolge::Summe},
    {"sigma at its floor, N = 10", 10, 10, 3000, Rangfolge::Kurze_Abweichung},
    {"covariance collapsed to zero, N = 1", 1, 10, 400, Rangfolge::Kurzer_Schritt},
    {"subnormal covariance, N = 2", 2, 10, 3000, Rangfolge::Kurzer_Schritt},
};

// Two separate objects: a runs and is saved, b takes the loaded state. Both start without a run,
// and b must have none when it loads, since load_Lauf refuses an object with an active run.
class Sicherung : public testing::Test {
  protected:
    void SetUp() override {
        a = new_Lauf();
        b = new_Lauf();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    void TearDown() override {
        free_Lauf(a);
        free_Lauf(b);
    }
    KavrexLauf *a = nullptr;
    KavrexLauf *b = nullptr;
};

TEST_F(Sicherung, ALoadedRunGoesOnAsTheUninterruptedOne) {
    for (const Lauffall &f : Laeufe) {
        SCOPED_TRACE(f.name);
        const Laufdaten d = beispiel_Lauf(f.n);
        ASSERT_EQ(starte(a, d, f.lambda, 4711u), 1);
        // The trace is dropped here; the call only brings the run to the point of saving.
        schreite(a, f.n, f.lambda, f.vorher, f.art);
        if (f.art == Rangfolge::Kurze_Abweichung) {
            EXPECT_EQ(get_Schrittweite_r(a), DBL_MIN);
        }
        const Bytes gespeichert = speichere(a);
        if (f.art == Rangfolge::Kurzer_Schritt) {
            // The covariance's first entry, from the saved bytes.
            double c00;
            // Puts the double together from its lowest byte upwards, so the host's own byte order
            // plays no part. The entry lies behind the 60 header bytes and 13 doubles per
            // coordinate: at byte 164 for n = 1, at 268 for n = 2.
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits |= static_cast<std::uint64_t>(gespeichert[60 + 13 * 8 * f.n + i]) << (8 * i);
            std::memcpy(&c00, &bits, sizeof c00);
            EXPECT_LT(c00, DBL_MIN);
            // Below DBL_MIN, the smallest normal double, a value that is not negative is either
            // zero or subnormal. The case with n = 1 must have reached exactly zero, the one with
            // n = 2 must still be above it.
            EXPECT_TRUE(f.n == 1 ? c00 == 0.0 : c00 > 0.0) << c00;
        }
        ASSERT_EQ(load_Lauf(b, gespeichert.data(), static_cast<int>(gespeichert.size())), 1);
        // Saving the loaded run gives the same bytes.
        EXPECT_EQ(speichere(b), gespeichert);
        EXPECT_EQ(get_GenerationNummer_r(b), get_GenerationNummer_r(a));
        EXPECT_EQ(get_Saatwert_r(b), 4711u);
        // Both objects go on for 200 generations from the same point. They share no run, so it
        // does not matter which argument is evaluated first.
        EXPECT_EQ(schreite(b, f.n, f.lambda, 200, f.art), schreite(a, f.n, f.lambda, 200, f.art));
        // Ends both runs but keeps the objects, so that the next case can start a and load into b
        // again.
        freeDll_r(a);
        freeDll_r(b);
    }
}

TEST_F(Sicherung, TheSettingsOfTheObjectTravelWithTheRun) {
    const Laufdaten d = beispiel_Lauf(3);
    ASSERT_EQ(starte(a, d, 7, 5u), 1);
    set_AnzahlMaximaleNachkommen_r(a, 12);  // for the next run of a
    set_Saatwert_r(a, 99u);                 // likewise
    // The temporary buffer lives until the whole statement ends, so its pointer holds through the
    // load.
    ASSERT_EQ(load_Lauf(b, speichere(a).data(), save_Lauf(a, nullptr, 0)), 1);
    freeDll_r(a);
    freeDll_r(b);
    // Neither object is given its settings again before this start. That b now runs with 12
    // offspring and seed 99 can only come from the loaded state.
    for (KavrexLauf *lauf : {a, b}) {
        ASSERT_EQ(set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                                   d.Startstreuung.data(), nullptr, 3),
                  1);
        EXPECT_EQ(get_Saatwert_r(lauf), 99u);
    }
    Nachkommen s[12];
    // Only b is read once more than a. The traces below can agree only if reading a generation
    // twice gives the same offspring and does not move the run on.
    ASSERT_EQ(get_Nachkommen_r(b, s), 1);
    EXPECT_EQ(schreite(b, 3, 12, 20, Rangfolge::Summe), schreite(a, 3, 12, 20, Rangfolge::Summe));
}

// A small state to damage: N = 1, lambda = 2.
class Beschaedigt : public Sicherung {
  protected:
    void SetUp() override {
        Sicherung::SetUp();
        ASSERT_EQ(starte(a, beispiel_Lauf(1), 2, 3u), 1);
        // Three rankings take the run from generation 1 to 4. The case of a negative root needs a
        // state past the first generation.
        schreite(a, 1, 2, 3, Rangfolge::Summe);
        gut = speichere(a);
    }
    // b refuses the bytes and is as new.
    testing::AssertionResult abgelehnt(const Bytes &bytes, int groesse) {
        if (load_Lauf(b, bytes.empty() ? nullptr : bytes.data(), groesse) != 0) {
            // Ends a run that was loaded against expectation; left active, it would make b refuse
            // the following states for the wrong reason.
            freeDll_r(b);
            return testing::AssertionFailure() << "loaded";
        }
        double y[1];
        // An object without a run answers 0 to all four calls, so any other answer shows that the
        // refused load left something behind.
        if (get_GenerationNummer_r(b) != 0 || get_Saatwert_r(b) != 0 || get_Nachkommen_y_r(b, y, 0) != 0 ||
            save_Lauf(b, nullptr, 0) != 0)
            return testing::AssertionFailure() << "the object changed";
        return testing::AssertionSuccess();
    }
    testing::AssertionResult abgelehnt(const Bytes &bytes) { return abgelehnt(bytes, static_cast<int>(bytes.size())); }
    Bytes gut;
};

TEST_F(Beschaedigt, EveryFlippedHeaderByteIsRefused) {
    for (std::size_t i = 0; i < 60; ++i) {
        Bytes kopie = gut;
        kopie[i] ^= 0x01;
        EXPECT_TRUE(abgelehnt(kopie)) << "byte " << i;
        // With the CRC made to match, the header's own checks refuse it.
        setze_Pruefsumme(kopie);
        // Only the first 24 bytes must be refused with a matching CRC. Further on, a flipped bit
        // can give another plausible value, such as generation 5 instead of 4 at byte 28.
        if (i < 24) {
            EXPECT_TRUE(abgelehnt(kopie)) << "byte " << i << ", CRC recomputed";
        }
    }
    EXPECT_TRUE(abgelehnt(gut, static_cast<int>(gut.size()) - 1));
    // The untouched state still loads into the same b, so the refusals above were due to the
    // damage and not to a bad base state.
    EXPECT_EQ(load_Lauf(b, gut.data(), static_cast<int>(gut.size())), 1);
}

TEST_F(Beschaedigt, TruncatedAndLongerStatesAreRefused) {
    for (std::size_t laenge = 0; laenge < gut.size(); ++laenge)
        EXPECT_TRUE(abgelehnt(Bytes(gut.begin(), gut.begin() + static_cast<std::ptrdiff_t>(laenge))))
            << laenge << " of " << gut.size() << " bytes";
    Bytes laenger = gut;
    laenger.push_back(0);
    EXPECT_TRUE(abgelehnt(laenger));
    EXPECT_TRUE(abgelehnt(gut, 0));
    EXPECT_TRUE(abgelehnt(gut, -5));
}

TEST_F(Beschaedigt, ContentNoRunCanHoldIsRefusedEvenWithAMatchingChecksum) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    // N = 1, lambda = 2: where the fields lie.
    const std::size_t vektoren = 60, kovarianz = vektoren + 13 * 8, kinder = kovarianz + 2 * 8;
    struct Fall {
        const char *name;
        std::size_t stelle;
        bool ganz;  // a u32 field, else a double
        double wert;
    } faelle[] = {
        {"format version 0", 8, true, 0},
        {"format version 3", 8, true, 3},
        {"a seed for the next start where none is set", 44, true, 2026},
        {"N = 0", 16, true, 0},
        {"lambda = 3 (the sizes disagree)", 20, true, 3},
        {"generation 0", 28, true, 0},
        {"a set seed flagged 2", 40, true, 2},
        {"arithmetic mode 7", 48, true, 7},
        {"step size 0", 52, false, 0.0},
        {"step size above 0.1", 52, false, 0.2},
        {"step size NaN", 52, false, nan},
        {"start value infinite", vektoren, false, inf},
        {"lower bound NaN", vektoren + 8, false, nan},
        {"start value at the largest double (its double overflows)", vektoren, false, DBL_MAX},
        {"spread beyond 1e150", vektoren + 32, false, 1e151},
        {"mean NaN", vektoren + 40, false, nan},
        {"path infinite", vektoren + 72, false, -inf},
        {"selection entry 1.5", vektoren + 88, false, 1.5},
        {"selection entry beyond int", vektoren + 88, false, 3e9},
        {"root of an eigenvalue NaN", vektoren + 96, false, nan},
        {"covariance NaN", kovarianz, false, nan},
        {"eigenvector infinite", kovarianz + 8, false, inf},
        {"angle NaN", kinder, false, nan},
        {"step NaN", kinder + 8, false, nan},
        {"deviate infinite", kinder + 16, false, inf},
        {"box value outside its box", kinder + 24, false, 1e6},
        {"a step its deviates do not give", kinder + 8, false, 0.5},
        {"an angle that is not the mean plus the step", kinder, false, 0.5},
        {"a deviate beyond any run's", kinder + 16, false, 1e301},
        {"a path beyond 1e153 (its square would overflow)", vektoren + 72, false, 1e200},
        {"a covariance beyond 1e304", kovarianz, false, 1e306},
        {"an eigenvector entry beyond 1e50", kovarianz + 8, false, 1e51},
        {"a deviate beyond 1e50", kinder + 16, false, -1e51},
        {"a path of the step size beyond 1e153", vektoren + 80, false, 1e154},
        {"a negative root past the first generation", vektoren + 96, false, -0.5},
        {"box value NaN", kinder + 24, false, nan},
    };
    for (const Fall &f : faelle) {
        Bytes kopie = gut;
        if (f.ganz)
            setze_u32(kopie, f.stelle, static_cast<std::uint32_t>(f.wert));
        else
            setze_f64(kopie, f.stelle, f.wert);
        setze_Pruefsumme(kopie);
        EXPECT_TRUE(abgelehnt(kopie)) << f.name;
    }
    // A spare value may be anything: it takes no part in the search.
    Bytes kopie = gut;
    setze_f64(kopie, vektoren + 24, nan);
    setze_Pruefsumme(kopie);
    EXPECT_EQ(load_Lauf(b, kopie.data(), static_cast<int>(kopie.size())), 1);
}

TEST_F(Beschaedigt, TheSeedForTheNextStartIsSavedOnlyWhileOneIsSet) {
    // a's start took its set seed 3: none is set now, and its bytes are 0.
    EXPECT_EQ(gut[40] | gut[41] | gut[42] | gut[43] | gut[44] | gut[45] | gut[46] | gut[47], 0);
    set_Saatwert_r(a, 0x01020304u);
    const Bytes gesetzt = speichere(a);
    EXPECT_EQ(Bytes(gesetzt.begin() + 40, gesetzt.begin() + 48), (Bytes{1, 0, 0, 0, 4, 3, 2, 1}));
    // Version 1 kept a stale seed there and had no marks of the host's
    // offspring: such a state loads, and saves as version 2 with the stale
    // seed gone.
    Bytes alt = gut;
    const std::size_t marken = 4 * (gut[20] | gut[21] << 8 | gut[22] << 16 | static_cast<std::size_t>(gut[23]) << 24);
    alt.erase(alt.end() - 4 - static_cast<std::ptrdiff_t>(marken), alt.end() - 4);
    setze_u32(alt, 12, static_cast<std::uint32_t>(alt.size()));
    setze_u32(alt, 8, 1);
    setze_u32(alt, 44, 77u);
    setze_Pruefsumme(alt);
    ASSERT_EQ(load_Lauf(b, alt.data(), static_cast<int>(alt.size())), 1);
    EXPECT_EQ(speichere(b), gut);
}

// The box values are the ones the host was handed.  In the portable way
// every target computes them alike, so one that is not its angle's is
// refused; in the platform's way the saving platform's cosine made them,
// and a load keeps them as they are, inside their boxes.
TEST_F(Beschaedigt, TheSavedBoxValuesAreTheOnesHandedOut) {
    const std::size_t box = 60 + 13 * 8 + 2 * 8 + 24;
    Bytes kopie = gut;
    setze_f64(kopie, box, 0.123);
    setze_Pruefsumme(kopie);
    ASSERT_EQ(load_Lauf(b, kopie.data(), static_cast<int>(kopie.size())), 1);
    double y[1];
    ASSERT_EQ(get_Nachkommen_y_r(b, y, 0), 1);
    EXPECT_EQ(y[0], 0.123);
    EXPECT_EQ(speichere(b), kopie);
    freeDll_r(b);

    freeDll_r(a);
    ASSERT_EQ(set_Rechenweise_r(a, KAVREX_PORTABEL), 1);
    ASSERT_EQ(starte(a, beispiel_Lauf(1), 2, 3u), 1);
    Bytes portabel = speichere(a);
    ASSERT_EQ(load_Lauf(b, portabel.data(), static_cast<int>(portabel.size())), 1);
    freeDll_r(b);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(portabel[box + i]) << (8 * i);
    bits ^= 1;  // one unit in the last place off
    for (int i = 0; i < 8; ++i) portabel[box + i] = static_cast<unsigned char>(bits >> (8 * i));
    setze_Pruefsumme(portabel);
    EXPECT_EQ(load_Lauf(b, portabel.data(), static_cast<int>(portabel.size())), 0);
}

TEST_F(Beschaedigt, AnAsymmetricCovarianceIsRefused) {
    // The fixture left a run with N = 1 active, whose covariance is a single entry and cannot be
    // asymmetric. It is ended so that one with N = 2 can start.
    freeDll_r(a);
    ASSERT_EQ(starte(a, beispiel_Lauf(2), 2, 3u), 1);
    Bytes b2 = speichere(a);
    const std::size_t kovarianz = 60 + 13 * 2 * 8;
    setze_f64(b2, kovarianz + 8, 0.5);  // C(0, 1); C(1, 0) stays 0
    setze_Pruefsumme(b2);
    EXPECT_TRUE(abgelehnt(b2));
}

TEST_F(Sicherung, CallsWithoutARunOrWithNullAreRefused) {
    unsigned char puffer[16] = {};
    EXPECT_EQ(save_Lauf(nullptr, nullptr, 0), 0);
    EXPECT_EQ(save_Lauf(a, nullptr, 0), 0);  // no run
    EXPECT_EQ(save_Lauf(a, puffer, 16), 0);
    ASSERT_EQ(starte(a, beispiel_Lauf(2), 4, 1u), 1);
    const int groesse = save_Lauf(a, nullptr, 0);
    // The fill pattern shows any write: a buffer one byte too short must be refused before the
    // first byte is stored, not filled in part.
    Bytes zu_klein(static_cast<std::size_t>(groesse), 0xAB);
    EXPECT_EQ(save_Lauf(a, zu_klein.data(), groesse - 1), 0);
    EXPECT_TRUE(std::all_of(zu_klein.begin(), zu_klein.end(), [](unsigned char c) { return c == 0xAB; }));
    const Bytes gut = speichere(a);
    EXPECT_EQ(load_Lauf(nullptr, gut.data(), groesse), 0);
    EXPECT_EQ(load_Lauf(b, nullptr, groesse), 0);
    // Into an object with an active run: refused, that run untouched.
    ASSERT_EQ(starte(b, beispiel_Lauf(5), 6, 2u), 1);
    // Comparing the saved bytes before and after covers the whole saved state of b's run, not just
    // what the getters show.
    const Bytes vorher = speichere(b);
    EXPECT_EQ(load_Lauf(b, gut.data(), groesse), 0);
    EXPECT_EQ(speichere(b), vorher);
    // A loaded run is ended and freed like any other.
    freeDll_r(b);
    // The same bytes that were refused a moment ago now load, so the active run was the only
    // obstacle.
    EXPECT_EQ(load_Lauf(b, gut.data(), groesse), 1);
}

}  // namespace
