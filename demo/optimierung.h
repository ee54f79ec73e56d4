// The host loop: the only part of the demo that calls the library.
#ifndef KAVREX_DEMO_OPTIMIERUNG_H
#define KAVREX_DEMO_OPTIMIERUNG_H

#include <functional>
#include <string>
#include <vector>

#include "funktionen.h"
#include "optionen.h"

// What one evaluated generation leaves behind.
struct Generationsbericht {
    long generation;              // as the library counts: 1 for the first
    long bewertungen;             // evaluations so far, this generation's included
    double beste_der_generation;  // not a number if every evaluation failed
    double beste_bisher;
    double schrittweite;          // the sigma this generation was drawn with
    const std::vector<double> *bester_punkt;  // where beste_bisher was found
    unsigned int saatwert;        // the seed the run started from
};

enum class Abbruchgrund { Ziel, Generationsgrenze, Schrittweite, Fehler };

struct Laufergebnis {
    Abbruchgrund grund = Abbruchgrund::Fehler;
    std::string fehler;  // for Abbruchgrund::Fehler
    double beste = 0;
    std::vector<double> bester_punkt;
    long bewertungen = 0;
    long generationen = 0;
    double schrittweite = 0;
    double sekunden = 0;
    unsigned int saatwert = 0;  // given or the clock's, read back from the library
    bool gestartet = false;
};

// Runs the strategy on p from the settings until the target, the
// generation limit or the step-size floor stops it, and calls beobachter
// once per evaluated generation.  Leaves no run active.
Laufergebnis run_Optimierung(const Einstellungen &e, const Problem &p,
                             const std::function<void(const Generationsbericht &)> &beobachter);

#endif
