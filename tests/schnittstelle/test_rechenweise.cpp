// The portable way of computing: a portable run seeded S proposes the same
// generations on every target, processor, kernel set and host environment.
// tests/schnittstelle/daten/portabel.txt holds the digest of each run of
// the table below, written once on one target; every target must give the
// same digests.
//   KAVREX_PORTABEL_SCHREIBE=<file> test_rechenweise
// writes the digests anew (when the portable functions or the table change).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hilfen/host_umgebung.h"
#include "hilfen/laufdaten.h"
#include "hilfen/sicherungsdaten.h"
#include "kavrex.h"

namespace {

struct Fall {
    // Key of the run's line in the digest file, so it must be unique. It may contain spaces,
    // because lies_Digests splits at the last one.
    const char *name;
    int n, lambda, generationen;
    double streuung;  // 0: the example run's distinct spreads
    int rangfolge;    // 0: by the sum of the box values, 1: by the first coordinate, 2: reversed
    unsigned int seed;
};

// Some tests pick their run by index, so a new order changes what they exercise. An added row
// fails the size check against the digest file until the digests are written anew.
const Fall Faelle[] = {
    {"N 2, lambda 10, sum", 2, 10, 3000, 10.0, 0, 1u},
    {"N 10, lambda 10, sum", 10, 10, 2000, 0, 0, 2026u},
    {"N 10, lambda 25, first coordinate", 10, 25, 1500, 1.0, 1, 77u},
    {"N 30, lambda 12, reversed", 30, 12, 600, 0.3, 2, 4294967295u},
    {"N 100, lambda 10, sum", 100, 10, 200, 30.0, 0, 5u},
};

// The run's digest: a CRC-32 over the bits of every value a host reads.
struct Digest {
    // Values taken since the last falte, not yet part of crc.
    std::vector<unsigned char> bytes;
    void nimm(double x) {
        unsigned char b[8];
        std::memcpy(b, &x, 8);
        bytes.insert(bytes.end(), b, b + 8);
        // Folding here bounds the memory of long runs; it first happens at the 8193rd double, with
        // 65544 bytes. The limit is part of the digest, since each fold puts four bytes in front
        // of its block: another limit gives longer runs other digests.
        if (bytes.size() > (1u << 16)) falte();
    }
    std::uint32_t crc = 0;
    // Chains the blocks: the checksum so far goes in front of the pending bytes, lowest byte first
    // (0x11223344 as 44 33 22 11), and the checksum of both replaces it. The first block is thus
    // preceded by four zero bytes.
    void falte() {
        unsigned char c[4];
        for (int i = 0; i < 4; ++i) c[i] = static_cast<unsigned char>(crc >> (8 * i));
        bytes.insert(bytes.begin(), c, c + 4);
        crc = crc32_bitweise(bytes.data(), bytes.size());
        bytes.clear();
    }
    // Call it once, at the end: it folds the remainder into crc, and a second call would fold the
    // result once more.
    std::uint32_t ende() {
        falte();
        return crc;
    }
};

Laufdaten daten(const Fall &f) {
    Laufdaten d = beispiel_Lauf(f.n);
    if (f.streuung != 0)
        for (double &s : d.Startstreuung) s = f.streuung;
    return d;
}

// The offspring count and the seed have to be set before set_Startwerte_r, which starts the run
// with them. The way of computing is up to the caller and must be chosen earlier still, as an
// active run refuses a change. Only the result of the start is returned.
int starte(KavrexLauf *lauf, const Fall &f, const Laufdaten &d) {
    set_AnzahlMaximaleNachkommen_r(lauf, f.lambda);
    set_Saatwert_r(lauf, f.seed);
    return set_Startwerte_r(lauf, d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                            d.Reservewerte.data(), d.Startstreuung.data(), nullptr, d.N());
}

// Steps lauf g generations, feeding every value into the digest.
void schreite(KavrexLauf *lauf, const Fall &f, int g, Digest &digest) {
    // get_Nachkommen_r writes one record per offspring, so the array needs lambda entries. The
    // records point into the library's matrices.
    std::vector<Nachkommen> s(static_cast<std::size_t>(f.lambda));
    std::vector<double> q(s.size());
    std::vector<int> rang(s.size());
    for (int i = 0; i < g; ++i) {
        // Needed in every generation, as the box values behind y are renewed only by this call. A
        // failed assertion leaves just this function; the caller goes on with a shorter digest.
        ASSERT_EQ(get_Nachkommen_r(lauf, s.data()), 1);
        // The order of the values is part of the digest: the step size, then y, w and std for each
        // coordinate of each offspring. The first table row gives 1 + 10 * 2 * 3 = 61 doubles per
        // generation.
        digest.nimm(get_Schrittweite_r(lauf));
        for (int k = 0; k < f.lambda; ++k) {
            double summe = 0;
            for (int j = 0; j < f.n; ++j) {
                digest.nimm(s[k].y[j][0]);
                digest.nimm(s[k].w[j][0]);
                digest.nimm(s[k].std[j][0]);
                summe += s[k].y[j][0];
            }
            // Smaller is better, so the negated sum puts the largest sum first.
            q[k] = f.rangfolge == 0 ? summe : f.rangfolge == 1 ? s[k].y[0][0] : -summe;
            // Insertion into the ranking so far. Equal qualities keep the lower index first: {5,
            // 2, 5} gives {1, 0, 2}. std::sort leaves the order of ties open, so a different
            // standard library could steer the run elsewhere.
            int j = k;
            for (; j > 0 && q[rang[j - 1]] > q[k]; --j) rang[j] = rang[j - 1];
            rang[j] = k;
        }
        ASSERT_EQ(set_BesteNachkommen_r(lauf, rang.data(), f.lambda), 1);
    }
}

std::uint32_t portabler_Lauf(const Fall &f) {
    KavrexLauf *lauf = new_Lauf();
    EXPECT_NE(lauf, nullptr);
    if (lauf == nullptr) return 0;
    const Laufdaten d = daten(f);
    EXPECT_EQ(set_Rechenweise_r(lauf, KAVREX_PORTABEL), 1);
    EXPECT_EQ(starte(lauf, f, d), 1);
    Digest digest;
    schreite(lauf, f, f.generationen, digest);
    free_Lauf(lauf);
    return digest.ende();
}

// A file that cannot be opened gives an empty map, which the caller's size check reports. Lines
// without a space are passed over.
std::map<std::string, std::uint32_t> lies_Digests() {
    std::map<std::string, std::uint32_t> soll;
    if (FILE *datei = std::fopen(KAVREX_PORTABELDATEN, "r")) {
        char zeile[256];
        while (std::fgets(zeile, sizeof zeile, datei)) {
            std::string z(zeile);
            // "N 2, lambda 10, sum 0000abcd" splits into the key "N 2, lambda 10, sum" and the
            // hexadecimal number 0xabcd; strtoul stops at the line end.
            const std::size_t strich = z.rfind(' ');
            if (strich == std::string::npos) continue;
            soll[z.substr(0, strich)] = static_cast<std::uint32_t>(std::strtoul(z.c_str() + strich + 1, nullptr, 16));
        }
        std::fclose(datei);
    }
    return soll;
}

TEST(Rechenweise, SettingTheWayIsRefusedForNullOtherValuesAndActiveRuns) {
    KavrexLauf *lauf = new_Lauf();
    ASSERT_NE(lauf, nullptr);
    EXPECT_EQ(get_Rechenweise_r(lauf), KAVREX_PLATTFORM);
    EXPECT_EQ(get_Rechenweise_r(nullptr), KAVREX_PLATTFORM);
    for (int weise : {-1, 2, 7}) EXPECT_EQ(set_Rechenweise_r(lauf, weise), 0) << weise;
    EXPECT_EQ(set_Rechenweise_r(nullptr, KAVREX_PORTABEL), 0);
    EXPECT_EQ(set_Rechenweise_r(lauf, KAVREX_PORTABEL), 1);
    EXPECT_EQ(get_Rechenweise_r(lauf), KAVREX_PORTABEL);
    const Fall f = Faelle[0];
    const Laufdaten d = daten(f);
    ASSERT_EQ(starte(lauf, f, d), 1);
    EXPECT_EQ(set_Rechenweise_r(lauf, KAVREX_PLATTFORM), 0);  // a run keeps its way
    EXPECT_EQ(get_Rechenweise_r(lauf), KAVREX_PORTABEL);
    freeDll_r(lauf);
    // freeDll_r ends the run but leaves the handle usable, so the way can be chosen again.
    EXPECT_EQ(set_Rechenweise_r(lauf, KAVREX_PLATTFORM), 1);
    free_Lauf(lauf);
}

TEST(Rechenweise, ASavedPortableRunCarriesItsWay) {
    const Fall f = Faelle[1];
    const Laufdaten d = daten(f);
    KavrexLauf *a = new_Lauf(), *b = new_Lauf();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(set_Rechenweise_r(a, KAVREX_PORTABEL), 1);
    ASSERT_EQ(starte(a, f, d), 1);
    Digest vorher;
    schreite(a, f, 50, vorher);
    // Without a buffer save_Lauf returns the size needed; the second call must then fill exactly
    // that many bytes.
    std::vector<unsigned char> zustand(static_cast<std::size_t>(save_Lauf(a, nullptr, 0)));
    ASSERT_EQ(save_Lauf(a, zustand.data(), static_cast<int>(zustand.size())), static_cast<int>(zustand.size()));
    EXPECT_EQ(zustand[48], KAVREX_PORTABEL);
    // b has been given neither a way nor start values; both come from the saved state.
    ASSERT_EQ(load_Lauf(b, zustand.data(), static_cast<int>(zustand.size())), 1);
    EXPECT_EQ(get_Rechenweise_r(b), KAVREX_PORTABEL);
    // Fresh digests, because vorher also holds the 50 generations before the save, which b never
    // stepped through.
    Digest da, db;
    schreite(a, f, 100, da);
    schreite(b, f, 100, db);
    EXPECT_EQ(da.ende(), db.ende());
    free_Lauf(a);
    free_Lauf(b);
}

TEST(Rechenweise, PortableRunsGiveTheSameDigestsOnEveryTarget) {
    std::string text;
    for (const Fall &f : Faelle) {
        char zeile[128];
        std::snprintf(zeile, sizeof zeile, "%s %08lx\n", f.name, static_cast<unsigned long>(portabler_Lauf(f)));
        text += zeile;
    }
    // In this mode the new digests are written and nothing is compared; the skip leaves the test
    // here.
    if (const char *ziel = std::getenv("KAVREX_PORTABEL_SCHREIBE")) {
        FILE *datei = std::fopen(ziel, "w");
        ASSERT_NE(datei, nullptr);
        std::fputs(text.c_str(), datei);
        std::fclose(datei);
        GTEST_SKIP() << "wrote the digests to " << ziel;
    }
    const std::map<std::string, std::uint32_t> soll = lies_Digests();
    // Has to come before the loop, where at() throws for a name the file lacks.
    ASSERT_EQ(soll.size(), sizeof Faelle / sizeof Faelle[0]) << KAVREX_PORTABELDATEN;
    for (const Fall &f : Faelle) EXPECT_EQ(portabler_Lauf(f), soll.at(f.name)) << f.name;
}

TEST(Rechenweise, APortableRunIsTheSameInAHostileHostEnvironment) {
    const Fall f = Faelle[2];
    const std::uint32_t standard = portabler_Lauf(f);
    setze_fremde_Umgebung();
    const std::uint32_t feindlich = portabler_Lauf(f);
    // Restored before the comparison, so that neither it nor a later test works in the foreign
    // environment.
    setze_Standardumgebung();
    EXPECT_EQ(feindlich, standard);
}

}  // namespace
