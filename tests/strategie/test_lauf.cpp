// Start and end of a run and its first generation, with the seed in the
// test's hand.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hilfen/laufdaten.h"
#include "hilfen/ulps.h"
#include "numerik/zufall/normalzufall.h"
#include "numerik/daten/speicher.h"
#include "referenz/referenz.h"
#include "strategie/abbildung.h"
#include "strategie/lauf.h"
#include "hilfen/testzustand.h"
#include "strategie/zustand.h"

namespace {

// Written out as a literal so that the expected angles do not rest on the library's own get_Pi().
const double Pi = 3.141592653589793;

// The core keeps its vectors and square matrices as flat blocks, B held
// transposed and D as its diagonal alone; these read them as C, B and D.
inline double element(const double *v, int i) { return v[i]; }
// Rows lie one after another with the current N as the stride: with N = 3, (1, 2) reads m[5]. The
// stride comes from the global run, so m must be a block of that run, read before setze_Merkwerte
// or another start changes N.
inline double element(const double *m, int i, int j) { return m[i * Zustand.AnzahlParameter + j]; }
// The indices are swapped because the transposed block holds B's column j as its row j: with N =
// 3, B(0, 2) is m[6].
inline double lies_B(const double *m, int i, int j) { return m[j * Zustand.AnzahlParameter + i]; }
// The zeros off the diagonal are made up here, so the caller can compare a full matrix although d
// has just N entries.
inline double lies_D(const double *d, int i, int j) { return i == j ? d[i] : 0.0; }

// The result points into d and copies nothing but N, so d must outlive it and its vectors must not
// be resized meanwhile. The initialiser is positional and has to follow the member order of
// Startwerte.
Startwerte als_Startwerte(const Laufdaten &d) {
    return {d.Startwert.data(),
            d.Untergrenze.data(),
            d.Obergrenze.data(),
            d.Reservewerte.data(),
            d.Startstreuung.data(),
            d.Parameterzeiger.data(),
            d.N()};
}

// A temporary may be passed for d: it lives until start_Lauf has returned, and the run keeps its
// own copies. The result is 1 for a started run and 0 for a refused one.
int starte(const Laufdaten &d, std::uint32_t seed) { return start_Lauf(Zustand, als_Startwerte(d), seed); }

// Everything a generation holds, offspring by offspring, angle space.
struct Generation {
    // std_, w and y hold lambda * N values, with coordinate j of offspring k at k * N + j; Q holds
    // one value per offspring. With N = 2, coordinate 1 of offspring 3 is entry 7.
    std::vector<double> std_, w, y, Q;
};

// Copies the values out, so the snapshot stays usable after end_Lauf and can be compared with a
// later run. It needs an active run.
Generation lies_Generation() {
    Generation g;
    const Strategiezustand &z = Zustand;
    for (int k = 0; k < z.AnzahlNachkommen; ++k) {
        const Nachkommen &kind = z.Nachkommen_intern[k];
        g.Q.push_back(kind.Q);
        for (int j = 0; j < z.AnzahlParameter; ++j) {
            g.std_.push_back(kind.std[j][0]);
            g.w.push_back(kind.w[j][0]);
            g.y.push_back(kind.y[j][0]);
        }
    }
    return g;
}

// The sizes are compared first, because the loop indexes b by a's length. It stops at the first
// difference and names its flat index, from which k and j follow by dividing by N.
testing::AssertionResult alle_bitgleich(const std::vector<double> &a, const std::vector<double> &b) {
    if (a.size() != b.size())
        return testing::AssertionFailure() << a.size() << " values against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        testing::AssertionResult r = bitgleich(a[i], b[i]);
        if (!r) return r << " at " << i;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult alle_bitgleich(const Generation &a, const Generation &b) {
    // The order follows the calculation: deviates give steps and steps give angles. The first
    // mismatch reported therefore lies in the earliest stage that went wrong, not in a value
    // derived from it.
    for (auto teil : {&Generation::std_, &Generation::w, &Generation::y, &Generation::Q}) {
        testing::AssertionResult r = alle_bitgleich(a.*teil, b.*teil);
        if (!r) return r;
    }
    return testing::AssertionSuccess();
}

class Lauf : public testing::Test {
  protected:
    // The run is a global shared by the tests, and a start during an active run is refused, so a
    // leftover run is ended first. Ending when there is none is allowed.
    void SetUp() override { end_Lauf(Zustand); }
    void TearDown() override {
        // Switched off first so that an armed allocation failure cannot reach the next test, even
        // when an assertion left this one early.
        set_Speicherfehler(0);
        end_Lauf(Zustand);
        // The requested count outlives end_Lauf, so without this reset the next test would inherit
        // it instead of the default.
        Zustand.AnzahlMaximaleNachkommen = 0;
    }

    // Values no start would leave, so that a refused one shows if it
    // touched anything.
    void setze_Merkwerte() {
        // Call this with no run active, since it overwrites N and lambda without touching any
        // block. The values differ from what a start sets: generation 7 against 1, sigma 0.0625
        // against 0.01.
        Zustand.GenerationNummer = 7;
        Zustand.Schrittweite = 0.0625;
        Zustand.AnzahlParameter = 5;
        Zustand.AnzahlNachkommen = 6;
        Zustand.Zufall = 0xC0FFEEu;
    }
    // Besides the marker values it wants no active run and null pointers, so a start that gave up
    // halfway and left a block behind is noticed too. The requested offspring count is left out
    // because the tests set it themselves.
    testing::AssertionResult nichts_geaendert() {
        const Strategiezustand &z = Zustand;
        if (z.Lauf_aktiv == 0 && z.GenerationNummer == 7 && z.Schrittweite == 0.0625 &&
            z.AnzahlParameter == 5 && z.AnzahlNachkommen == 6 && z.Zufall == 0xC0FFEEu &&
            z.Nachkommen_intern == nullptr && z.Mittel_y == nullptr && z.Startwert == nullptr)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "run " << z.Lauf_aktiv << ", generation " << z.GenerationNummer
                                           << ", sigma " << z.Schrittweite << ", N " << z.AnzahlParameter
                                           << ", lambda " << z.AnzahlNachkommen << ", generator " << z.Zufall;
    }
};

// The tolerance applies to the EXPECT_NEAR checks. The N = 10 row is given to six decimals, so
// 5e-7 is half a unit of its last place.
struct Konstantenfall {
    int n;
    double c, c_sigma, c_cov, daempfung, chiN;
    double toleranz;  // 0: exact
};

// The expected values fit c = c_sigma = 1/sqrt(N), c_cov = 1/N^2, damping 1 + c_sigma and chiN =
// sqrt(N) * (1 - 1/(4N) + 1/(21N^2)). For N = 4 that is 0.5, 1/16, 1.5 and 2 * (0.9375 + 1/336).
TEST_F(Lauf, ConstantsFollowFromN) {
    const Konstantenfall faelle[] = {
        {10, 0.316228, 0.316228, 0.01, 1.316228, 3.084727, 5e-7},
        {1, 1, 1, 1, 2, 1.0 / 21 + 0.75, 0},
        // Every power of 4 is exact, so this one is too.
        {4, 0.5, 0.5, 1.0 / 16, 1.5, (1.0 / 336 + 0.9375) * 2, 0},
    };
    for (const Konstantenfall &f : faelle) {
        SCOPED_TRACE("N = " + std::to_string(f.n));
        ASSERT_EQ(starte(beispiel_Lauf(f.n), 1), 1);
        const Strategiezustand &z = Zustand;
        EXPECT_EQ(z.Lauf_aktiv, 1);
        EXPECT_EQ(z.AnzahlParameter, f.n);
        EXPECT_EQ(z.GenerationNummer, 1);
        EXPECT_EQ(z.Schrittweite, 0.01);
        EXPECT_EQ(z.AnzahlEltern, 1);
        EXPECT_EQ(z.Selektionsmasse, 1);
        EXPECT_NEAR(z.Lernrate_c, f.c, f.toleranz);
        EXPECT_NEAR(z.Lernrate_sigma, f.c_sigma, f.toleranz);
        // Exact even for N = 10, since 1/100 in double arithmetic is the same double as the
        // literal 0.01.
        EXPECT_EQ(z.Lernrate_cov, f.c_cov);
        EXPECT_NEAR(z.Daempfung, f.daempfung, f.toleranz);
        // Checked to the bit against the run's own rate, which the tolerance for N = 10 above
        // would not do.
        EXPECT_EQ(z.Daempfung, 1 + z.Lernrate_sigma);
        EXPECT_NEAR(z.Erwartung_chiN, f.chiN, f.toleranz);
        for (int i = 0; i < f.n; ++i) {
            EXPECT_EQ(element(z.BesteNachkommen, i), i + 1.0);
            EXPECT_EQ(element(z.Pfad_c, i), 0.0);
            EXPECT_EQ(element(z.Pfad_sigma, i), 0.0);
        }
        // Without this the next N would be refused as a second start during a run.
        end_Lauf(Zustand);
    }
}

TEST_F(Lauf, InitialCovarianceIsTheSquaredSpreads) {
    Laufdaten d = beispiel_Lauf(3);
    // The squares 4, 9 and 0.25 are exact in binary, so plain equality will do. The negative entry
    // shows the difference between C, which loses the sign, and D, which keeps it.
    d.Startstreuung = {2, 3, -0.5};
    ASSERT_EQ(starte(d, 1), 1);
    const double varianz[] = {4, 9, 0.25};
    const Strategiezustand &z = Zustand;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "(" << i << ", " << j << ")");
            EXPECT_EQ(element(z.Kovarianz, i, j), i == j ? varianz[i] : 0.0);
            // A negative spread enters D as it is.
            EXPECT_EQ(lies_D(z.Eigenwurzeln, i, j), i == j ? d.Startstreuung[i] : 0.0);
            EXPECT_EQ(lies_B(z.Eigenvektoren, i, j), i == j ? 1.0 : 0.0);
        }
}

