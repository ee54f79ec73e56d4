// The host loop: the only part of the demo that calls the library.
#ifndef KAVREX_DEMO_OPTIMIERUNG_H
#define KAVREX_DEMO_OPTIMIERUNG_H

#include <functional>
#include <string>
#include <vector>

#include "funktionen.h"
#include "neustart.h"
#include "optionen.h"

// What one evaluated generation leaves behind.
struct Generationsbericht {
    long generation;              // as the library counts: 1 for the first
    long bewertungen;             // evaluations so far, this generation's included
    double beste_der_generation;  // not a number if every evaluation failed
    double beste_bisher;
    double schrittweite;                      // the sigma this generation was drawn with
    const std::vector<double> *bester_punkt;  // where beste_bisher was found
    unsigned int saatwert;                    // the seed this run started from
    int lauf;                                 // 0 for the first run, k for the k-th restart
    int lambda;                               // offspring per generation of this run
};

enum class Abbruchgrund { Ziel, Generationsgrenze, Schrittweite, Fehler };

// One run of the call: the first, or a restart.
struct Laufbericht {
    unsigned int saatwert = 0;
    int lambda = 0;
    long generationen = 0;
    long bewertungen = 0;
    double beste = 0;
    Abbruchgrund grund = Abbruchgrund::Fehler;
};

struct Laufergebnis {
    Abbruchgrund grund = Abbruchgrund::Fehler;
    std::string fehler;  // for Abbruchgrund::Fehler
    double beste = 0;
    std::vector<double> bester_punkt;
    long bewertungen = 0;
    long generationen = 0;
    double schrittweite = 0;
    double sekunden = 0;
    unsigned int saatwert = 0;  // the first run's, given or the clock's, read back from the library
    bool gestartet = false;
    std::vector<Laufbericht> laeufe;
};

struct Sicherung;
struct KavrexLauf;  // kavrex.h's, which the parts without library calls do not see

// The run object every run of the call goes on; with fortsetzung, holding
// that checkpoint's run.  NULL when its memory cannot be had or the library
// refuses the checkpoint's state.
KavrexLauf *make_Lauf(const Sicherung *fortsetzung);

// Runs the strategy on p from the settings until the target, the
// generation limit or the step-size floor stops it, then up to
// e.neustarts restarts after a stop at the floor, and calls beobachter
// once per evaluated generation (generations and evaluations counted over
// all runs).  With fortsetzung (the checkpoint lauf was made from) it goes
// on after the checkpoint's generation as the call that wrote it would
// have.  With e.sicherung set, sichern gets the state after every
// e.sicherungsabstand-th generation and after the last of each run, and
// returns "" or why it could not keep it, which ends the call with an
// error.  Leaves no run active on lauf.
Laufergebnis run_Optimierung(KavrexLauf *lauf, const Einstellungen &e, const Problem &p,
                             const Sicherung *fortsetzung,
                             const std::function<void(const Generationsbericht &)> &beobachter,
                             const std::function<std::string(Sicherung &)> &sichern);

#endif
