// Runs in threads: eight threads, each with an object of its own (its own N
// and lambda), restart their objects for several rounds at the same time;
// every round must give, bit for bit, what the same object gives when it is
// replayed alone afterwards.  The threads start together and touch the
// library first, so the process-wide one-time set-up happens under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/laufdaten.h"
#include "kavrex.h"

namespace {

const int Faeden = 8;
const int Runden = 4;
const int Generationen = 150;

struct Auftrag {
    int n, lambda;
    unsigned int seed(int runde) const {
        return 7919u * static_cast<unsigned int>(n) + 31u * static_cast<unsigned int>(runde) + 1u;
    }
};

// What one object gave: every value a host reads, as bits, and how many
// calls were refused (none should be).
struct Spur {
    std::vector<std::uint64_t> bits;
    int verweigert = 0;
};

void nimm(Spur &s, double x) { s.bits.push_back(als_Bits(x)); }

void pruefe(Spur &s, int ergebnis) {
    if (ergebnis != 1) ++s.verweigert;
}

// One round on lauf: seeded start, Generationen generations ranked in full
// by the distance to a point that differs per coordinate, then the end.
void run_Runde(KavrexLauf *lauf, const Auftrag &a, int runde, Spur &s) {
    const Laufdaten d = beispiel_Lauf(a.n);
    pruefe(s, set_Saatwert_r(lauf, a.seed(runde)));
    if (set_AnzahlMaximaleNachkommen_r(lauf, a.lambda) != a.lambda) ++s.verweigert;
    pruefe(s, set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                               d.Reservewerte.data(), d.Startstreuung.data(), d.Parameterzeiger.data(), a.n));
    std::vector<Nachkommen> records(static_cast<std::size_t>(a.lambda));
    std::vector<double> q(records.size());
    std::vector<int> rang(records.size());
    for (int g = 0; g < Generationen; ++g) {
        nimm(s, get_Schrittweite_r(lauf));
        pruefe(s, get_Nachkommen_r(lauf, records.data()));
        for (std::size_t k = 0; k < records.size(); ++k) {
            q[k] = 0.0;
            for (int i = 0; i < a.n; ++i) {
                const double y = records[k].y[i][0];
                nimm(s, y);
                nimm(s, records[k].w[i][0]);
                nimm(s, records[k].std[i][0]);
                q[k] += (y - 0.1 * i) * (y - 0.1 * i);
            }
        }
        std::iota(rang.begin(), rang.end(), 0);
        std::stable_sort(rang.begin(), rang.end(), [&q](int x, int y) { return q[x] < q[y]; });
        pruefe(s, set_BesteNachkommen_r(lauf, rang.data(), a.lambda));
    }
    if (get_GenerationNummer_r(lauf) != Generationen + 1) ++s.verweigert;
    freeDll_r(lauf);
}

void run_Runden(const Auftrag &a, Spur &s) {
    KavrexLauf *lauf = new_Lauf();
    if (!lauf) {
        ++s.verweigert;
        return;
    }
    for (int r = 0; r < Runden; ++r) run_Runde(lauf, a, r, s);
    free_Lauf(lauf);
}

TEST(Threads, EightObjectsInThreadsGiveTheirSoloRuns) {
    std::vector<Auftrag> auftraege;
    for (int t = 0; t < Faeden; ++t) auftraege.push_back({2 + t, 4 + 2 * t});

    std::vector<Spur> parallel(Faeden);
    std::atomic<int> bereit{0};
    std::vector<std::thread> faeden;
    for (int t = 0; t < Faeden; ++t)
        faeden.emplace_back([&, t] {
            // Everyone waits for the last, so that the first calls overlap.
            bereit.fetch_add(1);
            while (bereit.load() < Faeden) std::this_thread::yield();
            run_Runden(auftraege[t], parallel[t]);
        });
    for (std::thread &f : faeden) f.join();

    for (int t = 0; t < Faeden; ++t) {
        Spur allein;
        run_Runden(auftraege[t], allein);
        EXPECT_EQ(parallel[t].verweigert, 0) << "thread " << t;
        EXPECT_EQ(allein.verweigert, 0) << "thread " << t;
        ASSERT_FALSE(allein.bits.empty());
        EXPECT_TRUE(parallel[t].bits == allein.bits)
            << "thread " << t << " (N " << auftraege[t].n << ", lambda " << auftraege[t].lambda
            << ") differs from its solo replay";
    }
}

}  // namespace