TEST_F(Lauf, StartIsCopiedAndMappedToAngles) {
    Laufdaten d = beispiel_Lauf(3);
    d.Startwert = {0, 5, 10};
    d.Untergrenze = {0, 0, 0};
    d.Obergrenze = {10, 10, 10};
    ASSERT_EQ(starte(d, 1), 1);
    const Strategiezustand &z = Zustand;
    // The angle is acos((2x - (lo + hi)) / (lo - hi)) - Pi/2. In [0, 10] the start 0 gives acos(1)
    // - Pi/2 = -Pi/2, the middle 5 gives acos(0) - Pi/2 = 0, and 10 gives acos(-1) - Pi/2 = Pi/2.
    EXPECT_EQ(element(z.Mittel_y, 0), -Pi / 2);
    EXPECT_EQ(element(z.Mittel_y, 1), 0.0);
    EXPECT_EQ(element(z.Mittel_y, 2), Pi / 2);
    // The host's arrays are copied: changing them afterwards changes nothing.
    const Laufdaten kopie = d;
    d = beispiel_Lauf(3);
    // The test never altered the spare values, so a fresh sample alone would bring the same ones
    // back; -1 makes them differ from the copy.
    for (double &x : d.Reservewerte) x = -1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(z.Startwert[i], kopie.Startwert[i]);
        EXPECT_EQ(z.Untergrenze[i], kopie.Untergrenze[i]);
        EXPECT_EQ(z.Obergrenze[i], kopie.Obergrenze[i]);
        EXPECT_EQ(z.Reservewerte[i], kopie.Reservewerte[i]);
        EXPECT_EQ(z.Startstreuung[i], kopie.Startstreuung[i]);
        EXPECT_EQ(z.Parameterzeiger[i], kopie.Parameterzeiger[i]);
    }
}

