// The loader's limits, each field just inside and just outside (the table
// of the header's checkpoint section), and the generation counter's end.
//
// The state changed is a run whose spreads are all 0: its steps are 0 times
// whatever the step size, the eigenvectors, the roots whose eigenvectors are
// 0 and the deviates hold, so those fields can be moved to their limits and
// the current generation is still the one its fields give.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "hilfen/sicherungsdaten.h"
#include "kavrex.h"

namespace {

using Bytes = std::vector<unsigned char>;

const int N = 2, Lambda = 3;
// Where the fields lie (see the header): the fixed fields, the N-vectors in
// their order, the two N x N matrices, then each offspring's four vectors.
const std::size_t Nachkommenzahl = 20, Einstellung = 24, Generation = 28, Saat_gesetzt = 40, Saat = 44,
                  Schrittweite = 52;
std::size_t vektor(int v, int i) { return 60 + 8 * (static_cast<std::size_t>(v) * N + i); }
const int Mittel_y = 5, Mittel_y_alt = 6, Mittel_w = 7, Pfad_c = 9, Pfad_sigma = 10, Wurzeln = 12;
std::size_t kovarianz(int i, int j) { return vektor(13, 0) + 8 * (static_cast<std::size_t>(i) * N + j); }
std::size_t eigenvektor(int j, int i) { return kovarianz(N, 0) + 8 * (static_cast<std::size_t>(j) * N + i); }
std::size_t kind(int k, int v, int i) {
    return eigenvektor(N, 0) + 8 * ((static_cast<std::size_t>(k) * 4 + v) * N + i);
}
const int Winkel = 0, Schritt = 1, Abweichung = 2;

Bytes speichere(const KavrexLauf *lauf) {
    const int groesse = save_Lauf(lauf, nullptr, 0);
    Bytes b(static_cast<std::size_t>(groesse > 0 ? groesse : 0));
    if (groesse > 0) {
        EXPECT_EQ(save_Lauf(lauf, b.data(), groesse), groesse);
    }
    return b;
}

int lade(KavrexLauf *lauf, const Bytes &b) { return load_Lauf(lauf, b.data(), static_cast<int>(b.size())); }

// The zero-spread run, three generations in (its roots are then roots).
Bytes ruhender_Lauf() {
    KavrexLauf *lauf = new_Lauf();
    const double x[N] = {0.5, -2}, lo[N] = {0, -3}, hi[N] = {1, 4}, s[N] = {0, 0};
    set_AnzahlMaximaleNachkommen_r(lauf, Lambda);
    set_Saatwert_r(lauf, 8u);
    EXPECT_EQ(set_Startwerte_r(lauf, x, lo, hi, nullptr, s, nullptr, N), 1);
    const int rang[Lambda] = {2, 0, 1};
    for (int g = 0; g < 3; ++g) EXPECT_EQ(set_BesteNachkommen_r(lauf, rang, Lambda), 1);
    Bytes b = speichere(lauf);
    free_Lauf(lauf);
    return b;
}

struct Aenderung {
    std::size_t stelle;
    bool ganz;  // an i32 field, else a double
    double wert;
};

struct Grenzfall {
    const char *name;
    std::vector<Aenderung> innen, aussen;  // the same fields, inside and outside the limit
};

// Every offspring's angle of parameter i, and the mean's, to x: the steps
// are 0, so the generation stays its own.
std::vector<Aenderung> winkel(double x, int i) {
    std::vector<Aenderung> a = {{vektor(Mittel_y, i), false, x}};
    for (int k = 0; k < Lambda; ++k) a.push_back({kind(k, Winkel, i), false, x});
    return a;
}

// Root j with its eigenvector 0: the root takes no part in the generation.
std::vector<Aenderung> ohne_Eigenvektor(int j, double wurzel) {
    return {{eigenvektor(j, 0), false, 0.0}, {eigenvektor(j, 1), false, 0.0}, {vektor(Wurzeln, j), false, wurzel}};
}

double ueber(double x) { return std::nextafter(x, HUGE_VAL); }

double lies_f64(const Bytes &b, std::size_t stelle) {
    std::uint64_t x = 0;
    for (int i = 0; i < 8; ++i) x |= static_cast<std::uint64_t>(b[stelle + i]) << (8 * i);
    double d;
    std::memcpy(&d, &x, sizeof d);
    return d;
}

// Steps of parameter 0 of (1e153 times each deviate) step sizes: root 0 is
// 1e153 along the first axis, root 1 is 0, every offspring's first deviate
// is abweichung, and the steps and angles are the ones the generation
// computes from them.
std::vector<Aenderung> schritte(const Bytes &zustand, double abweichung) {
    const double sigma = 0x1p-10, wurzel = 1e153;
    std::vector<Aenderung> a = {{Schrittweite, false, sigma},          {vektor(Wurzeln, 0), false, wurzel},
                                {vektor(Wurzeln, 1), false, 0.0},      {eigenvektor(0, 0), false, 1.0},
                                {eigenvektor(0, 1), false, 0.0},       {eigenvektor(1, 0), false, 0.0},
                                {eigenvektor(1, 1), false, 0.0}};
    const double w = (0.0 + wurzel * abweichung) * sigma;
    for (int k = 0; k < Lambda; ++k) {
        a.push_back({kind(k, Abweichung, 0), false, abweichung});
        a.push_back({kind(k, Schritt, 0), false, w});
        a.push_back({kind(k, Winkel, 0), false, lies_f64(zustand, vektor(Mittel_y, 0)) + w});
        a.push_back({kind(k, Schritt, 1), false, 0.0});
        a.push_back({kind(k, Winkel, 1), false, lies_f64(zustand, vektor(Mittel_y, 1))});
    }
    return a;
}

// b with the changes made and the CRC-32 matched again.
Bytes geaendert(Bytes b, const std::vector<Aenderung> &aenderungen) {
    for (const Aenderung &a : aenderungen) {
        if (a.ganz)
            setze_u32(b, a.stelle, static_cast<std::uint32_t>(static_cast<std::int32_t>(a.wert)));
        else
            setze_f64(b, a.stelle, a.wert);
    }
    setze_Pruefsumme(b);
    return b;
}

TEST(SicherungGrenzen, EachFieldLoadsJustInsideItsLimitAndIsRefusedJustOutside) {
    const double wurzel = 1e153, pfad = 1e153, winkel_ = 1e300, faktor = 1e50;
    const Bytes gut = ruhender_Lauf();
    ASSERT_FALSE(gut.empty());
    const Grenzfall faelle[] = {
        {"generation number at the counter's end", {{Generation, true, INT_MAX}}, {{Generation, true, 0}}},
        {"generation number below 0", {{Generation, true, 1}}, {{Generation, true, -1}}},
        {"seed set flag", {{Saat_gesetzt, true, 1}, {Saat, true, 77}}, {{Saat_gesetzt, true, 2}}},
        {"step size at the top", {{Schrittweite, false, 0.1}}, {{Schrittweite, false, ueber(0.1)}}},
        {"step size at the bottom",
         {{Schrittweite, false, DBL_MIN}},
         {{Schrittweite, false, std::nextafter(DBL_MIN, 0.0)}}},
        {"covariance", {{kovarianz(0, 0), false, 1e304}}, {{kovarianz(0, 0), false, ueber(1e304)}}},
        {"covariance, negative", {{kovarianz(1, 1), false, -1e304}}, {{kovarianz(1, 1), false, -ueber(1e304)}}},
        {"eigenvector", {{eigenvektor(0, 1), false, faktor}}, {{eigenvektor(0, 1), false, ueber(faktor)}}},
        {"eigenvector, negative", {{eigenvektor(1, 0), false, -faktor}}, {{eigenvektor(1, 0), false, -ueber(faktor)}}},
        {"root", ohne_Eigenvektor(1, wurzel), ohne_Eigenvektor(1, ueber(wurzel))},
        {"root below 0 past the first generation", ohne_Eigenvektor(0, 0.0),
         ohne_Eigenvektor(0, -4.9406564584124654e-324)},
        {"path of the covariance", {{vektor(Pfad_c, 0), false, pfad}}, {{vektor(Pfad_c, 0), false, ueber(pfad)}}},
        {"path of the step size",
         {{vektor(Pfad_sigma, 1), false, -pfad}},
         {{vektor(Pfad_sigma, 1), false, -ueber(pfad)}}},
        {"previous mean", {{vektor(Mittel_y_alt, 0), false, winkel_}}, {{vektor(Mittel_y_alt, 0), false, ueber(winkel_)}}},
        {"mean step", {{vektor(Mittel_w, 1), false, -winkel_}}, {{vektor(Mittel_w, 1), false, -ueber(winkel_)}}},
        {"mean and angles", winkel(winkel_, 0), winkel(ueber(winkel_), 0)},
        {"deviate", {{kind(1, Abweichung, 0), false, faktor}}, {{kind(1, Abweichung, 0), false, ueber(faktor)}}},
        {"steps in step sizes", schritte(gut, 1.0), schritte(gut, ueber(1.0))},
    };
    KavrexLauf *lauf = new_Lauf();
    for (const Grenzfall &f : faelle) {
        SCOPED_TRACE(f.name);
        const Bytes innen = geaendert(gut, f.innen);
        ASSERT_EQ(lade(lauf, innen), 1) << "just inside";
        EXPECT_EQ(speichere(lauf), innen);
        freeDll_r(lauf);
        EXPECT_EQ(lade(lauf, geaendert(gut, f.aussen)), 0) << "just outside";
        EXPECT_EQ(save_Lauf(lauf, nullptr, 0), 0);
    }
    free_Lauf(lauf);
}

// The setting for the next start is any count a host can set: a loaded
// one the start cannot take, it refuses as it would have.
TEST(SicherungGrenzen, TheOffspringCountSettingLoadsAsAnyHostCanSetIt) {
    const Bytes gut = ruhender_Lauf();
    KavrexLauf *lauf = new_Lauf();
    for (int einstellung : {INT_MIN, -1, 1000001, INT_MAX}) {
        SCOPED_TRACE(einstellung);
        ASSERT_EQ(lade(lauf, geaendert(gut, {{Einstellung, true, static_cast<double>(einstellung)}})), 1);
        freeDll_r(lauf);
        const double x = 0.5, lo = 0, hi = 1, s = 1;
        EXPECT_EQ(set_Startwerte_r(lauf, &x, &lo, &hi, nullptr, &s, nullptr, 1), 0);
        EXPECT_EQ(get_GenerationNummer_r(lauf), 4);  // the loaded run's, kept
    }
    free_Lauf(lauf);
}

// lambda itself: a state of 1,000,000 offspring loads, one of 1,000,001
// (which no start makes) does not.  N = 1 and every offspring the first
// one, which keeps the generation its own.
TEST(SicherungGrenzen, TheOffspringCountOfARunEndsAtOneMillion) {
    KavrexLauf *lauf = new_Lauf();
    const double x = 0.5, lo = 0, hi = 1, s = 0;
    set_AnzahlMaximaleNachkommen_r(lauf, 1);
    ASSERT_EQ(set_Startwerte_r(lauf, &x, &lo, &hi, nullptr, &s, nullptr, 1), 1);
    const Bytes eins = speichere(lauf);
    freeDll_r(lauf);
    // The offspring's 32 bytes and its 4-byte mark (drawn: 0) before the CRC.
    const std::size_t kopf = eins.size() - 4 - 4 - 32;
    for (int lambda : {1000000, 1000001}) {
        Bytes b(eins.begin(), eins.begin() + static_cast<std::ptrdiff_t>(kopf));
        for (int k = 0; k < lambda; ++k)
            b.insert(b.end(), eins.begin() + static_cast<std::ptrdiff_t>(kopf), eins.end() - 8);
        b.resize(b.size() + 4 * static_cast<std::size_t>(lambda) + 4);
        setze_u32(b, 12, static_cast<std::uint32_t>(b.size()));
        setze_u32(b, Nachkommenzahl, static_cast<std::uint32_t>(lambda));
        setze_Pruefsumme(b);
        EXPECT_EQ(lade(lauf, b), lambda == 1000000 ? 1 : 0) << lambda;
        freeDll_r(lauf);
    }
    // A start refuses the count it could not hand over, before it takes
    // any memory.
    for (int zahl : {1000001, INT_MAX}) {
        set_AnzahlMaximaleNachkommen_r(lauf, zahl);
        EXPECT_EQ(set_Startwerte_r(lauf, &x, &lo, &hi, nullptr, &s, nullptr, 1), 0) << zahl;
    }
    free_Lauf(lauf);
}

// The report that would pass the largest int is refused, and the run stays
// whole at its last generation: readable, savable, loadable.
TEST(SicherungGrenzen, ARunEndsAtTheCountersEndAndKeepsItsState) {
    KavrexLauf *lauf = new_Lauf();
    ASSERT_EQ(lade(lauf, geaendert(ruhender_Lauf(), {{Generation, true, INT_MAX - 1}})), 1);
    const int rang[Lambda] = {1, 2, 0};
    ASSERT_EQ(set_BesteNachkommen_r(lauf, rang, Lambda), 1);
    EXPECT_EQ(get_GenerationNummer_r(lauf), INT_MAX);
    const Bytes am_Ende = speichere(lauf);
    EXPECT_EQ(set_BesteNachkommen_r(lauf, rang, Lambda), 0);
    EXPECT_EQ(set_BesteNachkommen_r(lauf, nullptr, 0), 0);
    EXPECT_EQ(get_GenerationNummer_r(lauf), INT_MAX);
    EXPECT_EQ(speichere(lauf), am_Ende);
    double y[N];
    EXPECT_EQ(get_Nachkommen_y_r(lauf, y, 2), 1);
    KavrexLauf *geladen = new_Lauf();
    EXPECT_EQ(lade(geladen, am_Ende), 1);
    EXPECT_EQ(set_BesteNachkommen_r(geladen, rang, Lambda), 0);
    free_Lauf(geladen);
    free_Lauf(lauf);
}

}  // namespace
