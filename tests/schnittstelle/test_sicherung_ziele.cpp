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
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hilfen/bits.h"
#include "hilfen/laufdaten.h"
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