TEST_F(Lauf, OffspringCountAndQualitySlot) {
    struct Fall {
        int verlangt, lambda;
    };
    for (Fall f : {Fall{0, 10}, Fall{4, 4}, Fall{1, 1}, Fall{12, 12}}) {
        // 0 asks for the default, which is 10 for N = 2; a positive number is taken as it is,
        // above the default too.
        Zustand.AnzahlMaximaleNachkommen = f.verlangt;
        ASSERT_EQ(starte(beispiel_Lauf(2), 1), 1) << f.verlangt;
        EXPECT_EQ(Zustand.AnzahlNachkommen, f.lambda);
        // The request is an input and is not overwritten by the count chosen: after a request of 0
        // it still reads 0 while lambda is 10.
        EXPECT_EQ(Zustand.AnzahlMaximaleNachkommen, f.verlangt);
        for (int k = 0; k < f.lambda; ++k) {
            EXPECT_TRUE(innerhalb_ulps(Zustand.Nachkommen_intern[k].Q, 485165195.4097903, 1));
            // The public records share the internal step and sample vectors.
            EXPECT_EQ(Zustand.Nachkommen_extern[k].w, Zustand.Nachkommen_intern[k].w);
            EXPECT_EQ(Zustand.Nachkommen_extern[k].std, Zustand.Nachkommen_intern[k].std);
            // The angles alone have storage of their own in the public record, so the two y may
            // hold different values.
            EXPECT_NE(Zustand.Nachkommen_extern[k].y, Zustand.Nachkommen_intern[k].y);
        }
        end_Lauf(Zustand);
    }
}

