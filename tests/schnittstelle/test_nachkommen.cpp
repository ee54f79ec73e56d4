// A run through the library as a host sees it: start, the offspring
// accessors and their refusals, end.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "hilfen/host_umgebung.h"
#include "hilfen/exportlauf.h"
#include "hilfen/laufdaten.h"
#include "hilfen/ulps.h"
#include "hilfen/zustandsbild.h"
#include "kavrex.h"
#if defined(KAVREX_TEST_KERNPFAD)
#  include "hilfen/kernpfade.h"
#endif

namespace {

// An output array of n doubles with a guard value on either side; every
// double starts as the guard value.
const double Waechter = -12345.625;

struct Puffer {
    std::vector<double> v;
    explicit Puffer(int n) : v(n + 2, Waechter) {}
    double *daten() { return v.data() + 1; }
    double operator[](int i) const { return v[i + 1]; }
    bool unberuehrt() const {
        for (double x : v)
            if (x != Waechter) return false;
        return true;
    }
    bool ringsum_heil() const { return v.front() == Waechter && v.back() == Waechter; }
};

struct Zugriff {
    const char *name;
    int (*lies)(double *, int);
    bool einzeln;  // one double instead of N
};

const Zugriff Zugriffe[] = {
    {"get_Nachkommen_y", get_Nachkommen_y, false},
    {"get_Nachkommen_w", get_Nachkommen_w, false},
    {"get_Nachkommen_std", get_Nachkommen_std, false},
    {"get_Nachkommen_Q", get_Nachkommen_Q, true},
};

// A record array whose every byte is a pattern, to see what was written.
struct Satzpuffer {
    std::vector<Nachkommen> s;
    explicit Satzpuffer(int n) : s(n) { std::memset(s.data(), 0xA5, n * sizeof(Nachkommen)); }
    bool unberuehrt(int ab) const {
        for (std::size_t k = ab; k < s.size(); ++k) {
            const unsigned char *b = reinterpret_cast<const unsigned char *>(&s[k]);
            for (std::size_t i = 0; i < sizeof(Nachkommen); ++i)
                if (b[i] != 0xA5) return false;
        }
        return true;
    }
};

const double Q_erwartet = 485165195.4097903;  // e^20

class Nachkommenzugriff : public testing::Test {
  protected:
    void SetUp() override {
#if defined(KAVREX_TEST_KERNPFAD)
        // This program runs a build of the library fixed to one kernel set.
        const Kernpfad pfad = static_cast<Kernpfad>(KAVREX_TEST_KERNPFAD);
        if (!has_Kernpfad(pfad)) GTEST_SKIP() << fehlt_Kernpfad(pfad);
#endif
        freeDll();
    }
    void TearDown() override {
        setze_Standardumgebung();
        freeDll();
        set_AnzahlMaximaleNachkommen(0);
    }

