// The command line: what a good one gives, and that every bad one is
// refused with a line naming the option and what it accepts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "optionen.h"

namespace {

// The default box is [-5, 5], so its centre gives ten zeros for N = 10. Start point and spread
// come back as full lists of N values, even though no option was given.
TEST(Optionen, DefaultsResolveToTheBoxCentreAndOneSpreadPerParameter) {
    const Optionsergebnis o = parse_Optionen({});
    ASSERT_EQ(o.befehl, Befehl::Laufen) << o.fehler;
    const Einstellungen &e = o.einstellungen;
    EXPECT_EQ(e.funktion, Funktionsart::Kugel);
    EXPECT_EQ(e.n, 10);
    EXPECT_EQ(e.lambda, 10);
    EXPECT_EQ(e.startpunkt, std::vector<double>(10, 0.0));
    EXPECT_EQ(e.streuung, std::vector<double>(10, 10.0));
}

TEST(Optionen, ValuesAfterTheOptionOrAfterAnEqualsSign) {
    // Both spellings carry the same values, so one set of expectations serves for both. The values
    // "-2,4" and "-1" begin with a dash and still have to be read as values of the option before
    // them, not as options.
    const std::vector<std::vector<std::string>> schreibweisen = {
        {"--function", "rastrigin", "--dim",    "3",     "--box",      "-2,4", "--start",  "0,1,2",
         "--spread",   "0.5",       "--lambda", "12",    "--jobs",     "3",    "--target", "-1",
         "--trace",    "t.csv",     "--plot",   "p.svg", "--restarts", "4",    "--quiet"},
        {"--function=rastrigin", "--dim=3", "--box=-2,4", "--start=0,1,2", "--spread=0.5", "--lambda=12",
         "--jobs=3", "--target=-1", "--trace=t.csv", "--plot=p.svg", "--restarts=4", "--quiet"},
    };
    for (const auto &argumente : schreibweisen) {
        const Optionsergebnis o = parse_Optionen(argumente);
        ASSERT_EQ(o.befehl, Befehl::Laufen) << o.fehler;
        const Einstellungen &e = o.einstellungen;
        EXPECT_EQ(e.funktion, Funktionsart::Rastrigin);
        EXPECT_EQ(e.n, 3);
        EXPECT_EQ(e.untergrenze, -2.0);
        EXPECT_EQ(e.obergrenze, 4.0);
        EXPECT_EQ(e.startpunkt, (std::vector<double>{0, 1, 2}));
        // One --spread number is repeated for each of the N = 3 parameters.
        EXPECT_EQ(e.streuung, (std::vector<double>{0.5, 0.5, 0.5}));
        EXPECT_EQ(e.lambda, 12);
        EXPECT_EQ(e.jobs, 3);
        EXPECT_EQ(e.ziel, -1.0);
        EXPECT_EQ(e.spur, "t.csv");
        EXPECT_EQ(e.bild, "p.svg");
        EXPECT_EQ(e.neustarts, 4);
        EXPECT_TRUE(e.still);
    }
}

TEST(Optionen, SeedTakesTheWholeUnsignedRangeAndIsOtherwiseTheClocks) {
    // The flag, not the number, tells whether a seed was given, because 0 is itself a valid seed.
    EXPECT_FALSE(parse_Optionen({}).einstellungen.saatwert_gegeben);
    // 4294967295 is 2^32 - 1, the largest seed. The last case has 13 characters but the same
    // value, so the range check has to go by the value and not by the number of digits.
    for (const auto &fall : {std::pair<const char *, unsigned int>{"0", 0u},
                             {"42", 42u},
                             {"4294967295", 4294967295u},
                             {"0004294967295", 4294967295u}}) {
        const Optionsergebnis o = parse_Optionen({"--seed", fall.first});
        // Later expectations would only repeat the failure if the line was refused, so the test
        // stops here and prints the parser's message.
        ASSERT_EQ(o.befehl, Befehl::Laufen) << fall.first << ": " << o.fehler;
        EXPECT_TRUE(o.einstellungen.saatwert_gegeben);
        EXPECT_EQ(o.einstellungen.saatwert, fall.second) << fall.first;
    }
}

// While "--spread 1,2" is being read, N is still the default 10, and two values would be refused.
// The count can therefore be compared with N only after the last argument: here 2 values against N
// = 2.
TEST(Optionen, ListsAreCheckedAgainstTheFinalDimension) {
    // --dim may come after the lists it sizes.
    const Optionsergebnis o = parse_Optionen({"--spread", "1,2", "--dim", "2"});
    ASSERT_EQ(o.befehl, Befehl::Laufen) << o.fehler;
    EXPECT_EQ(o.einstellungen.streuung, (std::vector<double>{1, 2}));
}

TEST(Optionen, HelpAndVersionWinOverEverythingBeforeIt) {
    EXPECT_EQ(parse_Optionen({"--dim", "4", "--help"}).befehl, Befehl::Hilfe);
    // The "--dim 0" after -h would be an error by itself, so arguments behind a help request must
    // not turn it into a failure.
    EXPECT_EQ(parse_Optionen({"--dim", "4", "-h", "--dim", "0"}).befehl, Befehl::Hilfe);
    EXPECT_EQ(parse_Optionen({"--quiet", "--version"}).befehl, Befehl::Version);
    // The option takes no value, so a value attached to it is an error even though the name alone
    // would win.
    EXPECT_EQ(parse_Optionen({"--version=1"}).befehl, Befehl::Fehler);
}

TEST(Optionen, HelpListsEveryOptionOfTheTableWithinEightyColumns) {
    const std::string hilfe = get_Hilfetext();
    const std::vector<std::string> namen = get_Optionsliste();
    // A lower bound lets the table grow without a change here; the loop below picks up new options
    // by itself.
    EXPECT_GE(namen.size(), 19u);
    // The blanks on both sides make the whole name match. Without them --checkpoint would also be
    // found inside --checkpoint-every, and its own missing entry would go unnoticed.
    for (const std::string &name : namen) EXPECT_NE(hilfe.find(" " + name + " "), std::string::npos) << name;
    EXPECT_NE(hilfe.find("-h, --help"), std::string::npos);
    EXPECT_NE(hilfe.find("(default 10000)"), std::string::npos);
    std::istringstream zeilen(hilfe);
    // getline drops the line end, so 79 characters leave the last of 80 columns free.
    for (std::string zeile; std::getline(zeilen, zeile);) EXPECT_LE(zeile.size(), 79u) << zeile;
}

TEST(Optionen, PlotTakesEveryPictureFormatInAnyCase) {
    // Only the last ending counts, as "d.x.png" shows, and letter case is ignored when it is
    // compared. The name itself must be kept as typed, since it may name a file on a system that
    // tells "A.PNG" from "a.png".
    for (const char *datei : {"a.png", "a.svg", "a.pdf", "A.PNG", "b.Svg", "c.PdF", "d.x.png"}) {
        const Optionsergebnis o = parse_Optionen({"--plot", datei});
        EXPECT_EQ(o.befehl, Befehl::Laufen) << datei << ": " << o.fehler;
        EXPECT_EQ(o.einstellungen.bild, datei);
    }
}

TEST(Optionen, BadCommandLinesNameTheOptionAndWhatItAccepts) {
    // The table covers two kinds of error. The first concerns one value by itself: a wrong form, a
    // number out of range, or one too large for its type, such as 1e999, which must not pass as
    // infinity. With "--dim=" the empty text after the sign is the value, so the "5" behind it is
    // not used in its place. The second kind needs several options together: a start point against
    // the box, the length of a list against N, and two outputs sharing one file name.
    struct Fall {
        std::vector<std::string> argumente;
        const char *meldung;
    } faelle[] = {
        {{"--function", "cube"},
         "--function: expected sphere, ellipsoid, rotated-ellipsoid, rosenbrock, rastrigin, got 'cube'"},
        {{"--dim", "0"}, "--dim: expected an integer from 1 to 1000, got '0'"},
        {{"--dim", "1001"}, "--dim: expected an integer from 1 to 1000, got '1001'"},
        {{"--dim", "3x"}, "--dim: expected an integer from 1 to 1000, got '3x'"},
        {{"--dim=", "5"}, "--dim: expected an integer from 1 to 1000, got ''"},
        {{"--lambda", "1"}, "--lambda: expected an integer from 2 to 1000, got '1'"},
        {{"--jobs", "0"}, "--jobs: expected an integer from 1 to 256, got '0'"},
        {{"--box", "5,-5"}, "--box: expected LO,HI with finite numbers LO < HI, got '5,-5'"},
        {{"--box", "1,1"}, "--box: expected LO,HI with finite numbers LO < HI, got '1,1'"},
        {{"--box", "0,inf"}, "--box: expected LO,HI with finite numbers LO < HI, got '0,inf'"},
        {{"--box", "0,1,2"}, "--box: expected LO,HI with finite numbers LO < HI, got '0,1,2'"},
        {{"--spread", "1,-1"},
         "--spread: expected one positive number or N comma-separated positive numbers, got '1,-1'"},
        {{"--spread", "nan"},
         "--spread: expected one positive number or N comma-separated positive numbers, got 'nan'"},
        {{"--start", "1,,2"},
         "--start: expected one number or N comma-separated numbers, inside the box, got '1,,2'"},
        {{"--target", "1e999"}, "--target: expected a finite number, got '1e999'"},
        {{"--min-sigma", "-1"}, "--min-sigma: expected a number of at least 0, got '-1'"},
        {{"--max-generations", "0"}, "--max-generations: expected an integer from 1 to 100000000, got '0'"},
        {{"--plot", "out.jpg"}, "--plot: expected a file name ending in .png, .svg or .pdf, got 'out.jpg'"},
        {{"--plot", ".png"}, "--plot: expected a file name ending in .png, .svg or .pdf, got '.png'"},
        {{"--plot", "png"}, "--plot: expected a file name ending in .png, .svg or .pdf, got 'png'"},
        {{"--trace", ""}, "--trace: expected a file name, e.g. trace.csv, got ''"},
        {{"--seed", "4294967296"}, "--seed: expected an integer from 0 to 4294967295, got '4294967296'"},
        {{"--seed", "-1"}, "--seed: expected an integer from 0 to 4294967295, got '-1'"},
        {{"--seed", "+7"}, "--seed: expected an integer from 0 to 4294967295, got '+7'"},
        {{"--seed", "1e3"}, "--seed: expected an integer from 0 to 4294967295, got '1e3'"},
        {{"--seed", "99999999999999999999"},
         "--seed: expected an integer from 0 to 4294967295, got '99999999999999999999'"},
        {{"--seed="}, "--seed: expected an integer from 0 to 4294967295, got ''"},
        {{"--restarts", "11"}, "--restarts: expected an integer from 0 to 10, got '11'"},
        {{"--restarts", "-1"}, "--restarts: expected an integer from 0 to 10, got '-1'"},
        {{"--eval-delay", "-5"},
         "--eval-delay: expected an integer number of milliseconds from 0 to 60000, got '-5'"},
        {{"--dim"}, "--dim needs a value: an integer from 1 to 1000"},
        {{"--quiet=yes"}, "--quiet takes no value, got 'yes'"},
        {{"--start", "9"}, "--start: expected values inside the box [-5, 5], got 9"},
        {{"--box", "0,1", "--start", "-0.5"}, "--start: expected values inside the box [0, 1], got -0.5"},
        {{"--start", "1,2"}, "--start: expected 1 or N = 10 comma-separated numbers, got 2"},
        {{"--dim", "3", "--spread", "1,2,3,4"},
         "--spread: expected 1 or N = 3 comma-separated numbers, got 4"},
        {{"--trace", "a.svg", "--plot", "a.svg"},
         "--plot: expected a file other than the --trace file, got 'a.svg'"},
        {{"--trace", "a.csv", "--checkpoint", "a.csv"},
         "--checkpoint: expected a file other than the --trace and --plot files, got 'a.csv'"},
        {{"--checkpoint-every", "0"}, "--checkpoint-every: expected an integer from 1 to 1000000, got '0'"},
    };
    for (const Fall &f : faelle) {
        const Optionsergebnis o = parse_Optionen(f.argumente);
        // The expected message labels the failing row, as the rows have no names.
        EXPECT_EQ(o.befehl, Befehl::Fehler) << f.meldung;
        // The whole text is compared, so a changed range or wording in the parser needs the same
        // change in the table.
        EXPECT_EQ(o.fehler, f.meldung);
    }
}

// The three arguments stand for a long name, a short name and a word without a dash.
TEST(Optionen, UnknownOptionsAndStrayArgumentsListTheAcceptedOptions) {
    for (const char *argument : {"--frobnicate", "-n", "sphere"}) {
        const Optionsergebnis o = parse_Optionen({argument});
        EXPECT_EQ(o.befehl, Befehl::Fehler);
        // The refused argument has to appear in quotes, exactly as it was typed.
        EXPECT_NE(o.fehler.find(std::string("'") + argument + "'"), std::string::npos) << o.fehler;
        // Three names in a row also fix the order in which the message lists the options.
        EXPECT_NE(o.fehler.find("--function, --dim, --lambda"), std::string::npos) << o.fehler;
        // The message must stay on one line, however many options it lists.
        EXPECT_EQ(o.fehler.find('\n'), std::string::npos);
    }
}

}  // namespace
