// States saved on one target load on every other: tests/schnittstelle/daten
// holds a run saved at generation 20 by linux, win32 and win64 each, with
// the ten generations the saving target went on to propose, in the current
// format and in format 1 (format1_lauf_*.kvx, saved by the same run before
// the format changed).  Every target loads all six and must go on as the
// saving target did.  The ranking
// follows the steps in angle space, so the run's path meets no cosine; the
// box values, which do, are compared too.
//   KAVREX_SICHERUNG_SCHREIBE=<folder> test_sicherung_ziele
// writes this target's pair anew (once, when the format or the run changes).
//
// Beside them, each target's drawn states (mischlaeufe_<target>.kvx, one
// state after another): runs over the whole range a start accepts
// (hilfen/mischlauf.h) and the platform-way runs with angles far beyond
// 2 pi, whose box values the targets' cosines disagree on; with, in
// mischfolge_<target>.txt, the way and the CRC-32 of the state after each
// of the next generations on the saving target.  Every target loads every state: it
// hands out the saved box values, and goes on with finite values inside the
// boxes; a portable run also to the saving target's states, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/laufdaten.h"
#include "hilfen/mischlauf.h"
#include "kavrex.h"

namespace {

using Bytes = std::vector<unsigned char>;

#if defined(_WIN64)
const char *const Dieses_Ziel = "win64";
#elif defined(_WIN32)
const char *const Dieses_Ziel = "win32";
#else
const char *const Dieses_Ziel = "linux";
#endif
const char *const Ziele[] = {"linux", "win32", "win64"};

const int N = 4, Lambda = 6, Vorher = 20, Danach = 10;

std::string bits(double x) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(als_Bits(x)));
    return text;
}

// One line per generation: the step size, then each offspring's box values,
// steps and deviates, as bits; the ranking is by the sum of the steps.
std::string schreite(KavrexLauf *lauf, int generationen) {
    std::string text;
    Nachkommen s[Lambda];
    for (int g = 0; g < generationen; ++g) {
        EXPECT_EQ(get_Nachkommen_r(lauf, s), 1);
        text += bits(get_Schrittweite_r(lauf));
        int rang[Lambda];
        double summe[Lambda];
        for (int k = 0; k < Lambda; ++k) {
            summe[k] = 0;
            for (int i = 0; i < N; ++i) {
                text += " " + bits(s[k].y[i][0]) + " " + bits(s[k].w[i][0]) + " " + bits(s[k].std[i][0]);
                summe[k] += s[k].w[i][0];
            }
            int j = k;
            for (; j > 0 && summe[rang[j - 1]] > summe[k]; --j) rang[j] = rang[j - 1];
            rang[j] = k;
        }
        text += "\n";
        EXPECT_EQ(set_BesteNachkommen_r(lauf, rang, Lambda), 1);
    }
    return text;
}

