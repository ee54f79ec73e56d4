// A host's own candidates through set_Nachkommen_y_r: handed back as given,
// the library's own candidates given back change nothing, and every
// refusal leaves the run as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/laufdaten.h"
#include "hilfen/sicherungsdaten.h"
#include "kavrex.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Owns one run object for the length of a test and frees it on every exit, a failed ASSERT
// included. Don't copy one: both copies would free the same pointer. The helpers therefore take
// the bare pointer.
struct Objekt {
    KavrexLauf *lauf = new_Lauf();
    ~Objekt() { free_Lauf(lauf); }
};

// The offspring count and seed go in before the start values, so the run begins with them. Two
// objects started with the same arguments must hold equal runs, which the comparisons between
// objects below rest on. Gives back the result of the start, 1 on success.
int starte(KavrexLauf *lauf, const Laufdaten &d, int lambda, unsigned int seed) {
    set_AnzahlMaximaleNachkommen_r(lauf, lambda);
    set_Saatwert_r(lauf, seed);
    return set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                            d.Startstreuung.data(), nullptr, d.N());
}

Bytes speichere(const KavrexLauf *lauf) {
    // The first call, with no buffer, only asks for the size. The max keeps a negative answer from
    // turning into a huge vector length.
    const int groesse = save_Lauf(lauf, nullptr, 0);
    Bytes b(static_cast<std::size_t>(std::max(groesse, 0)));
    EXPECT_EQ(save_Lauf(lauf, b.data(), groesse), groesse);
    return b;
}

// The box values of every row, from the records (rows 10 and up included).
std::vector<std::vector<double>> lies_Generation(KavrexLauf *lauf, int n, int lambda) {
    // get_Nachkommen_r is told no length, so lambda must be the run's own count. The records hold
    // pointers to their rows; the values are copied out so that the result outlasts the next
    // generation.
    std::vector<Nachkommen> s(static_cast<std::size_t>(lambda));
    EXPECT_EQ(get_Nachkommen_r(lauf, s.data()), 1);
    std::vector<std::vector<double>> g(static_cast<std::size_t>(lambda), std::vector<double>(n));
    for (int k = 0; k < lambda; ++k)
        for (int i = 0; i < n; ++i) g[k][i] = s[k].y[i][0];
    return g;
}

// Ranked by the sum of the box values.
std::vector<int> rangfolge(const std::vector<std::vector<double>> &g) {
    std::vector<double> q;
    for (const auto &x : g) q.push_back(std::accumulate(x.begin(), x.end(), 0.0));
    std::vector<int> rang(g.size());
    for (std::size_t k = 0; k < g.size(); ++k) rang[k] = static_cast<int>(k);
    // The stable sort keeps tied rows in row order, so equal generations give equal rankings: sums
    // 3, 1, 1 give the order 1, 2, 0.
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
    return rang;
}

// Boxes of every kind a run may hold: ordinary, reversed, fixed, one-sided.
Laufdaten gemischter_Lauf(int n) {
    Laufdaten d = beispiel_Lauf(n);
    // Coordinate 1 has its bounds reversed, 2 is fixed at 0.75 and 3 starts on its upper bound.
    // With n = 1 the box stays ordinary; from n = 4 on every kind is present.
    if (n > 1) std::swap(d.Untergrenze[1], d.Obergrenze[1]);
    if (n > 2) d.Untergrenze[2] = d.Obergrenze[2] = d.Startwert[2] = 0.75;
    if (n > 3) d.Startwert[3] = d.Obergrenze[3];
    return d;
}

struct Fall {
    const char *name;
    int n, lambda;
};
// The last case has more than ten rows, so rows 10 to 12 are reached as well.
const Fall Faelle[] = {{"N 1", 1, 10}, {"N 5", 5, 10}, {"N 12, lambda 13", 12, 13}};

TEST(Einsetzung, OwnCandidatesToldBackChangeNothing) {
    for (const Fall &f : Faelle) {
        const Laufdaten d = gemischter_Lauf(f.n);
        Objekt frei, eingesetzt;
        ASSERT_EQ(starte(frei.lauf, d, f.lambda, 99), 1);
        ASSERT_EQ(starte(eingesetzt.lauf, d, f.lambda, 99), 1);
        for (int g = 0; g < 40; ++g) {
            const auto gen = lies_Generation(eingesetzt.lauf, f.n, f.lambda);
            // Every row is given back, so that no row is left out of the comparison that follows.
            for (int k = 0; k < f.lambda; ++k) ASSERT_EQ(set_Nachkommen_y_r(eingesetzt.lauf, gen[k].data(), k), 1);
            // The saved bytes include the mark of each row, so equality also shows that a
            // candidate given back unchanged does not count as the host's.
            ASSERT_EQ(speichere(frei.lauf), speichere(eingesetzt.lauf)) << f.name << ", generation " << g;
            const std::vector<int> rang = rangfolge(gen);
            ASSERT_EQ(set_BesteNachkommen_r(frei.lauf, rang.data(), f.lambda), 1);
            ASSERT_EQ(set_BesteNachkommen_r(eingesetzt.lauf, rang.data(), f.lambda), 1);
        }
    }
}