TEST_F(Lauf, FirstGenerationIsTheScaledDeviatesAroundTheMean) {
    // B = I and D = diag(spreads) at the start, so every step is the
    // deviate times its spread times 0.01, and nothing else may enter.
    Laufdaten d = beispiel_Lauf(3);
    // Different magnitudes and a negative sign, so that swapped coordinates or a spread taken as
    // its absolute value would show.
    d.Startstreuung = {1.5, 1e-3, -2.25};
    Zustand.AnzahlMaximaleNachkommen = 4;
    ASSERT_EQ(starte(d, 4711), 1);
    // The reference generator runs in step with the core from the same seed. The loops below must
    // keep offspring outside and coordinates inside, or the two streams would be compared out of
    // order.
    referenz::seed_Zufall(4711);
    const Strategiezustand &z = Zustand;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "offspring " << k << ", coordinate " << j);
            const Nachkommen &kind = z.Nachkommen_intern[k];
            // Deviates offspring by offspring, coordinate by coordinate.
            EXPECT_TRUE(bitgleich(kind.std[j][0], referenz::get_Normalzufall()));
            // The brackets matter for equality to the bit: spread times deviate is rounded first,
            // then the product with 0.01.
            EXPECT_TRUE(bitgleich(kind.w[j][0], (d.Startstreuung[j] * kind.std[j][0]) * 0.01));
            EXPECT_TRUE(bitgleich(kind.y[j][0], element(z.Mittel_y, j) + kind.w[j][0]));
        }
    // 4 offspring of 3 deviates took 24 draws; the next one is the 25th.
    EXPECT_EQ(next_Zufall(Zustand.Zufall), referenz::next_Zufall());
}

TEST_F(Lauf, EachGenerationDrawsTwoUniformsPerDeviate) {
    struct Fall {
        int n, lambda, zuege;
    };
    // The draws are 2 * N * lambda: 2 * 3 * 10 = 60, 2 * 1 * 1 = 2 and 2 * 2 * 12 = 48. The single
    // deviate of the second case shows that it costs two draws by itself.
    for (Fall f : {Fall{3, 10, 60}, Fall{1, 1, 2}, Fall{2, 12, 48}}) {
        Zustand.AnzahlMaximaleNachkommen = f.lambda;
        ASSERT_EQ(starte(beispiel_Lauf(f.n), 99), 1);
        referenz::seed_Zufall(99);
        for (int i = 0; i < f.zuege; ++i) referenz::next_Zufall();
        // Both generators have to stand at the same place in the stream, so one draw too many or
        // too few makes their next outputs differ.
        EXPECT_EQ(next_Zufall(Zustand.Zufall), referenz::next_Zufall())
            << "N " << f.n << ", lambda " << f.lambda;
        end_Lauf(Zustand);
    }
}

