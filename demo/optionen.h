// The demo's command line.
#ifndef KAVREX_DEMO_OPTIONEN_H
#define KAVREX_DEMO_OPTIONEN_H

#include <string>
#include <vector>

#include "funktionen.h"

// The settings of one demo run.  After parse_Optionen, startpunkt and
// streuung hold exactly n values each.
struct Einstellungen {
    Funktionsart funktion = Funktionsart::Kugel;
    int n = 10;
    int lambda = 10;
    double untergrenze = -5.0;
    double obergrenze = 5.0;
    std::vector<double> startpunkt;  // empty until resolved: the box centre
    std::vector<double> streuung = {10.0};
    long max_generationen = 10000;
    double ziel = 1e-10;
    double min_schrittweite = 1e-12;
    std::string spur;  // trace file, "" for none
    std::string bild;  // plot file, "" for none
    int jobs = 1;
    int zeilenabstand = 100;  // generations between progress lines off a terminal
    int verzoegerung_ms = 0;
    bool still = false;
    bool saatwert_gegeben = false;  // false: the library seeds the run from the clock
    bool portabel = false;          // the library's own mathematical functions: the same run everywhere
    unsigned int saatwert = 0;
    int neustarts = 0;            // further runs after one that ends on its step size
    std::string sicherung;        // checkpoint file, "" for none
    int sicherungsabstand = 100;  // generations between checkpoints
};

enum class Befehl { Laufen, Hilfe, Version, Fehler };

struct Optionsergebnis {
    Befehl befehl = Befehl::Laufen;
    Einstellungen einstellungen;
    std::string fehler;  // one line naming the option and what it accepts
};

// argumente without the program name.
Optionsergebnis parse_Optionen(const std::vector<std::string> &argumente);

// The names of all long options, in the order of the help text.
std::vector<std::string> get_Optionsliste();

std::string get_Hilfetext();

#endif
