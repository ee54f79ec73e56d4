// Every bad input a host can hand the library, in one table: each call is
// refused with 0 and changes nothing the host can see, or, where the
// library mends the input, succeeds with a run that stays finite.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hilfen/exportlauf.h"
#include "hilfen/generationspruefung.h"
#include "hilfen/laufdaten.h"
#include "hilfen/mischlauf.h"
#include "hilfen/zustandsbild.h"
#include "kavrex.h"

namespace {

const double Nan = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct Fall {
    std::string name;
    bool mit_lauf;                // a run (N = 3, lambda = 10) is active before the call
    std::function<int()> aufruf;  // the bad call; its result must be 0
    bool eigener_lauf = false;    // the call starts and checks a run of its own
};

std::vector<Fall> Verweigerungen() {
    std::vector<Fall> f;
    auto start_mit = [](std::function<void(Laufdaten &)> verderbe) {
        return [verderbe]() {
            Laufdaten d = beispiel_Lauf(3);
            verderbe(d);
            return start_Exportlauf(d);
        };
    };
    for (int n : {0, -1, -3}) {
        f.push_back({"start with N = " + std::to_string(n), false, [n] {
                         Laufdaten d = beispiel_Lauf(3);
                         return set_Startwerte(d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                                               nullptr, d.Startstreuung.data(), nullptr, n);
                     }});
    }
    const char *namen[] = {"Startwert", "Untergrenze", "Obergrenze", "Startstreuung"};
    for (int feld = 0; feld < 4; ++feld) {
        f.push_back({std::string("start with null ") + namen[feld], false, [feld] {
                         Laufdaten d = beispiel_Lauf(3);
                         const double *a[4] = {d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                                               d.Startstreuung.data()};
                         a[feld] = nullptr;
                         return set_Startwerte(a[0], a[1], a[2], nullptr, a[3], nullptr, 3);
                     }});
        for (double schlecht : {Nan, Inf, -Inf}) {
            f.push_back({std::string("start with ") + std::to_string(schlecht) + " in " + namen[feld], false,
                         start_mit([feld, schlecht](Laufdaten &d) {
                             std::vector<double> *a[4] = {&d.Startwert, &d.Untergrenze, &d.Obergrenze,
                                                          &d.Startstreuung};
                             a[feld]->back() = schlecht;
                         })});
        }
    }
    f.push_back({"start whose bounds' sum overflows", false, start_mit([](Laufdaten &d) {
                     d.Startwert[0] = 1.5e308;
                     d.Untergrenze[0] = 1e308;
                     d.Obergrenze[0] = 1.7e308;
                 })});
    f.push_back({"start whose box width overflows", false, start_mit([](Laufdaten &d) {
                     d.Startwert[0] = 0;
                     d.Untergrenze[0] = -1e308;
                     d.Obergrenze[0] = 1e308;
                 })});
    f.push_back({"start with inf inside Startstreuung", false,
                 start_mit([](Laufdaten &d) { d.Startstreuung[1] = Inf; })});
    f.push_back({"start with a spread beyond 1e150", false,
                 start_mit([](Laufdaten &d) { d.Startstreuung[1] = -2e150; })});
    f.push_back({"start after a negative offspring count", false, [] {
                     set_AnzahlMaximaleNachkommen(-1);
                     const int r = start_Exportlauf(beispiel_Lauf(3));
                     set_AnzahlMaximaleNachkommen(0);
                     return r;
                 }});
    for (int n : {2, 3, 5}) {
        f.push_back({"second start with N = " + std::to_string(n) + " during a run", true,
                     [n] { return start_Exportlauf(beispiel_Lauf(n)); }});
    }
    f.push_back({"second start during a run after a new offspring count", true, [] {
                     set_AnzahlMaximaleNachkommen(4);
                     const int r = start_Exportlauf(beispiel_Lauf(3));
                     set_AnzahlMaximaleNachkommen(0);
                     return r;
                 }});
    f.push_back({"report without a run", false, [] {
                     const int rang[] = {0};
                     return set_BesteNachkommen(rang, 1);
                 }});
    f.push_back({"report with null indices", true, [] { return set_BesteNachkommen(nullptr, 2); }});
    for (int index : {-1, 10, 40}) {
        f.push_back({"report of offspring " + std::to_string(index), true, [index] {
                         const int rang[] = {index, 0};
                         return set_BesteNachkommen(rang, 2);
                     }});
    }
    // A run of one offspring: the list still names offspring 1 first.
    f.push_back({"empty report naming an offspring beyond lambda", false,
                 [] {
                     set_AnzahlMaximaleNachkommen(1);
                     const int gestartet = start_Exportlauf(beispiel_Lauf(3));
                     set_AnzahlMaximaleNachkommen(0);
                     if (gestartet != 1) return -1;
                     const Zustandsbild vorher = lies_Zustandsbild(3);
                     const int r = set_BesteNachkommen(nullptr, 0);
                     const bool unveraendert = lies_Zustandsbild(3) == vorher;
                     freeDll();
                     return unveraendert ? r : -1;
                 },
                 true});
    using Lies = int (*)(double *, int);
    const std::pair<const char *, Lies> zugriffe[] = {{"y", get_Nachkommen_y},
                                                      {"w", get_Nachkommen_w},
                                                      {"std", get_Nachkommen_std},
                                                      {"Q", get_Nachkommen_Q}};
    for (const auto &z : zugriffe) {
        Lies lies = z.second;
        f.push_back({std::string("get_Nachkommen_") + z.first + " into null", true,
                     [lies] { return lies(nullptr, 0); }});
        f.push_back({std::string("get_Nachkommen_") + z.first + " without a run", false, [lies] {
                         double v[3];
                         return lies(v, 0);
                     }});
        for (int row : {-1, 10, 11, -2147483647 - 1}) {
            f.push_back({std::string("get_Nachkommen_") + z.first + " of row " + std::to_string(row), true,
                         [lies, row] {
                             double v[3];
                             return lies(v, row);
                         }});
        }
    }
    f.push_back({"get_Nachkommen into null", true, [] { return get_Nachkommen(nullptr); }});
    f.push_back({"get_Nachkommen without a run", false, [] {
                     Nachkommen s[10];
                     return get_Nachkommen(s);
                 }});
    return f;
}

TEST(Fehleingaben, RefusedCallsChangeNothing) {
    for (const Fall &f : Verweigerungen()) {
        SCOPED_TRACE(f.name);
        if (f.mit_lauf) {
            ASSERT_EQ(start_Exportlauf(beispiel_Lauf(3)), 1);
            const int rang[] = {2};
            ASSERT_EQ(set_BesteNachkommen(rang, 1), 1);  // a run that has moved
        }
        const Zustandsbild vorher = lies_Zustandsbild(3);
        EXPECT_EQ(f.aufruf(), 0);
        if (!f.eigener_lauf) {
            EXPECT_TRUE(lies_Zustandsbild(3) == vorher);
        }
        freeDll();
    }
}

// Inputs the library mends: the call succeeds and the run stays finite,
// inside the box, with its step size in (0, 0.1].
enum class Wirt {
    Fest,    // 20 times the given report
    Zufall,  // a few thousand generations ranked at random
    Kugel,   // ranked by a sphere in the box: the run converges, its mean freezes
};

struct Heilung {
    std::string name;
    std::function<void(Laufdaten &)> eingabe;
    std::vector<int> rang;  // the report of Wirt::Fest
    int count;
    Wirt wirt = Wirt::Fest;
};

std::vector<Heilung> Heilungen() {
    std::vector<Heilung> f = {
        {"equal bounds fix the parameter",
         [](Laufdaten &d) { d.Untergrenze[1] = d.Obergrenze[1] = d.Startwert[1] = 2.5; },
         {0},
         1},
        {"start on a bound that rounds past it",
         [](Laufdaten &d) {
             d.Untergrenze[0] = 0.1;
             d.Obergrenze[0] = 0.3;
             d.Startwert[0] = 0.1;
             d.Untergrenze[2] = 0.2;
             d.Obergrenze[2] = 0.7;
             d.Startwert[2] = 0.7;
         },
         {0},
         1},
        {"start outside the box", [](Laufdaten &d) { d.Startwert[0] = d.Obergrenze[0] + 5; }, {0}, 1},
        {"reversed bounds", [](Laufdaten &d) { std::swap(d.Untergrenze[1], d.Obergrenze[1]); }, {0}, 1},
        {"no spare values and pointers",
         [](Laufdaten &d) {
             d.Reservewerte.clear();
             d.Parameterzeiger.clear();
         },
         {0},
         1},
        {"whole ranking of more than N", [](Laufdaten &) {}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 10},
        {"report count beyond the indices' N slots", [](Laufdaten &) {}, {1, 2, 3, 4, 5}, 5},
        {"negative report count", [](Laufdaten &) {}, {}, -3},
    };
    // Spreads whose covariance starts far below 2^-500, in the subnormal
    // range or at 0.  In the mixed ones the first parameter sits at its box
    // centre, where steps that small still move the mean: it couples to the
    // second parameter by a path of their size.  With 1e-307 that coupling
    // is a few 1e-309 against a gap near 1, where the QL shift's p + r
    // overflowed and most runs turned into NaN within 3000 generations.
    const std::pair<const char *, std::vector<double>> streuungen[] = {
        {"1e-60", {1e-60, 1e-60, 1e-60}},
        {"1e-200", {1e-200, 1e-200, 1e-200}},
        {"1e-310", {1e-310, 1e-310, 1e-310}},
        {"(1e-300, 1, 1e-300)", {1e-300, 1, 1e-300}},
        {"(1e-307, 1, 1e-307)", {1e-307, 1, 1e-307}},
    };
    for (const auto &s : streuungen)
        for (Wirt w : {Wirt::Zufall, Wirt::Kugel}) {
            const std::vector<double> streuung = s.second;
            const bool gemischt = streuung[1] == 1;
            f.push_back(
                {std::string("spreads ") + s.first + (w == Wirt::Zufall ? ", random ranking" : ", sphere"),
                 [streuung, gemischt](Laufdaten &d) {
                     d.Startstreuung = streuung;
                     if (gemischt) d.Startwert[0] = (d.Untergrenze[0] + d.Obergrenze[0]) / 2;
                 },
                 {},
                 0,
                 w});
        }
    return f;
}

// The whole ranking of the generation the host reads, best first.
std::vector<int> rangfolge(Wirt wirt, const Laufdaten &d, std::uint32_t &zufall) {
    std::vector<double> q(10), y(d.N());
    std::vector<int> rang(10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(get_Nachkommen_y(y.data(), k), 1);
        for (int i = 0; i < d.N(); ++i) {
            const double mitte = d.Untergrenze[i] + 0.3 * (d.Obergrenze[i] - d.Untergrenze[i]);
            q[k] += (y[i] - mitte) * (y[i] - mitte);
        }
        zufall = zufall * 1103515245u + 12345u;
        if (wirt == Wirt::Zufall) q[k] = zufall >> 8;
        rang[k] = k;
    }
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
    return rang;
}

TEST(Fehleingaben, MendedInputsGiveFiniteRuns) {
    // Fixed seeds, so that a run that goes wrong goes wrong every time; a
    // host ranking by the candidates takes more than one.
    for (const Heilung &f : Heilungen())
        for (unsigned int seed : {20261224u, 1u, 2u, 3u}) {
            if (f.wirt == Wirt::Fest && seed != 20261224u) continue;
            SCOPED_TRACE(f.name + ", seed " + std::to_string(seed));
            Laufdaten d = beispiel_Lauf(3);
            f.eingabe(d);
            ASSERT_EQ(set_Saatwert(seed), 1);
            const bool ohne = d.Reservewerte.empty();
            const int gestartet =
                ohne ? set_Startwerte(d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(), nullptr,
                                      d.Startstreuung.data(), nullptr, 3)
                     : start_Exportlauf(d);
            ASSERT_EQ(gestartet, 1);
            std::uint32_t zufall = 12345;
            const int generationen = f.wirt == Wirt::Fest ? 20 : 3000;
            int fehler = 0;
            for (int g = 0; g < generationen && fehler == 0; ++g) {
                if (f.wirt == Wirt::Fest) {
                    ASSERT_EQ(set_BesteNachkommen(f.rang.empty() ? nullptr : f.rang.data(), f.count), 1);
                } else {
                    const std::vector<int> rang = rangfolge(f.wirt, d, zufall);
                    ASSERT_EQ(set_BesteNachkommen(rang.data(), 10), 1);
                }
                const double sigma = get_Schrittweite();
                fehler += !(sigma > 0 && sigma <= 0.1);
                std::vector<double> y(3);
                for (int row = 0; row < 10; ++row) {
                    ASSERT_EQ(get_Nachkommen_y(y.data(), row), 1);
                    for (int i = 0; i < 3; ++i) {
                        const double lo = std::fmin(d.Untergrenze[i], d.Obergrenze[i]);
                        const double hi = std::fmax(d.Untergrenze[i], d.Obergrenze[i]);
                        fehler += !(std::isfinite(y[i]) && y[i] >= lo && y[i] <= hi);
                    }
                }
                EXPECT_EQ(fehler, 0) << "generation " << get_GenerationNummer() << ", sigma " << sigma;
            }
            freeDll();
        }
}

// The mended inputs all together: runs drawn over the whole accepted range
// (see mischlauf.h), ranked at random or by closeness to a corner of the
// box, every value of every offspring of every generation checked:
// finite, and inside the closed interval of its parameter, exactly.
TEST(Fehleingaben, MixedExtremesGiveFiniteRunsInsideTheBox) {
    std::mt19937 zufall(20261226);
    for (int fall = 0; fall < 400; ++fall) {
        const Mischlauf l = draw_Mischlauf(zufall, 16);
        const int n = static_cast<int>(l.lo.size());
        SCOPED_TRACE("case " + std::to_string(fall) + ": N = " + std::to_string(n) +
                     ", lambda = " + std::to_string(l.lambda));
        set_AnzahlMaximaleNachkommen(l.lambda);
        ASSERT_EQ(set_Saatwert(1000u + static_cast<unsigned int>(fall)), 1);
        const int gestartet =
            set_Startwerte(l.start.data(), l.lo.data(), l.hi.data(), nullptr, l.streuung.data(), nullptr, n);
        set_AnzahlMaximaleNachkommen(0);
        ASSERT_EQ(gestartet, 1);
        const bool ecke = fall % 2 == 1;
        std::uint32_t lcg = static_cast<std::uint32_t>(fall);
        std::vector<double> q(l.lambda);
        std::vector<int> rang(l.lambda);
        std::vector<Nachkommen> records(l.lambda);
        for (int g = 0; g < 40; ++g) {
            const Verstoesse v = pruefe_Generation(l.lo, l.hi, l.lambda);
            const double sigma = get_Schrittweite();
            ASSERT_TRUE(v.keine() && sigma > 0 && sigma <= 0.1)
                << "generation " << get_GenerationNummer() << ": " << v.nicht_endlich << " not finite, "
                << v.ausserhalb << " outside, sigma " << sigma;
            ASSERT_EQ(get_Nachkommen(records.data()), 1);
            for (int k = 0; k < l.lambda; ++k) {
                lcg = lcg * 1103515245u + 12345u;
                q[k] = static_cast<double>(lcg >> 8);
                if (ecke) {
                    // Distance to the corner of the first bounds, in units of each box.
                    q[k] = 0;
                    for (int i = 0; i < n; ++i)
                        if (l.lo[i] != l.hi[i]) q[k] += (records[k].y[i][0] - l.lo[i]) / (l.hi[i] - l.lo[i]);
                }
                rang[k] = k;
            }
            std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
            ASSERT_EQ(set_BesteNachkommen(rang.data(), l.lambda), 1);
        }
        freeDll();
    }
}

}  // namespace