TEST_F(Lauf, ZeroSpreadsKeepEveryOffspringOnTheMean) {
    Laufdaten d = beispiel_Lauf(4);
    d.Startstreuung.assign(4, 0.0);
    ASSERT_EQ(starte(d, 3), 1);
    const Strategiezustand &z = Zustand;
    // Steps of zero could also come from deviates of zero; this flag shows that deviates were
    // drawn and that the spreads alone cancelled them.
    bool frische_Abweichungen = false;
    for (int k = 0; k < z.AnzahlNachkommen; ++k)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(z.Nachkommen_intern[k].w[j][0], 0.0);
            EXPECT_TRUE(bitgleich(z.Nachkommen_intern[k].y[j][0], element(z.Mittel_y, j)));
            frische_Abweichungen |= z.Nachkommen_intern[k].std[j][0] != 0.0;
        }
    EXPECT_TRUE(frische_Abweichungen);
}

TEST_F(Lauf, SameSeedSameGenerationOtherSeedOtherGeneration) {
    const Laufdaten d = beispiel_Lauf(5);
    ASSERT_EQ(starte(d, 1700000000u), 1);
    const Generation erste = lies_Generation();
    end_Lauf(Zustand);
    ASSERT_EQ(starte(d, 1700000000u), 1);
    EXPECT_TRUE(alle_bitgleich(lies_Generation(), erste));
    end_Lauf(Zustand);
    ASSERT_EQ(starte(d, 1700000001u), 1);
    // The deviates are compared because they come straight from the generator, before mean or
    // spread has any part in it.
    EXPECT_NE(lies_Generation().std_, erste.std_);
}

// Generation 1 of a small run with seed 20240601, as the library gave it
// on Linux (glibc): the deviates and the box values of the first and the
// last offspring.
struct Goldwert {
    // Indices of offspring and coordinate. The rows use offspring 0 and 9, the two ends of the
    // default ten for N = 2.
    int kind, j;
    double std_, box;
};
const Goldwert Goldwerte[] = {
    {0, 0, -0.48520426576649628, 2.4685515491883918},
    {0, 1, -0.19169671597129312, 0.44988018955710418},
    {9, 0, 0.55470041554222271, 2.536114971165536},
    {9, 1, 0.094865717912787695, 0.45005929107313969},
};

TEST_F(Lauf, FixedSeedGivesTheSameGenerationOnEveryTarget) {
    Laufdaten d = beispiel_Lauf(2);
    d.Startwert = {2.5, 0.45};
    d.Untergrenze = {0, 0.2};
    d.Obergrenze = {10, 0.7};
    d.Startstreuung = {1.5, 0.25};
    ASSERT_EQ(starte(d, 20240601u), 1);
    referenz::seed_Zufall(20240601u);
    std::vector<double> hand_std;
    // Twenty deviates cover ten offspring of two coordinates, drawn in the core's order; offspring
    // 9, coordinate 1 uses the last one, at 2 * 9 + 1 = 19.
    for (int i = 0; i < 20; ++i) hand_std.push_back(referenz::get_Normalzufall());
    const Strategiezustand &z = Zustand;
    for (const Goldwert &g : Goldwerte) {
        SCOPED_TRACE(testing::Message() << "offspring " << g.kind << ", coordinate " << g.j);
        const Nachkommen &kind = z.Nachkommen_intern[g.kind];
        const double lo = d.Untergrenze[g.j], hi = d.Obergrenze[g.j];
        // Worked out by hand from the start value, with this target's
        // sin, log, cos and acos: the library must agree to the bit.
        const double s = hand_std[2 * g.kind + g.j];
        // For 2.5 in [0, 10] the quotient is (5 - 10) / -10 = 0.5, so the mean is acos(0.5) -
        // Pi/2, about -0.5236. The order of operations has to stay as it is for the bits to agree.
        const double mittel = std::acos((2 * d.Startwert[g.j] - (lo + hi)) / (lo - hi)) - Pi / 2;
        const double winkel = mittel + (d.Startstreuung[g.j] * s) * 0.01;
        // The way back: the cosine lies in [-1, 1] and is stretched over [lo, hi]. Offspring 0,
        // coordinate 0 has the angle -0.5236 - 0.0073 = -0.5309 and lands near 2.4686.
        const double box = std::cos(winkel - Pi / 2) * (hi - lo) / 2 + (lo + hi) / 2;
        EXPECT_TRUE(bitgleich(kind.std[g.j][0], s));
        EXPECT_TRUE(bitgleich(kind.y[g.j][0], winkel));
        EXPECT_TRUE(bitgleich(map_Box(kind.y[g.j][0], lo, hi), box));
        // Across targets the run-times' last bits may differ.
        EXPECT_TRUE(innerhalb_ulps(s, g.std_, 4));
        EXPECT_TRUE(innerhalb_ulps(box, g.box, 4));
    }
}