    // With no run active every accessor refuses and writes nothing.
    void pruefe_alles_verweigert(int n) {
        for (const Zugriff &z : Zugriffe)
            for (int zeile : {0, 5, 9, 10, -1}) {
                Puffer p(n);
                EXPECT_EQ(z.lies(p.daten(), zeile), 0) << z.name << ", row " << zeile;
                EXPECT_TRUE(p.unberuehrt()) << z.name << ", row " << zeile;
            }
        Satzpuffer s(12);
        EXPECT_EQ(get_Nachkommen(s.s.data()), 0);
        EXPECT_TRUE(s.unberuehrt(0));
    }
};

TEST_F(Nachkommenzugriff, NothingIsServedWithoutARun) {
    pruefe_alles_verweigert(3);
    ASSERT_EQ(start_Exportlauf(beispiel_Lauf(3)), 1);
    Puffer p(3);
    EXPECT_EQ(get_Nachkommen_y(p.daten(), 0), 1);
    freeDll();
    pruefe_alles_verweigert(3);
    // A second freeDll changes nothing either.
    freeDll();
    pruefe_alles_verweigert(3);
}

TEST_F(Nachkommenzugriff, NullOutputIsRefused) {
    ASSERT_EQ(start_Exportlauf(beispiel_Lauf(3)), 1);
    for (const Zugriff &z : Zugriffe) EXPECT_EQ(z.lies(nullptr, 0), 0) << z.name;
    EXPECT_EQ(get_Nachkommen(nullptr), 0);
    // And the run goes on as before.
    Puffer p(3);
    EXPECT_EQ(get_Nachkommen_y(p.daten(), 0), 1);
}

TEST_F(Nachkommenzugriff, RowsServedAreThoseBelowLambdaAndBelowTen) {
    struct Fall {
        int verlangt, lambda;
    };
    const int n = 3;
    for (Fall f : {Fall{0, 10}, Fall{7, 7}, Fall{12, 12}, Fall{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "offspring count " << f.verlangt);
        EXPECT_EQ(set_AnzahlMaximaleNachkommen(f.verlangt), f.verlangt);
        ASSERT_EQ(start_Exportlauf(beispiel_Lauf(n)), 1);
        EXPECT_EQ(get_AnzahlMaximaleNachkommen(), 10);
        for (const Zugriff &z : Zugriffe)
            for (int zeile : {-1, 0, f.lambda - 1, f.lambda, f.lambda + 1, 9, 10, 11, INT_MAX, INT_MIN}) {
                SCOPED_TRACE(testing::Message() << z.name << ", row " << zeile);
                const bool bedient = zeile >= 0 && zeile < f.lambda && zeile < 10;
                Puffer p(n);
                EXPECT_EQ(z.lies(p.daten(), zeile), bedient ? 1 : 0);
                if (!bedient) {
                    EXPECT_TRUE(p.unberuehrt());
                    continue;
                }
                // Exactly N values (one for Q), nothing beyond.
                EXPECT_TRUE(p.ringsum_heil());
                const int geschrieben = z.einzeln ? 1 : n;
                for (int i = 0; i < n; ++i) EXPECT_EQ(p[i] != Waechter, i < geschrieben) << i;
                if (z.einzeln) {
                    EXPECT_TRUE(innerhalb_ulps(p[0], Q_erwartet, 1));
                }
            }
        // get_Nachkommen writes all lambda records, rows beyond 9 too, and
        // not one more.
        Satzpuffer s(f.lambda + 1);
        EXPECT_EQ(get_Nachkommen(s.s.data()), 1);
        for (int k = 0; k < f.lambda; ++k) {
            EXPECT_TRUE(innerhalb_ulps(s.s[k].Q, Q_erwartet, 1)) << k;
            EXPECT_NE(s.s[k].y, nullptr);
        }
        EXPECT_TRUE(s.unberuehrt(f.lambda));
        freeDll();
    }
}

TEST_F(Nachkommenzugriff, RecordsAgreeWithTheRowAccessors) {
    const int n = 4;
    const Laufdaten d = beispiel_Lauf(n);
    ASSERT_EQ(start_Exportlauf(d), 1);
    Satzpuffer erste(10), zweite(10);
    ASSERT_EQ(get_Nachkommen(erste.s.data()), 1);
    ASSERT_EQ(get_Nachkommen(zweite.s.data()), 1);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(testing::Message() << "offspring " << k);
        const Nachkommen &r = erste.s[k];
        Puffer y(n), w(n), s(n);
        double q = 0;
        ASSERT_EQ(get_Nachkommen_y(y.daten(), k), 1);
        ASSERT_EQ(get_Nachkommen_w(w.daten(), k), 1);
        ASSERT_EQ(get_Nachkommen_std(s.daten(), k), 1);
        ASSERT_EQ(get_Nachkommen_Q(&q, k), 1);
        EXPECT_TRUE(bitgleich(r.Q, q));
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(bitgleich(r.y[i][0], y[i]));
            EXPECT_TRUE(bitgleich(r.w[i][0], w[i]));
            EXPECT_TRUE(bitgleich(r.std[i][0], s[i]));
            // Box space: inside the bounds.
            EXPECT_GE(y[i], d.Untergrenze[i]);
            EXPECT_LE(y[i], d.Obergrenze[i]);
        }
        // The library's matrices, the same on every call; each record has
        // a box-space vector of its own.
        EXPECT_EQ(zweite.s[k].y, r.y);
        EXPECT_EQ(zweite.s[k].w, r.w);
        EXPECT_EQ(zweite.s[k].std, r.std);
        EXPECT_NE(r.y, r.w);
        EXPECT_NE(r.y, r.std);
        EXPECT_NE(r.w, r.std);
        if (k > 0) {
            EXPECT_NE(r.y, erste.s[k - 1].y);
            EXPECT_NE(r.w, erste.s[k - 1].w);
        }
    }
}

