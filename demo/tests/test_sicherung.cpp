// The checkpoint's file: what it keeps comes back, and nothing else is
// taken for one: a damaged file, a file with content no run of the demo
// has, or a checkpoint of another problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "neustart.h"
#include "optionen.h"
#include "sicherung.h"

namespace {

// Lambda stays at its default of 10, so restart 1 runs with 20 offspring.
const std::vector<std::string> Aufruf = {"--dim", "2", "--restarts", "1", "--seed", "7"};

// Settings come from the parser, so they carry the same defaults as a real call. A refused command
// line is reported with EXPECT, because ASSERT cannot be used in a function that returns a value;
// the settings are then returned all the same.
Einstellungen make_Einstellungen(std::vector<std::string> argumente) {
    const Optionsergebnis o = parse_Optionen(argumente);
    EXPECT_EQ(o.befehl, Befehl::Laufen) << o.fehler;
    return o.einstellungen;
}

// Writes x in four bytes, lowest first, whatever the byte order of the machine. The caller has to
// make sure that d already holds stelle + 4 bytes, as nothing is appended.
void put_u32(std::vector<unsigned char> &d, std::size_t stelle, unsigned int x) {
    for (int i = 0; i < 4; ++i)
        d[stelle + static_cast<std::size_t>(i)] = static_cast<unsigned char>(x >> (8 * i));
}

// In restart 1 of the call Aufruf, after 3 generations of run 0 and 2 of
// run 1; the library's state is a stand-in with N, lambda and the
// generation where the library puts them.
Sicherung make_Sicherung() {
    // The numbers have to agree with each other, or decoding refuses them: 3 + 2 = 5 generations,
    // and 3 * 10 + 2 * 20 = 70 evaluations. Whoever changes one of them has to change its
    // counterparts.
    Sicherung s;
    s.lauf = 1;
    s.ergebnis.saatwert = 7;
    s.ergebnis.generationen = 5;
    s.ergebnis.bewertungen = 70;
    s.ergebnis.beste = 1.5;
    s.ergebnis.schrittweite = 0.005;
    s.ergebnis.sekunden = 0.25;
    // Neither number has an exact binary form, so a round trip through shortened decimal text
    // would show up in the comparison.
    s.ergebnis.bester_punkt = {0.1, -1.0 / 3.0};
    Laufbericht erster;
    erster.saatwert = 7;
    erster.lambda = 10;
    erster.generationen = 3;
    erster.bewertungen = 30;
    erster.beste = 2.0;
    erster.grund = Abbruchgrund::Schrittweite;
    s.ergebnis.laeufe = {erster};
    // The seed has to be the one the restart schedule gives for run 1, since decoding checks it.
    s.bericht.saatwert = get_Neustartsaatwert(7, 1);
    s.bericht.lambda = 20;
    s.bericht.generationen = 2;
    s.bericht.bewertungen = 40;
    s.bericht.beste = 1.5;
    // Gives 19, 18, ... 0: each of the 20 indices once, and in an order that cannot be mistaken
    // for an untouched default.
    for (int k = 19; k >= 0; --k) s.rangfolge.push_back(k);
    s.mit_spur = true;
    s.spurlaenge = 1234;
    s.zustand.assign(40, 0xA5);
    // N is at byte 16, lambda at 20 and the generation at 28; the other bytes are filler. The
    // generation is the 2 of the current run, not the total of 5.
    put_u32(s.zustand, 16, 2);
    put_u32(s.zustand, 20, 20);
    put_u32(s.zustand, 28, 2);
    return s;
}

TEST(Sicherung, WhatIsKeptComesBack) {
    const Einstellungen e = make_Einstellungen(Aufruf);
    const Sicherung s = make_Sicherung();
    Sicherung t;
    const Sicherungsbefund befund = decode_Sicherung(encode_Sicherung(e, s), e, &t);
    // Has to stop the test on failure, since the values below mean something only after a
    // successful decode.
    ASSERT_EQ(befund.fehler, Sicherungsfehler::Keiner) << befund.text;
    EXPECT_EQ(t.lauf, 1);
    EXPECT_EQ(t.ergebnis.saatwert, 7u);
    EXPECT_EQ(t.ergebnis.generationen, 5);
    EXPECT_EQ(t.ergebnis.bewertungen, 70);
    EXPECT_EQ(t.ergebnis.beste, 1.5);
    EXPECT_EQ(t.ergebnis.schrittweite, 0.005);
    EXPECT_EQ(t.ergebnis.sekunden, 0.25);
    EXPECT_EQ(t.ergebnis.bester_punkt, s.ergebnis.bester_punkt);
    // Guards the access to element 0 in the lines that follow.
    ASSERT_EQ(t.ergebnis.laeufe.size(), 1u);
    EXPECT_EQ(t.ergebnis.laeufe[0].generationen, 3);
    EXPECT_EQ(t.ergebnis.laeufe[0].beste, 2.0);
    EXPECT_EQ(t.ergebnis.laeufe[0].grund, Abbruchgrund::Schrittweite);
    EXPECT_EQ(t.bericht.saatwert, s.bericht.saatwert);
    EXPECT_EQ(t.bericht.lambda, 20);
    EXPECT_EQ(t.bericht.bewertungen, 40);
    EXPECT_EQ(t.rangfolge, s.rangfolge);
    EXPECT_TRUE(t.mit_spur);
    EXPECT_EQ(t.spurlaenge, 1234);
    EXPECT_EQ(t.zustand, s.zustand);
}

TEST(Sicherung, EveryTruncationFlippedByteAndTrailingByteIsDamage) {
    const Einstellungen e = make_Einstellungen(Aufruf);
    const std::vector<unsigned char> daten = encode_Sicherung(e, make_Sicherung());
    Sicherung t;
    // Starts at 0, so the empty file is covered as well.
    for (std::size_t laenge = 0; laenge < daten.size(); ++laenge) {
        const std::vector<unsigned char> kurz(daten.begin(), daten.begin() + static_cast<long>(laenge));
        EXPECT_EQ(decode_Sicherung(kurz, e, &t).fehler, Sicherungsfehler::Beschaedigt) << laenge;
    }
    for (std::size_t stelle = 0; stelle < daten.size(); ++stelle) {
        std::vector<unsigned char> gekippt = daten;
        // Flips one bit. The loop also reaches the bytes that hold the settings, so damage has to
        // be found before the settings are compared; otherwise a flipped seed would be reported as
        // another problem.
        gekippt[stelle] ^= 0x10;
        EXPECT_EQ(decode_Sicherung(gekippt, e, &t).fehler, Sicherungsfehler::Beschaedigt) << stelle;
    }
    // One byte too many is found by comparing the real size with the size in the header, and the
    // message names both.
    std::vector<unsigned char> lang = daten;
    lang.push_back(0);
    EXPECT_EQ(decode_Sicherung(lang, e, &t).text, "is damaged: it has " + std::to_string(lang.size()) +
                                                      " bytes, its header says " +
                                                      std::to_string(daten.size()));
    const std::vector<unsigned char> fremd = {'P', 'K', 3, 4};
    EXPECT_EQ(decode_Sicherung(fremd, e, &t).text, "is not a checkpoint of kavrex-demo");
}

// Content with a right CRC that no call of the demo leaves behind.
TEST(Sicherung, ContentNoRunHasIsDamageEvenWithItsCrc) {
    const Einstellungen e = make_Einstellungen(Aufruf);
    // Each row breaks a single rule of a valid checkpoint. The lambdas capture nothing, which is
    // what lets them convert to a plain function pointer.
    struct Fall {
        const char *name;
        void (*aendere)(Sicherung &);
    } faelle[] = {
        {"counts that do not add up", [](Sicherung &s) { s.ergebnis.generationen = 6; }},
        {"a restart off the schedule", [](Sicherung &s) { s.bericht.saatwert += 1; }},
        {"a first run of another seed", [](Sicherung &s) { s.ergebnis.laeufe[0].saatwert = 8; }},
        {"a ranking that repeats an index", [](Sicherung &s) { s.rangfolge[1] = s.rangfolge[0]; }},
        {"a ranking of too few", [](Sicherung &s) { s.rangfolge.pop_back(); }},
        {"a library state of another N", [](Sicherung &s) { put_u32(s.zustand, 16, 3); }},
        {"a library state of another generation", [](Sicherung &s) { put_u32(s.zustand, 28, 1); }},
        {"a library state too short to be one", [](Sicherung &s) { s.zustand.resize(20); }},
        {"a negative trace length", [](Sicherung &s) { s.spurlaenge = -1; }},
        {"an infinite best point", [](Sicherung &s) { s.ergebnis.bester_punkt[1] = 1e308 * 10; }},
    };
    for (const Fall &f : faelle) {
        // A new copy for each row, so that one change does not carry over into the next case.
        Sicherung s = make_Sicherung();
        f.aendere(s);
        Sicherung t;
        // The change is made before encoding, so the checksum matches the altered content and only
        // the checks on the content itself can refuse it. The value 1e308 * 10 overflows to
        // infinity, for example.
        const Sicherungsbefund befund = decode_Sicherung(encode_Sicherung(e, s), e, &t);
        EXPECT_EQ(befund.fehler, Sicherungsfehler::Beschaedigt) << f.name;
        // rfind with position 0 looks only at the start of the text, so this tests for a prefix.
        EXPECT_EQ(befund.text.rfind("is damaged: ", 0), 0u) << f.name << ": " << befund.text;
    }
}

TEST(Sicherung, AnotherProblemIsNamedAndOptionsThatOnlyStopTheRunMayDiffer) {
    const std::vector<unsigned char> daten = encode_Sicherung(make_Einstellungen(Aufruf), make_Sicherung());
    // The last row sets limits the kept run has already passed: 5 generations against 3, a best of
    // 1.5 against target 2, sigma 0.005 against 0.1, and restart 1 against none allowed. The
    // checkpoint is still accepted, because these options do not change the path of the search.
    struct Fall {
        std::vector<std::string> argumente;
        const char *text;  // "" when the checkpoint is taken
    } faelle[] = {
        {{"--dim", "3"}, "holds a run with --dim 2, not --dim 3"},
        {{"--function", "rastrigin"}, "holds a run with --function sphere, not --function rastrigin"},
        {{"--lambda", "12"}, "holds a run with --lambda 10, not --lambda 12"},
        {{"--box", "-4,0.1"}, "holds a run with --box -5,5, not --box -4,0.1"},
        {{"--start", "0.5"}, "holds a run with another --start"},
        {{"--spread", "1,2"}, "holds a run with another --spread"},
        {{"--seed", "8"}, "holds a run with --seed 7, not --seed 8"},
        {{"--max-generations", "3", "--target", "2", "--min-sigma", "0.1", "--restarts", "0", "--jobs", "3"},
         ""},
    };
    for (const Fall &f : faelle) {
        std::vector<std::string> argumente = Aufruf;
        // The case's options go behind those of Aufruf, and the later one counts: "--dim 2 ...
        // --dim 3" gives N = 3.
        argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
        Sicherung t;
        const Sicherungsbefund befund = decode_Sicherung(daten, make_Einstellungen(argumente), &t);
        EXPECT_EQ(befund.text, f.text);
        // An empty text has the terminating zero as its first character, so *f.text is false
        // exactly for the accepted case.
        EXPECT_EQ(befund.fehler, *f.text ? Sicherungsfehler::Andere_Aufgabe : Sicherungsfehler::Keiner)
            << f.text;
    }
    // Without --seed the checkpoint's seed goes on.
    Sicherung t;
    EXPECT_EQ(decode_Sicherung(daten, make_Einstellungen({"--dim", "2", "--restarts", "1"}), &t).fehler,
              Sicherungsfehler::Keiner);
    EXPECT_EQ(t.ergebnis.saatwert, 7u);
}

TEST(Sicherung, ChecksumIsZlibsCrc32) {
    // These nine digits are the customary check input for CRC-32, and 0xCBF43926 is the published
    // result.
    const std::string text = "123456789";
    EXPECT_EQ(get_Pruefsumme(reinterpret_cast<const unsigned char *>(text.data()), text.size()), 0xCBF43926u);
}

}  // namespace