// A start refused by its arguments.
struct Verweigerung {
    // verderbe gets both objects because a null pointer or a bad N can be set only in the
    // Startwerte, while bad numbers go into the Laufdaten and are seen through its pointers. It
    // must therefore not resize a vector.
    std::string name;
    std::function<void(Laufdaten &, Startwerte &)> verderbe;
};

// The fixed cases are followed by each of four fields with each of three non-finite values. Of the
// large spreads, 1e200 overflows when squared; -1.1e150 does not (1.21e300) and is refused all the
// same, so the limit is on the magnitude and lies below that overflow.
std::vector<Verweigerung> Verweigerungen() {
    std::vector<Verweigerung> faelle = {
        {"N = 0", [](Laufdaten &, Startwerte &w) { w.AnzahlParameter = 0; }},
        {"N = -1", [](Laufdaten &, Startwerte &w) { w.AnzahlParameter = -1; }},
        {"N = INT_MIN", [](Laufdaten &, Startwerte &w) { w.AnzahlParameter = INT_MIN; }},
        {"null Startwert", [](Laufdaten &, Startwerte &w) { w.Startwert = nullptr; }},
        {"null Untergrenze", [](Laufdaten &, Startwerte &w) { w.Untergrenze = nullptr; }},
        {"null Obergrenze", [](Laufdaten &, Startwerte &w) { w.Obergrenze = nullptr; }},
        {"null Startstreuung", [](Laufdaten &, Startwerte &w) { w.Startstreuung = nullptr; }},
        {"offspring count -1", [](Laufdaten &, Startwerte &) { Zustand.AnzahlMaximaleNachkommen = -1; }},
        {"offspring count INT_MIN",
         [](Laufdaten &, Startwerte &) { Zustand.AnzahlMaximaleNachkommen = INT_MIN; }},
        // Finite arguments whose arithmetic overflows would give an infinite
        // or not-a-number run from generation 1 on.
        {"fixed parameter at 1e308",
         [](Laufdaten &d, Startwerte &) {
             // Start and both bounds are equal, which leaves a width of 0, but lo + hi = 2e308 is
             // beyond the largest double, about 1.8e308.
             d.Startwert.back() = d.Untergrenze.back() = d.Obergrenze.back() = 1e308;
         }},
        {"box [-1e308, 1e308]",
         [](Laufdaten &d, Startwerte &) {
             // Here the sum of the bounds is 0 and it is the width, 2e308, that overflows.
             d.Startwert.back() = 0;
             d.Untergrenze.back() = -1e308;
             d.Obergrenze.back() = 1e308;
         }},
        {"box [1e308, 1.7e308]",
         [](Laufdaten &d, Startwerte &) {
             // The width of 0.7e308 is finite while the sum of 2.7e308 is not, so a check of the
             // width alone would let this one through.
             d.Startwert.back() = 1.5e308;
             d.Untergrenze.back() = 1e308;
             d.Obergrenze.back() = 1.7e308;
         }},
        {"spread 1e200", [](Laufdaten &d, Startwerte &) { d.Startstreuung.back() = 1e200; }},
        {"spread -1.1e150", [](Laufdaten &d, Startwerte &) { d.Startstreuung.back() = -1.1e150; }},
    };
    // A value that is not finite, in the last entry, so that a check of the
    // first entry alone does not pass.
    const std::pair<const char *, std::vector<double> Laufdaten::*> felder[] = {
        {"Startwert", &Laufdaten::Startwert},
        {"Untergrenze", &Laufdaten::Untergrenze},
        {"Obergrenze", &Laufdaten::Obergrenze},
        {"Startstreuung", &Laufdaten::Startstreuung}};
    const std::pair<const char *, double> werte[] = {{"NaN", std::numeric_limits<double>::quiet_NaN()},
                                                     {"+inf", std::numeric_limits<double>::infinity()},
                                                     {"-inf", -std::numeric_limits<double>::infinity()}};
    for (const auto &feld : felder)
        for (const auto &wert : werte) {
            // Copied into locals and captured by value, because the lambdas are called after this
            // function has returned and its arrays are gone.
            auto glied = feld.second;
            double x = wert.second;
            faelle.push_back({std::string(wert.first) + " in " + feld.first,
                              [glied, x](Laufdaten &d, Startwerte &) { (d.*glied).back() = x; }});
        }
    return faelle;
}