TEST(Einsetzung, APointIsHandedBackAsGiven) {
    for (const Fall &f : Faelle) {
        const Laufdaten d = gemischter_Lauf(f.n);
        Objekt o;
        ASSERT_EQ(starte(o.lauf, d, f.lambda, 7), 1);
        for (int g = 0; g < 30; ++g) {
            // The 30 generations go through every row at least twice, also with 13 rows.
            const int k = g % f.lambda;
            // A point inside the box, on a bound every third coordinate.
            std::vector<double> x(f.n), zurueck(f.n);
            for (int i = 0; i < f.n; ++i) {
                const double lo = d.Untergrenze[i], hi = d.Obergrenze[i];
                // The fraction runs from 0.1 to 0.9: g = 1, i = 1 gives 10 % 11 = 10 and so 0.9.
                // In a reversed box hi - lo is negative and the point still lies between the
                // bounds; in a fixed one it is the fixed value itself.
                x[i] = i % 3 == 0 ? hi : lo + (hi - lo) * (0.1 + 0.8 * ((g * 7 + i * 3) % 11) / 10.0);
            }
            ASSERT_EQ(set_Nachkommen_y_r(o.lauf, x.data(), k), 1) << f.name;
            const auto gen = lies_Generation(o.lauf, f.n, f.lambda);
            // Compared as bits, since == would let a zero of the other sign pass.
            for (int i = 0; i < f.n; ++i) EXPECT_EQ(als_Bits(gen[k][i]), als_Bits(x[i])) << f.name << " " << i;
            // Only rows 0 to 9 are asked for singly; the later ones are checked through the
            // records above.
            if (k < 10) {
                ASSERT_EQ(get_Nachkommen_y_r(o.lauf, zurueck.data(), k), 1);
                EXPECT_EQ(zurueck, x) << f.name;
            }
            const std::vector<int> rang = rangfolge(gen);
            ASSERT_EQ(set_BesteNachkommen_r(o.lauf, rang.data(), f.lambda), 1);
            // The run goes on finite inside its boxes.
            for (const auto &y : lies_Generation(o.lauf, f.n, f.lambda))
                for (int i = 0; i < f.n; ++i)
                    ASSERT_TRUE(y[i] >= std::min(d.Untergrenze[i], d.Obergrenze[i]) &&
                                y[i] <= std::max(d.Untergrenze[i], d.Obergrenze[i]))
                        << f.name;
            // A NaN step size fails here too, as both comparisons with it are false.
            ASSERT_TRUE(get_Schrittweite_r(o.lauf) > 0 && get_Schrittweite_r(o.lauf) <= 0.1);
        }
    }
}

TEST(Einsetzung, RefusalsChangeNothing) {
    const int n = 4, lambda = 10;
    const Laufdaten d = gemischter_Lauf(n);
    Objekt o, ohne_Lauf;
    ASSERT_EQ(starte(o.lauf, d, lambda, 3), 1);
    std::vector<double> gut(n);
    ASSERT_EQ(get_Nachkommen_y_r(o.lauf, gut.data(), 0), 1);
    // Moves the point off the drawn candidate but keeps it allowed. Handing back the drawn row
    // itself would leave the save unchanged, and the last check of this test needs a change.
    gut[0] = d.Untergrenze[0];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Changes a single coordinate of the accepted point, so a refusal can only be due to that
    // value.
    auto mit = [&](int i, double v) {
        std::vector<double> x = gut;
        x[i] = v;
        return x;
    };
    // The nearest doubles outside the box show that the bounds are held exactly, without a
    // tolerance. Coordinate 1 is reversed, so its upper edge is the larger of the two bounds.
    const double unter0 = std::nextafter(d.Untergrenze[0], -inf);
    const double ueber1 = std::nextafter(std::max(d.Untergrenze[1], d.Obergrenze[1]), inf);
    struct Verweigerung {
        const char *name;
        KavrexLauf *lauf;
        std::vector<double> x;
        // A flag, because x always holds values and its data() could not stand for the missing
        // array.
        bool null_werte;
        int row;
    } const faelle[] = {
        {"NULL object", nullptr, gut, false, 0},
        {"object without a run", ohne_Lauf.lauf, gut, false, 0},
        {"NULL values", o.lauf, gut, true, 0},
        {"row -1", o.lauf, gut, false, -1},
        {"row lambda", o.lauf, gut, false, lambda},
        {"NaN", o.lauf, mit(1, nan), false, 0},
        {"infinity", o.lauf, mit(0, inf), false, 0},
        {"one ulp below the lower bound", o.lauf, mit(0, unter0), false, 0},
        {"one ulp above a reversed box", o.lauf, mit(1, ueber1), false, 0},
        {"off a fixed parameter", o.lauf, mit(2, 0.5), false, 0},
    };
    const Bytes vorher = speichere(o.lauf);
    for (const Verweigerung &v : faelle) {
        EXPECT_EQ(set_Nachkommen_y_r(v.lauf, v.null_werte ? nullptr : v.x.data(), v.row), 0) << v.name;
        // Each case is held against the same save from before the loop, so a change by one refused
        // call could not hide behind a later one.
        EXPECT_EQ(speichere(o.lauf), vorher) << v.name;
    }
    // The refused call has not started a run in the empty object: there is still nothing to save.
    EXPECT_EQ(save_Lauf(ohne_Lauf.lauf, nullptr, 0), 0);
    // The point just inside is taken.
    EXPECT_EQ(set_Nachkommen_y_r(o.lauf, gut.data(), 0), 1);
    EXPECT_NE(speichere(o.lauf), vorher);
}

