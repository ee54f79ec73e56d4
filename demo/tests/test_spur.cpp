// The trace's columns and numbers, which the plot module reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "spur.h"

namespace {

// The largest seed shows that it is printed as unsigned; as a signed 32-bit number it would read
// -1.
TEST(Spur, TitleGivesTheSeedAndHeaderNamesTheColumns) {
    EXPECT_EQ(format_Spurtitel("1.1.3.43", 4294967295u), "# Kavrex 1.1.3.43, seed 4294967295");
    EXPECT_EQ(format_Spurkopf(3), "generation,evaluations,best_of_generation,best_so_far,sigma,x0,x1,x2");
}

TEST(Spur, EachRestartBeginsWithALineNamingItsSeedAndPopsize) {
    const std::string pfad = ::testing::TempDir() + "spur_neustart.csv";
    const std::vector<double> punkt = {0.5};
    Spur s;
    ASSERT_TRUE(open_Spur(s, pfad, 1, "1.1.3.43"));
    long g = 0;
    // Runs 0 and 1 write two rows each, so a restart line has to appear when the run number
    // changes and not once per row.
    for (int lauf : {0, 0, 1, 1, 2}) {
        ++g;
        // Seed and offspring count follow the run number: 7, 8, 9 and 10, 20, 40.
        write_Spur(
            s, {g, 10 * g, 1.0, 1.0, 0.01, &punkt, 7u + static_cast<unsigned int>(lauf), lauf, 10 << lauf});
    }
    // The file has to be closed before it is read, or buffered rows could be missing.
    ASSERT_TRUE(close_Spur(s));
    std::ifstream datei(pfad);
    std::vector<std::string> kommentare;
    for (std::string zeile; std::getline(datei, zeile);)
        if (zeile[0] == '#') kommentare.push_back(zeile);
    EXPECT_EQ(kommentare,
              (std::vector<std::string>{"# Kavrex 1.1.3.43, seed 7", "# restart 1, seed 8, popsize 20",
                                        "# restart 2, seed 9, popsize 40"}));
    std::remove(pfad.c_str());
}

// Reads in binary mode, so that the size of the text equals the number of bytes in the file on
// systems that translate line ends too.
std::string read_Text(const std::string &pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream text;
    text << datei.rdbuf();
    return text.str();
}

// A resumed run writes on from the length its checkpoint counted, over
// whatever the stopped call wrote after it.
TEST(Spur, ContinuedTraceIsCutBackToTheCountedLength) {
    const std::string pfad = ::testing::TempDir() + "spur_weiter.csv";
    const std::vector<double> punkt = {0.5};
    // The report holds only a pointer to punkt, which therefore has to outlive each use of the
    // report.
    auto make_Bericht = [&](long g, double beste) {
        return Generationsbericht{g, 10 * g, beste, beste, 0.01, &punkt, 7u, 0, 10};
    };
    Spur s;
    ASSERT_TRUE(open_Spur(s, pfad, 1, "1.1.3.43"));
    write_Spur(s, make_Bericht(1, 4.0));
    // Taken between the two rows, this length covers the head and generation 1 but not generation
    // 2.
    const long long gezaehlt = s.laenge;
    write_Spur(s, make_Bericht(2, 3.0));
    ASSERT_TRUE(close_Spur(s));
    const std::string vorher = read_Text(pfad);
    EXPECT_EQ(static_cast<long long>(vorher.size()), s.laenge);

    Spur weiter;
    // An empty text means success; otherwise it says what went wrong.
    ASSERT_EQ(continue_Spur(weiter, pfad, 1, "1.1.3.43", gezaehlt, 0), "");
    // Generation 2 now has a best of 2.0 instead of 3.0, so a leftover of the old row would show
    // in the comparison.
    write_Spur(weiter, make_Bericht(2, 2.0));
    ASSERT_TRUE(close_Spur(weiter));
    EXPECT_EQ(read_Text(pfad), vorher.substr(0, static_cast<std::size_t>(gezaehlt)) +
                                   format_Spurzeile(make_Bericht(2, 2.0)) + "\n");

    Spur zu_kurz;
    // The file is far shorter than 1000000 bytes, so it cannot hold the counted rows and has to be
    // refused.
    EXPECT_NE(continue_Spur(zu_kurz, pfad, 1, "1.1.3.43", 1000000, 0), "");
    close_Spur(zu_kurz);
    std::remove(pfad.c_str());
}

TEST(Spur, RowsCarryNumbersThatReadBackExactly) {
    const std::vector<double> punkt = {0.1, -1.0 / 3.0, 2e-300};
    const Generationsbericht b = {
        17, 170, std::numeric_limits<double>::quiet_NaN(), 1.0 / 7.0, 0.01, &punkt, 5, 0, 10};
    std::stringstream zeile(format_Spurzeile(b));
    std::vector<std::string> felder;
    for (std::string feld; std::getline(zeile, feld, ',');) felder.push_back(feld);
    // Five fixed columns and three coordinates.
    ASSERT_EQ(felder.size(), 8u);
    EXPECT_EQ(felder[0], "17");
    EXPECT_EQ(felder[1], "170");
    EXPECT_EQ(felder[2], "nan");
    const double erwartet[] = {1.0 / 7.0, 0.01, 0.1, -1.0 / 3.0, 2e-300};
    // Compares for equality without a tolerance, from best_so_far in column 3 on. That holds only
    // if enough digits are written, up to 17 for a double.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::strtod(felder[3 + i].c_str(), nullptr), erwartet[i]);
}

}  // namespace
