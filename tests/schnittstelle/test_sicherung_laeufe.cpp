// Every state a run passes through can be saved and resumed: runs drawn over
// the whole range a start accepts (hilfen/mischlauf.h: spreads from 5e-324
// to 1e150 side by side, fixed and one-sided parameters, lambda up to 300),
// in both ways of computing, saved after every generation.  Each state,
// loaded into a fresh object, saves back the same bytes, and the loaded run
// takes the next step to the same state, bit for bit, as the saved one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hilfen/mischlauf.h"
#include "kavrex.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes speichere(const KavrexLauf *lauf) {
    const int groesse = save_Lauf(lauf, nullptr, 0);
    Bytes b(static_cast<std::size_t>(std::max(groesse, 0)));
    if (groesse > 0 && save_Lauf(lauf, b.data(), groesse) != groesse) b.clear();
    return b;
}

struct Lauf {
    std::vector<double> lo, hi, start, streuung;
    int lambda, weise, generationen;
    bool kugel;
};

// The ranking of the current generation: at random, or by the squared
// distance of the box values to the box's centre (a sphere, which drives
// the spreads of the parameters apart).
std::vector<int> ordne(KavrexLauf *lauf, const Lauf &l, std::mt19937 &zufall) {
    const int n = static_cast<int>(l.lo.size()), lambda = l.lambda;
    std::vector<Nachkommen> s(static_cast<std::size_t>(lambda));
    std::vector<double> q(static_cast<std::size_t>(lambda));
    EXPECT_EQ(get_Nachkommen_r(lauf, s.data()), 1);
    for (int k = 0; k < lambda; ++k) {
        q[k] = static_cast<double>(zufall());
        if (l.kugel) {
            q[k] = 0;
            for (int i = 0; i < n; ++i) {
                const double abstand = s[k].y[i][0] - (l.lo[i] / 2 + l.hi[i] / 2);
                q[k] += abstand * abstand;
            }
        }
    }
    std::vector<int> rang(static_cast<std::size_t>(lambda));
    for (int k = 0; k < lambda; ++k) rang[k] = k;
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
    return rang;
}

// After every generation: save, load into a fresh object, save again; then
// one step of both with the same ranking, and their states compared.
void pruefe_Kette(const Lauf &l, unsigned int seed) {
    const int n = static_cast<int>(l.lo.size());
    KavrexLauf *lauf = new_Lauf();
    ASSERT_NE(lauf, nullptr);
    set_AnzahlMaximaleNachkommen_r(lauf, l.lambda);
    ASSERT_EQ(set_Rechenweise_r(lauf, l.weise), 1);
    set_Saatwert_r(lauf, seed);
    ASSERT_EQ(set_Startwerte_r(lauf, l.start.data(), l.lo.data(), l.hi.data(), nullptr, l.streuung.data(),
                               nullptr, n),
              1);
    std::mt19937 zufall(seed);
    int abgelehnt = 0, anders = 0, auseinander = 0;
    for (int g = 1; g <= l.generationen; ++g) {
        const Bytes gespeichert = speichere(lauf);
        ASSERT_FALSE(gespeichert.empty());
        KavrexLauf *geladen = new_Lauf();
        ASSERT_NE(geladen, nullptr);
        const std::vector<int> rang = ordne(lauf, l, zufall);
        if (load_Lauf(geladen, gespeichert.data(), static_cast<int>(gespeichert.size())) != 1) {
            if (abgelehnt++ == 0) ADD_FAILURE() << "generation " << g << ": the saved state is refused";
        } else {
            anders += speichere(geladen) != gespeichert;
            EXPECT_EQ(set_BesteNachkommen_r(geladen, rang.data(), l.lambda), 1);
        }
        ASSERT_EQ(set_BesteNachkommen_r(lauf, rang.data(), l.lambda), 1);
        if (save_Lauf(geladen, nullptr, 0) > 0 && speichere(geladen) != speichere(lauf)) {
            if (auseinander++ == 0) ADD_FAILURE() << "generation " << g << ": the loaded run went another way";
        }
        free_Lauf(geladen);
    }
    EXPECT_EQ(abgelehnt, 0) << "states refused";
    EXPECT_EQ(anders, 0) << "states that saved back other bytes";
    EXPECT_EQ(auseinander, 0) << "loaded runs that went another way";
    free_Lauf(lauf);
}

TEST(SicherungLaeufe, EveryStateOfADrawnRunResumesBitForBit) {
    std::mt19937 ziehung(20270105);
    for (int fall = 0; fall < 60; ++fall) {
        const Mischlauf m = draw_Mischlauf(ziehung, 16);
        const Lauf l = {m.lo, m.hi, m.start, m.streuung, m.lambda,
                        fall % 2 == 0 ? KAVREX_PLATTFORM : KAVREX_PORTABEL, 30, fall % 3 != 0};
        SCOPED_TRACE("case " + std::to_string(fall) + ": N = " + std::to_string(m.lo.size()) +
                     ", lambda = " + std::to_string(m.lambda) + ", way " + std::to_string(l.weise));
        pruefe_Kette(l, 500u + static_cast<unsigned int>(fall));
    }
}

// Spreads at the underflow beside ordinary ones, ranked by a sphere: the
// roots of some eigenvalues are 0 and their eigenvectors wander off the
// unit length the decomposition gives the others.
TEST(SicherungLaeufe, RootsOfZeroBesideOrdinaryOnesResume) {
    Lauf l;
    l.streuung = {1e-307, 1e-307, 1e-307, 1e-307, 1e-307, 1e-307, 1e-307, 1e-307, 1e-307,
                  -1,     1,      1e-3,   4.9406564584124654e-324, 1, 1};
    const std::size_t n = l.streuung.size();
    l.lo.assign(n, 0.0);
    l.hi.assign(n, 10.0);
    l.start.assign(n, 5.0);
    l.lambda = 10;
    l.generationen = 1500;
    l.kugel = true;
    for (int weise : {KAVREX_PLATTFORM, KAVREX_PORTABEL}) {
        SCOPED_TRACE("way " + std::to_string(weise));
        l.weise = weise;
        pruefe_Kette(l, 15u);
    }
}

}  // namespace