// Rows the host gave are saved as they are, marked, and a loaded run goes
// on as the saved one; a mark or a row that disagrees is refused.
TEST(Einsetzung, ARunWithTheHostsRowsSavesAndLoadsBitForBit) {
    for (const Fall &f : Faelle) {
        const Laufdaten d = gemischter_Lauf(f.n);
        Objekt o, geladen, beschaedigt;
        ASSERT_EQ(starte(o.lauf, d, f.lambda, 11), 1);
        // A few generations first, so that the save holds a run under way and not just its start.
        for (int g = 0; g < 6; ++g) {
            const auto gen = lies_Generation(o.lauf, f.n, f.lambda);
            const std::vector<int> rang = rangfolge(gen);
            ASSERT_EQ(set_BesteNachkommen_r(o.lauf, rang.data(), f.lambda), 1);
        }
        // The first and the last row are given and those between stay drawn, so the save holds
        // marks of both kinds.
        for (int k : {0, f.lambda - 1}) {
            std::vector<double> x(f.n);
            for (int i = 0; i < f.n; ++i) x[i] = d.Untergrenze[i] + 0.3 * (d.Obergrenze[i] - d.Untergrenze[i]);
            ASSERT_EQ(set_Nachkommen_y_r(o.lauf, x.data(), k), 1);
        }
        const Bytes b = speichere(o.lauf);
        ASSERT_EQ(load_Lauf(geladen.lauf, b.data(), static_cast<int>(b.size())), 1) << f.name;
        EXPECT_EQ(speichere(geladen.lauf), b) << f.name;
        for (int g = 0; g < 5; ++g) {
            const auto gen = lies_Generation(o.lauf, f.n, f.lambda);
            // Beyond the equal bytes, the loaded run must also draw the same candidates in each
            // following generation.
            ASSERT_EQ(lies_Generation(geladen.lauf, f.n, f.lambda), gen);
            const std::vector<int> rang = rangfolge(gen);
            ASSERT_EQ(set_BesteNachkommen_r(o.lauf, rang.data(), f.lambda), 1);
            ASSERT_EQ(set_BesteNachkommen_r(geladen.lauf, rang.data(), f.lambda), 1);
            ASSERT_EQ(speichere(geladen.lauf), speichere(o.lauf)) << f.name << ", generation " << g;
        }
        // The marks lie before the CRC, one u32 a row.  (A drawn row marked
        // as given may well be consistent as such, and load; at N = 1 a
        // given one as drawn too: its deviate gives its step back exactly.)
        if (f.n == 1) continue;
        // Start of the marks, which is row 0's: 44 bytes before the end with 10 rows, 56 with 13.
        // Row 0 was given above, so a 0 written here contradicts the row.
        const std::size_t marke = b.size() - 4 - 4 * static_cast<std::size_t>(f.lambda);
        struct Schaden {
            const char *name;
            std::size_t stelle;
            std::uint32_t wert;
        } const schaeden[] = {
            {"a mark of 2", marke, 2},
            {"a given row marked as drawn", marke, 0},
        };
        for (const Schaden &s : schaeden) {
            Bytes kopie = b;
            setze_u32(kopie, s.stelle, s.wert);
            // Must follow the damage: with the old checksum the load would be refused for that
            // alone, and the test would say nothing about the marks.
            setze_Pruefsumme(kopie);
            EXPECT_EQ(load_Lauf(beschaedigt.lauf, kopie.data(), static_cast<int>(kopie.size())), 0)
                << f.name << ": " << s.name;
        }
    }
}

}  // namespace
