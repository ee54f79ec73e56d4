// Start and end of a run.
#ifndef KAVREX_STRATEGIE_LAUF_H
#define KAVREX_STRATEGIE_LAUF_H

#include <cstdint>

struct Strategiezustand;
struct KavrexLauf;

// What the host hands to a run start.  Reservewerte and Parameterzeiger may
// be null; the library keeps them but never uses them.
struct Startwerte {
    const double *Startwert;
    const double *Untergrenze;
    const double *Obergrenze;
    const double *Reservewerte;
    const double *Startstreuung;
    void *const *Parameterzeiger;
    int AnzahlParameter;
};

// The largest offspring count of a run: a start refuses a larger setting
// rather than reach for the memory of billions of offspring.
const int Groesste_Nachkommenzahl = 1000000;

// Starts a run of z with the uniform generator seeded from seed and generates
// generation 1: prepare_Lauf, then begin_Lauf.
int start_Lauf(Strategiezustand &z, const Startwerte &werte, std::uint32_t seed);

// The part of a start that can refuse: checks the arguments and the offspring
// count setting and takes the run's storage with the host's arrays copied.
// Returns 1, or 0 with nothing changed when a run is active, the arguments
// cannot give a finite run, the requested offspring count is negative or
// above Groesste_Nachkommenzahl, or the memory cannot be had.  Only
// begin_Lauf may follow a 1.
int prepare_Lauf(Strategiezustand &z, const Startwerte &werte);

// The rest of the start, which cannot fail: seeds the generator from seed,
// sets the constants, maps the start point and generates generation 1.
void begin_Lauf(Strategiezustand &z, std::uint32_t seed);

// Ends the run of z, if any, releasing all its storage.
void end_Lauf(Strategiezustand &z);

// Whether a start from werte can give a finite run (what start_Lauf checks
// of its arguments).
bool check_Startwerte(const Startwerte &werte);

// The storage of a run of n parameters and lambda offspring in z, all zero;
// false when it cannot be had, and then free_Laufspeicher releases what was.
bool alloc_Laufspeicher(Strategiezustand &z, int n, int lambda);
void free_Laufspeicher(Strategiezustand &z);

// The strategy's constants, fixed functions of N, and the quality slots.
void init_Konstanten(Strategiezustand &z);

// A run object with no run, the default offspring count and no seed;
// nullptr when its memory cannot be had.
KavrexLauf *alloc_Lauf();
// Ends the object's run, if any, and releases it; nullptr does nothing.
void release_Lauf(KavrexLauf *lauf);

#endif