TEST_F(Lauf, UnusableStartsAreRefusedAndChangeNothing) {
    for (const Verweigerung &f : Verweigerungen()) {
        SCOPED_TRACE(f.name);
        Laufdaten d = beispiel_Lauf(3);
        // Built before the case is applied, and handed to start_Lauf directly: starte would build
        // a new one from d and lose the null pointers and the bad N.
        Startwerte w = als_Startwerte(d);
        f.verderbe(d, w);
        setze_Merkwerte();
        EXPECT_EQ(start_Lauf(Zustand, w, 5), 0);
        EXPECT_TRUE(nichts_geaendert());
        // Otherwise a count of -1 from one case would be the reason for refusing the next, and
        // would also stop the last start below.
        Zustand.AnzahlMaximaleNachkommen = 0;
    }
    // Nothing is left behind that would stop the next start.
    ASSERT_EQ(starte(beispiel_Lauf(3), 5), 1);
}

TEST_F(Lauf, MissingSpareValuesAndPointersAreAccepted) {
    Laufdaten d = beispiel_Lauf(3);
    Startwerte w = als_Startwerte(d);
    w.Reservewerte = nullptr;
    w.Parameterzeiger = nullptr;
    ASSERT_EQ(start_Lauf(Zustand, w, 5), 1);
    for (int i = 0; i < 3; ++i) {
        // Left-out arrays still get N entries in the run, filled with 0.0 and null, so readers can
        // index them in either case.
        EXPECT_EQ(Zustand.Reservewerte[i], 0.0);
        EXPECT_EQ(Zustand.Parameterzeiger[i], nullptr);
    }
    EXPECT_EQ(Zustand.GenerationNummer, 1);
}

TEST_F(Lauf, StartWhoseMemoryRunsOutLeavesNoRunAndNextStartIsUnharmed) {
    const Laufdaten d = beispiel_Lauf(3);
    Zustand.AnzahlMaximaleNachkommen = 4;
    set_Speicherfehler(0);
    ASSERT_EQ(starte(d, 77), 1);
    // The call returns the number of allocations since the previous call and starts counting anew,
    // so this is what one complete start needs.
    const long anzahl = set_Speicherfehler(0);
    const Generation ungestoert = lies_Generation();
    end_Lauf(Zustand);
    // Also guards the loop below, which would pass without testing anything if the counter stayed
    // at 0.
    ASSERT_GT(anzahl, 40);  // vectors, record arrays, every row of every matrix

    for (long k = 1; k <= anzahl; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(anzahl));
        // Set again each time round, because the successful start at the end of the previous pass
        // has overwritten the markers.
        setze_Merkwerte();
        set_Speicherfehler(k);
        EXPECT_EQ(starte(d, 77), 0);
        set_Speicherfehler(0);
        EXPECT_TRUE(nichts_geaendert());
        // The same seed must give the same generation after a failure at any allocation, so
        // nothing half-made may carry over into the retry.
        ASSERT_EQ(starte(d, 77), 1);
        EXPECT_TRUE(alle_bitgleich(lies_Generation(), ungestoert));
        end_Lauf(Zustand);
    }
    // One past the last allocation is never reached.
    set_Speicherfehler(anzahl + 1);
    EXPECT_EQ(starte(d, 77), 1);
}