TEST_F(Nachkommenzugriff, PublicBoxValuesChangeOnlyWhenFetchedAgain) {
    const int n = 3;
    ASSERT_EQ(start_Exportlauf(beispiel_Lauf(n)), 1);
    Satzpuffer erste(10);
    ASSERT_EQ(get_Nachkommen(erste.s.data()), 1);
    std::vector<double> y_vorher, std_vorher;
    for (const Nachkommen &r : erste.s)
        for (int i = 0; i < n; ++i) {
            y_vorher.push_back(r.y[i][0]);
            std_vorher.push_back(r.std[i][0]);
        }
    const int rang[] = {3};
    ASSERT_EQ(set_BesteNachkommen(rang, 1), 1);

    // The next generation is behind the same w and std, while the box
    // values handed out stay those of the generation fetched.
    for (int k = 0; k < 10; ++k) {
        Puffer s(n);
        ASSERT_EQ(get_Nachkommen_std(s.daten(), k), 1);
        bool neu = false;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(bitgleich(erste.s[k].y[i][0], y_vorher[k * n + i]));
            EXPECT_TRUE(bitgleich(erste.s[k].std[i][0], s[i]));
            neu |= s[i] != std_vorher[k * n + i];
        }
        EXPECT_TRUE(neu) << k;
    }
    Satzpuffer zweite(10);
    ASSERT_EQ(get_Nachkommen(zweite.s.data()), 1);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(zweite.s[k].y, erste.s[k].y);
        Puffer y(n);
        ASSERT_EQ(get_Nachkommen_y(y.daten(), k), 1);
        for (int i = 0; i < n; ++i) EXPECT_TRUE(bitgleich(erste.s[k].y[i][0], y[i]));
    }
}

TEST_F(Nachkommenzugriff, ZeroSpreadsHandBackTheStartPoint) {
    Laufdaten d = beispiel_Lauf(3);
    d.Startstreuung.assign(3, 0.0);
    ASSERT_EQ(start_Exportlauf(d), 1);
    for (int k = 0; k < 10; ++k) {
        Puffer y(3), w(3);
        ASSERT_EQ(get_Nachkommen_y(y.daten(), k), 1);
        ASSERT_EQ(get_Nachkommen_w(w.daten(), k), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(y[i], d.Startwert[i], 1e-14) << k << ", " << i;
            EXPECT_EQ(w[i], 0.0);
        }
    }
}

TEST_F(Nachkommenzugriff, StepSizeAndGenerationOutliveTheRun) {
    ASSERT_EQ(start_Exportlauf(beispiel_Lauf(2)), 1);
    EXPECT_EQ(get_GenerationNummer(), 1);
    EXPECT_EQ(get_Schrittweite(), 0.01);
    freeDll();
    EXPECT_EQ(get_GenerationNummer(), 1);
    EXPECT_EQ(get_Schrittweite(), 0.01);
}

TEST_F(Nachkommenzugriff, RecordLayoutIsNaturallyAligned) {
    const std::size_t p = sizeof(void *);
    EXPECT_EQ(sizeof(Nachkommen), p == 4 ? 24u : 32u);
    EXPECT_EQ(offsetof(Nachkommen, Q), 0u);
    EXPECT_EQ(offsetof(Nachkommen, y), 8u);
    EXPECT_EQ(offsetof(Nachkommen, w), 8 + p);
    EXPECT_EQ(offsetof(Nachkommen, std), 8 + 2 * p);
}

TEST_F(Nachkommenzugriff, MissingSpareValuesAndPointersAreAccepted) {
    const Laufdaten d = beispiel_Lauf(2);
    EXPECT_EQ(set_Startwerte(d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                             d.Startstreuung.data(), nullptr, 2),
              1);
    Puffer p(2);
    EXPECT_EQ(get_Nachkommen_y(p.daten(), 9), 1);
}

