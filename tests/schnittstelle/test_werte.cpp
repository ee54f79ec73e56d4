// The single-value exports and the matrix printer, through the library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hilfen/host_umgebung.h"
#include "kavrex.h"
#include "version.h"

namespace {

TEST(Werte, VersionTextIsTheLibrarysOwnAndStable) {
    const char *text = get_DllVersion();
    EXPECT_STREQ(text, "1.1.3.43");
    EXPECT_EQ(get_DllVersion(), text);
}

// The header's macros describe the library that was built, whose numbers
// come from version.h.
TEST(Werte, HeaderVersionMacrosAgreeWithTheLibrary) {
    EXPECT_STREQ(KAVREX_VERSION, get_DllVersion());
    const long vernum = (KAVREX_VERSION_HAUPT << 24) | (KAVREX_VERSION_NEBEN << 16) |
                        (KAVREX_VERSION_STAND << 8) | KAVREX_VERSION_BAU;
    EXPECT_EQ(KAVREX_VERNUM, vernum);
    unsigned int t[4] = {};
    ASSERT_EQ(std::sscanf(get_DllVersion(), "%u.%u.%u.%u", &t[0], &t[1], &t[2], &t[3]), 4);
    EXPECT_EQ(KAVREX_VERNUM, static_cast<long>((t[0] << 24) | (t[1] << 16) | (t[2] << 8) | t[3]));
}

// Hosts compare the number in the preprocessor, so it must be a plain
// integer constant there.
#if !(KAVREX_VERNUM >= 0x01000000)
#  error "KAVREX_VERNUM is no integer constant for #if"
#endif

TEST(Werte, OffspringCountIsEchoedButRowsServedStayTen) {
    for (int anzahl : {7, 0, 10, 11, 1000, -1, -2147483647 - 1}) {
        EXPECT_EQ(set_AnzahlMaximaleNachkommen(anzahl), anzahl);
        EXPECT_EQ(get_AnzahlMaximaleNachkommen(), 10);
    }
    set_AnzahlMaximaleNachkommen(0);
}

struct Druckfall {
    const char *name;
    std::vector<std::vector<double>> werte;
    bool ohne_matrix;
    int rows, cols;
    const char *erwartet;
};

std::string drucke(const Druckfall &f) {
    std::vector<double *> zeilen;
    std::vector<std::vector<double>> werte = f.werte;
    for (auto &z : werte) zeilen.push_back(z.data());
    Matrix m = f.ohne_matrix ? nullptr : zeilen.data();
    testing::internal::CaptureStdout();
    print_Matrix(m, f.rows, f.cols);
    return testing::internal::GetCapturedStdout();
}

const Druckfall Druckfaelle[] = {
    {"one row", {{1.5, -2.0}}, false, 1, 2, "MatrixDimension: 1x2\n1.500(0,0)  -2.000(0,1)  \n"},
    {"two rows",
     {{0.0, 12.3456}, {-0.0004, 1234567.0}},
     false,
     2,
     2,
     "MatrixDimension: 2x2\n0.000(0,0)  12.346(0,1)  \n-0.000(1,0)  1234567.000(1,1)  \n"},
    {"part of a larger matrix",
     {{1, 2, 3}, {4, 5, 6}},
     false,
     1,
     2,
     "MatrixDimension: 1x2\n1.000(0,0)  2.000(0,1)  \n"},
    {"no rows", {{1, 2, 3, 4, 5}}, false, 0, 5, "MatrixDimension: 0x5\n"},
    {"no columns", {{1}, {2}}, false, 2, 0, "MatrixDimension: 2x0\n\n\n"},
    {"null matrix", {}, true, 2, 2, "MatrixDimension: 2x2\n"},
    {"negative rows", {{1, 2, 3}}, false, -1, 3, "MatrixDimension: -1x3\n"},
    {"negative columns", {{1, 2}}, false, 2, -1, "MatrixDimension: 2x-1\n"},
    // 1.0005 is stored as 1.000499999...: three decimals round it down.
    {"rounding to three decimals",
     {{1.0005, 2.0005}},
     false,
     1,
     2,
     "MatrixDimension: 1x2\n1.000(0,0)  2.001(0,1)  \n"},
};

TEST(PrintMatrix, WritesTheExactText) {
    for (const Druckfall &f : Druckfaelle) EXPECT_EQ(drucke(f), f.erwartet) << f.name;
}

TEST(PrintMatrix, HostRoundingModeDoesNotChangeTheDigitsAndIsHandedBack) {
    setze_fremde_Umgebung();
    Umgebungsbild vorher = lies_Umgebung();
    std::string text = drucke(Druckfaelle[8]);
    Umgebungsbild nachher = lies_Umgebung();
    setze_Standardumgebung();
    EXPECT_EQ(text, Druckfaelle[8].erwartet);
    EXPECT_TRUE(vorher == nachher) << beschreibe(vorher) << " became " << beschreibe(nachher);
}

}  // namespace

namespace {

// A host in the default environment with a flag of its own raised: the
// library's arithmetic raises others (inexact at least), and the host must
// see its own flag and nothing else afterwards.
TEST(Gleitkomma, HostFlagsSurviveAndTheLibrarysDoNotLeak) {
    setze_Standardumgebung();
    std::feraiseexcept(FE_DIVBYZERO);
    const Umgebungsbild vorher = lies_Umgebung();
    const double x[2] = {1, 2}, lo[2] = {0, 0}, hi[2] = {3, 3}, s[2] = {1, 1};
    ASSERT_EQ(set_Startwerte(x, lo, hi, nullptr, s, nullptr, 2), 1);
    double y[2];
    EXPECT_EQ(get_Nachkommen_y(y, 0), 1);
    const int rang[] = {0};
    EXPECT_EQ(set_BesteNachkommen(rang, 1), 1);
    Nachkommen satz[10];
    EXPECT_EQ(get_Nachkommen(satz), 1);
    const Umgebungsbild nachher = lies_Umgebung();
    freeDll();
    setze_Standardumgebung();
    EXPECT_TRUE(vorher == nachher) << beschreibe(vorher) << " became " << beschreibe(nachher);
    EXPECT_EQ(nachher.flaggen, FE_DIVBYZERO);
}

}  // namespace