Bytes lies_Datei(const std::string &pfad) {
    Bytes b;
    if (FILE *f = std::fopen(pfad.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return b;
}

#if !defined(KAVREX_NUR_LADEN)
void schreibe_Datei(const std::string &pfad, const void *daten, std::size_t laenge) {
    FILE *f = std::fopen(pfad.c_str(), "wb");
    ASSERT_NE(f, nullptr) << pfad;
    EXPECT_EQ(std::fwrite(daten, 1, laenge, f), laenge);
    std::fclose(f);
}
#endif

std::string ordner() { return KAVREX_SICHERUNGSDATEN; }

// Loads the state the target saved into a fresh object and checks that it
// goes on as the saving target went on.
void pruefe_Laden(const char *ziel, const char *format = "") {
    SCOPED_TRACE(std::string(format) + "saved by " + ziel + ", loaded by " + Dieses_Ziel);
    const Bytes gespeichert = lies_Datei(ordner() + "/" + format + "lauf_" + ziel + ".kvx");
    const Bytes folge = lies_Datei(ordner() + "/folge_" + ziel + ".txt");
    ASSERT_FALSE(gespeichert.empty());
    ASSERT_FALSE(folge.empty());
    KavrexLauf *geladen = new_Lauf();
    ASSERT_NE(geladen, nullptr);
    ASSERT_EQ(load_Lauf(geladen, gespeichert.data(), static_cast<int>(gespeichert.size())), 1);
    EXPECT_EQ(get_GenerationNummer_r(geladen), Vorher);
    EXPECT_EQ(get_Saatwert_r(geladen), 2026u);
    EXPECT_EQ(schreite(geladen, Danach), std::string(folge.begin(), folge.end()));
    free_Lauf(geladen);
}

// ------------------------------------------------------- the drawn states

const int Folge = 4;  // generations after each drawn state

Bytes speichere(const KavrexLauf *lauf) {
    Bytes b(static_cast<std::size_t>(save_Lauf(lauf, nullptr, 0)));
    EXPECT_EQ(save_Lauf(lauf, b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
    return b;
}

std::uint32_t lies_u32(const Bytes &b, std::size_t stelle) {
    std::uint32_t x = 0;
    for (int i = 0; i < 4; ++i) x |= static_cast<std::uint32_t>(b[stelle + i]) << (8 * i);
    return x;
}

double lies_f64(const Bytes &b, std::size_t stelle) {
    std::uint64_t x = 0;
    for (int i = 0; i < 8; ++i) x |= static_cast<std::uint64_t>(b[stelle + i]) << (8 * i);
    return aus_Bits(x);
}

// One generation on: ranked by the sum of each offspring's deviates, which
// no cosine enters.  Counts the values that are not finite or leave their
// box.
int schreite_Gezogen(KavrexLauf *lauf, const Bytes &zustand) {
    const int n = static_cast<int>(lies_u32(zustand, 16)), lambda = static_cast<int>(lies_u32(zustand, 20));
    std::vector<Nachkommen> s(static_cast<std::size_t>(lambda));
    EXPECT_EQ(get_Nachkommen_r(lauf, s.data()), 1);
    std::vector<double> summe(static_cast<std::size_t>(lambda));
    std::vector<int> rang(static_cast<std::size_t>(lambda));
    int fehler = 0;
    for (int k = 0; k < lambda; ++k) {
        rang[k] = k;
        for (int i = 0; i < n; ++i) {
            const double lo = lies_f64(zustand, 60 + 8 * (static_cast<std::size_t>(n) + i));
            const double hi = lies_f64(zustand, 60 + 8 * (2 * static_cast<std::size_t>(n) + i));
            const double y = s[k].y[i][0];
            fehler += !(std::isfinite(y) && std::isfinite(s[k].w[i][0]) && std::isfinite(s[k].std[i][0]));
            fehler += y < std::fmin(lo, hi) || y > std::fmax(lo, hi);
            summe[k] += s[k].std[i][0];
        }
    }
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) { return summe[a] < summe[b]; });
    EXPECT_EQ(set_BesteNachkommen_r(lauf, rang.data(), lambda), 1);
    return fehler;
}

struct Gezogen {
    Bytes zustaende;  // one after another
    std::string folge;
};

#if !defined(KAVREX_NUR_LADEN)
// A run's state after some generations, and the line of its next ones.
void ziehe(Gezogen &g, const Mischlauf &m, int weise, int generationen, unsigned int seed) {
    const int n = static_cast<int>(m.lo.size());
    KavrexLauf *lauf = new_Lauf();
    set_AnzahlMaximaleNachkommen_r(lauf, m.lambda);
    ASSERT_EQ(set_Rechenweise_r(lauf, weise), 1);
    set_Saatwert_r(lauf, seed);
    ASSERT_EQ(set_Startwerte_r(lauf, m.start.data(), m.lo.data(), m.hi.data(), nullptr, m.streuung.data(), nullptr, n),
              1);
    const Bytes anfang = speichere(lauf);  // for the bounds
    for (int i = 0; i < generationen; ++i) schreite_Gezogen(lauf, anfang);
    const Bytes zustand = speichere(lauf);
    g.zustaende.insert(g.zustaende.end(), zustand.begin(), zustand.end());
    std::ostringstream zeile;
    zeile << weise;
    for (int i = 0; i < Folge; ++i) {
        EXPECT_EQ(schreite_Gezogen(lauf, zustand), 0);
        const Bytes danach = speichere(lauf);
        zeile << ' ' << std::hex << lies_u32(danach, danach.size() - 4);
    }
    g.folge += zeile.str() + "\n";
    free_Lauf(lauf);
}

Gezogen ziehe_Zustaende() {
    Gezogen g;
    std::mt19937 zufall(20270105);
    for (int fall = 0; fall < 16;) {
        Mischlauf m = draw_Mischlauf(zufall, 6);
        if (m.lambda > 28) continue;  // small files
        ziehe(g, m, fall % 2 == 0 ? KAVREX_PORTABEL : KAVREX_PLATTFORM, 3 * fall, 300u + static_cast<unsigned>(fall));
        ++fall;
    }
    // Boxes [0, 10], one spread far beyond 2 pi.
    for (double weit : {1e10, 1e50, 1e150})
        for (int generationen : {0, 11}) {
            const Mischlauf m = {{0, 0, 0}, {10, 10, 10}, {5, 2, 7}, {1, weit, 0.5}, 10};
            ziehe(g, m, KAVREX_PLATTFORM, generationen, 41u);
        }
    return g;
}
#endif

// The states a target saved, each loaded here.
void pruefe_Gezogen(const char *ziel) {
    SCOPED_TRACE(std::string("drawn states saved by ") + ziel + ", loaded by " + Dieses_Ziel);
    const Bytes alle = lies_Datei(ordner() + "/mischlaeufe_" + ziel + ".kvx");
    const Bytes folge_text = lies_Datei(ordner() + "/mischfolge_" + ziel + ".txt");
    ASSERT_FALSE(alle.empty());
    std::istringstream folge(std::string(folge_text.begin(), folge_text.end()));
    int nummer = 0;
    for (std::size_t stelle = 0; stelle + 16 <= alle.size(); ++nummer) {
        SCOPED_TRACE("state " + std::to_string(nummer));
        const std::size_t laenge = lies_u32(alle, stelle + 12);
        ASSERT_LE(stelle + laenge, alle.size());
        const Bytes zustand(alle.begin() + static_cast<std::ptrdiff_t>(stelle),
                            alle.begin() + static_cast<std::ptrdiff_t>(stelle + laenge));
        stelle += laenge;
        int weise = 0;
        ASSERT_TRUE(folge >> weise);
        KavrexLauf *lauf = new_Lauf();
        ASSERT_EQ(load_Lauf(lauf, zustand.data(), static_cast<int>(zustand.size())), 1);
        EXPECT_EQ(speichere(lauf), zustand);
        // The box values handed out are the saved ones, as the host evaluated them.
        const int n = static_cast<int>(lies_u32(zustand, 16)), lambda = static_cast<int>(lies_u32(zustand, 20));
        const std::size_t kinder = 60 + 8 * (13 * static_cast<std::size_t>(n) + 2 * static_cast<std::size_t>(n) * n);
        std::vector<Nachkommen> s(static_cast<std::size_t>(lambda));
        ASSERT_EQ(get_Nachkommen_r(lauf, s.data()), 1);
        int andere_Box = 0;
        for (int k = 0; k < lambda; ++k)
            for (int i = 0; i < n; ++i)
                andere_Box += als_Bits(s[k].y[i][0]) !=
                              als_Bits(lies_f64(zustand, kinder + 8 * ((static_cast<std::size_t>(k) * 4 + 3) * n + i)));
        EXPECT_EQ(andere_Box, 0);
        for (int g = 0; g < Folge; ++g) {
            std::string erwartet;
            ASSERT_TRUE(folge >> erwartet);
            EXPECT_EQ(schreite_Gezogen(lauf, zustand), 0) << "generation " << g;
            if (weise == KAVREX_PORTABEL) {
                const Bytes danach = speichere(lauf);
                std::ostringstream crc;
                crc << std::hex << lies_u32(danach, danach.size() - 4);
                EXPECT_EQ(crc.str(), erwartet) << "generation " << g << " after the load";
            }
        }
        free_Lauf(lauf);
    }
    EXPECT_EQ(nummer, 22);
}

#if defined(KAVREX_NUR_LADEN)
TEST(SicherungZiele, AProcessThatOnlyLoadsTakesTheDrawnStatesOfEveryTarget) {
    for (const char *ziel : Ziele) pruefe_Gezogen(ziel);
}
#else
TEST(SicherungZiele, DrawnStatesOfEveryTargetLoadOnEveryOther) {
    const Gezogen eigen = ziehe_Zustaende();
    if (const char *ziel = std::getenv("KAVREX_SICHERUNG_SCHREIBE")) {
        const std::string basis = std::string(ziel) + "/";
        schreibe_Datei(basis + "mischlaeufe_" + Dieses_Ziel + ".kvx", eigen.zustaende.data(), eigen.zustaende.size());
        schreibe_Datei(basis + "mischfolge_" + Dieses_Ziel + ".txt", eigen.folge.data(), eigen.folge.size());
        GTEST_SKIP() << "wrote this target's drawn states to " << ziel;
    }
    for (const char *ziel : Ziele) pruefe_Gezogen(ziel);
}
#endif

#if defined(KAVREX_NUR_LADEN)
// A process that loads a run before it ever starts one: the deviates come
// from tables only a start used to fill.
TEST(SicherungZiele, AProcessThatOnlyLoadsGoesOnAsTheSavingTarget) {
    pruefe_Laden(Dieses_Ziel);
    pruefe_Laden(Dieses_Ziel, "format1_");
}
#else
TEST(SicherungZiele, AStateSavedOnAnyTargetGoesOnAsTheSavingTargetWent) {
    // This target's own run, saved where the checked-in ones were.
    KavrexLauf *lauf = new_Lauf();
    ASSERT_NE(lauf, nullptr);
    const Laufdaten d = beispiel_Lauf(N);
    set_AnzahlMaximaleNachkommen_r(lauf, Lambda);
    set_Saatwert_r(lauf, 2026u);
    ASSERT_EQ(set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                               d.Reservewerte.data(), d.Startstreuung.data(), nullptr, N),
              1);
    schreite(lauf, Vorher - 1);
    Bytes eigen(static_cast<std::size_t>(save_Lauf(lauf, nullptr, 0)));
    ASSERT_EQ(save_Lauf(lauf, eigen.data(), static_cast<int>(eigen.size())), static_cast<int>(eigen.size()));
    const std::string eigene_Folge = schreite(lauf, Danach);
    free_Lauf(lauf);

    if (const char *ziel = std::getenv("KAVREX_SICHERUNG_SCHREIBE")) {
        const std::string basis = std::string(ziel) + "/";
        schreibe_Datei(basis + "lauf_" + Dieses_Ziel + ".kvx", eigen.data(), eigen.size());
        schreibe_Datei(basis + "folge_" + Dieses_Ziel + ".txt", eigene_Folge.data(), eigene_Folge.size());
        GTEST_SKIP() << "wrote this target's state and generations to " << ziel;
    }

    EXPECT_TRUE(lies_Datei(ordner() + "/lauf_" + Dieses_Ziel + ".kvx") == eigen)
        << "this target no longer saves the state it saved";
    for (const char *ziel : Ziele) {
        pruefe_Laden(ziel);
        pruefe_Laden(ziel, "format1_");
    }
}
#endif

}  // namespace