// A run that calls for every kind of care: an ordinary parameter, one on a
// bound where rounding matters, one whose step is below the smallest
// normal double (flush-to-zero would lose it), one whose spread is itself
// subnormal (denormals-are-zero would lose it), and a fixed one.
Laufdaten empfindlicher_Lauf() {
    Laufdaten d;
    d.Startwert = {2.5, 0.1, 0.45, 3.0};
    d.Untergrenze = {0, 0.1, 0.2, 3.0};
    d.Obergrenze = {10, 0.3, 0.7, 3.0};
    d.Startstreuung = {1.5, 1e-307, 1e-310, 1.0};
    d.Reservewerte.assign(4, 0.0);
    d.Parameterzeiger.assign(4, nullptr);
    return d;
}

// A seeded run of a few generations through every export, its values
// appended to *werte; nach_Aufruf runs after every call into the library.
void fahre_Lauf(const Laufdaten &d, unsigned int seed, std::vector<double> *werte,
                const std::function<void()> &nach_Aufruf) {
    const int n = d.N();
    EXPECT_EQ(set_Saatwert(seed), 1);
    nach_Aufruf();
    EXPECT_EQ(start_Exportlauf(d), 1);
    nach_Aufruf();
    EXPECT_EQ(start_Exportlauf(d), 0);  // refused: a run is active
    nach_Aufruf();
    EXPECT_EQ(get_Saatwert(), seed);
    nach_Aufruf();
    const int rang[] = {3, 1, 4, 0, 9};
    for (int g = 0; g < 4; ++g) {
        const Zustandsbild bild = lies_Zustandsbild(n, 10, nach_Aufruf);
        EXPECT_TRUE(bild.lauf);
        werte->push_back(bild.schrittweite);
        werte->insert(werte->end(), bild.werte.begin(), bild.werte.end());
        EXPECT_EQ(set_BesteNachkommen(rang, 5), 1);
        nach_Aufruf();
    }
    freeDll();
    nach_Aufruf();
}

#if defined(KAVREX_TEST_X86)
// The same run in every host environment, from one seed: the values of
// the default environment's to the bit, and after every call the host's
// x87 control word, x87 flags and MXCSR as they were before it.  Valgrind
// does not emulate the flags, hence the suite's name (see scripts/test).
class Gleitkomma : public Nachkommenzugriff {};

TEST_F(Gleitkomma, EveryHostEnvironmentGetsTheSameRunAndItsEnvironmentBack) {
    const Laufdaten d = empfindlicher_Lauf();
    const unsigned int seed = 20261224;
    setze_Standardumgebung();
    std::vector<double> normal;
    fahre_Lauf(d, seed, &normal, [] {});
    ASSERT_FALSE(normal.empty());

    for (const Hostumgebung &h : Hostumgebungen) {
        SCOPED_TRACE(h.name);
        setze_Hostumgebung(h);
        const Umgebungsbild vorher = lies_Umgebung();
        int abweichend = 0;
        Umgebungsbild erstes{};
        std::vector<double> werte;
        fahre_Lauf(d, seed, &werte, [&] {
            const Umgebungsbild b = lies_Umgebung();
            if (b == vorher) return;
            if (abweichend++ == 0) erstes = b;
            setze_Hostumgebung(h);  // so that each call starts from the host's
        });
        setze_Standardumgebung();
        EXPECT_EQ(abweichend, 0) << beschreibe(vorher) << " became " << beschreibe(erstes);
        EXPECT_TRUE(bitgleich(werte, normal));
    }
}
#endif

// The delicate steps of that run really are subnormal, and kept.
TEST_F(Nachkommenzugriff, SubnormalStepsAreKept) {
    setze_Standardumgebung();
    ASSERT_EQ(set_Saatwert(20261224), 1);
    ASSERT_EQ(start_Exportlauf(empfindlicher_Lauf()), 1);
    const Zustandsbild normal = lies_Zustandsbild(4);
    bool gesehen = false;
    for (int k = 0; k < 10; ++k) {
        const std::size_t w = k * (3 * 4 + 1) + 4;  // get_Nachkommen_w of row k
        for (int i : {1, 2}) {
            EXPECT_LT(std::fabs(normal.werte[w + i]), std::numeric_limits<double>::min());
            gesehen |= normal.werte[w + i] != 0.0;
        }
    }
    EXPECT_TRUE(gesehen);
}

}  // namespace