TEST_F(Lauf, RunObjectWhoseMemoryRunsOutIsNotMadeAndItsStartsFailCleanly) {
    set_Speicherfehler(1);
    EXPECT_EQ(alloc_Lauf(), nullptr);
    set_Speicherfehler(0);
    KavrexLauf *lauf = alloc_Lauf();
    ASSERT_NE(lauf, nullptr);
    EXPECT_EQ(set_Speicherfehler(0), 1);  // the record alone, in one block
    // This object has a state of its own, apart from the global one, so the fixture does not clean
    // it up and the test must release it.
    Strategiezustand &z = lauf->Zustand;
    EXPECT_EQ(z.Lauf_aktiv, 0);
    EXPECT_EQ(z.AnzahlMaximaleNachkommen, 0);
    EXPECT_EQ(z.Saatwert_vorgegeben, 0);
    const Laufdaten d = beispiel_Lauf(3);
    const Startwerte w = als_Startwerte(d);
    ASSERT_EQ(start_Lauf(z, w, 5), 1);
    const long anzahl = set_Speicherfehler(0);
    end_Lauf(z);
    // Leaks of a half-made run show under the sanitizers and Valgrind.
    for (long k = 1; k <= anzahl; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(anzahl));
        set_Speicherfehler(k);
        EXPECT_EQ(start_Lauf(z, w, 5), 0);
        set_Speicherfehler(0);
        EXPECT_EQ(z.Lauf_aktiv, 0);
        EXPECT_EQ(z.Mittel_y, nullptr);
    }
    // Releasing an object with an active run releases the run too.
    ASSERT_EQ(start_Lauf(z, w, 5), 1);
    release_Lauf(lauf);
    // Releasing a null pointer is allowed and does nothing, as with free.
    release_Lauf(nullptr);
}

TEST_F(Lauf, SecondStartDuringARunIsRefused) {
    ASSERT_EQ(starte(beispiel_Lauf(3), 11), 1);
    const Generation erste = lies_Generation();
    // Kept to show that the refused start neither reseeds the generator nor draws from it.
    const std::uint32_t generator = Zustand.Zufall;
    const double mittel = element(Zustand.Mittel_y, 0);

    // Request, N and seed all differ from the running ones, so anything the refused start took
    // over would show. Lambda stays 10 although the request now says 5, since it was settled when
    // the run began.
    Zustand.AnzahlMaximaleNachkommen = 5;
    EXPECT_EQ(starte(beispiel_Lauf(2), 12), 0);
    EXPECT_EQ(Zustand.Lauf_aktiv, 1);
    EXPECT_EQ(Zustand.AnzahlParameter, 3);
    EXPECT_EQ(Zustand.AnzahlNachkommen, 10);
    EXPECT_EQ(Zustand.GenerationNummer, 1);
    EXPECT_EQ(Zustand.Zufall, generator);
    EXPECT_EQ(element(Zustand.Mittel_y, 0), mittel);
    EXPECT_TRUE(alle_bitgleich(lies_Generation(), erste));
}

TEST_F(Lauf, EndKeepsStepSizeAndGenerationAndMayBeRepeated) {
    ASSERT_EQ(starte(beispiel_Lauf(2), 1), 1);
    end_Lauf(Zustand);
    EXPECT_EQ(Zustand.Lauf_aktiv, 0);
    // Only plain numbers can be read here: end_Lauf gives up the vectors and leaves their pointers
    // null.
    EXPECT_EQ(Zustand.GenerationNummer, 1);
    EXPECT_EQ(Zustand.Schrittweite, 0.01);
    end_Lauf(Zustand);
    EXPECT_EQ(Zustand.Lauf_aktiv, 0);
    EXPECT_EQ(starte(beispiel_Lauf(2), 1), 1);
}

}  // namespace
