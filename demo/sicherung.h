// The demo's checkpoint: the library's saved run and what the demo itself
// must know to go on with it as if it had never stopped.  Little-endian
// throughout, the same file from every target:
//   offset 0   8 bytes  "KAVRDEMO"
//          8   u32      format version, 1
//         12   u64      total length in bytes, the CRC included
//         20   the problem: u32 length and the bytes of the function's
//              name, u32 N, u32 lambda of the first run, f64 LO, f64 HI,
//              N f64 start values, N f64 spreads, u32 seed of the first run
//              the progress: u32 restart index k of the run in progress,
//              over all runs i64 generations, i64 evaluations, f64 best
//              quality, f64 step size of the last generation, f64 seconds,
//              N f64 best point;
//              k finished runs (each stopped at the step-size floor), each
//              u32 seed, u32 lambda, i64 generations, i64 evaluations,
//              f64 best;
//              the run in progress: u32 seed, u32 lambda L, i64
//              generations, i64 evaluations, f64 best, then L u32: the
//              ranking of its last generation, which the library has not
//              been told yet;
//              u32 1 with a trace, else 0; u64 the bytes of the trace that
//              belong to the generations so far;
//              u32 M and the M bytes of save_Lauf
//   the last 4 bytes: u32 CRC-32 (zlib's) of all the bytes before it.
// f64 is the 8 bytes of the double's IEEE bits.
#ifndef KAVREX_DEMO_SICHERUNG_H
#define KAVREX_DEMO_SICHERUNG_H

#include <string>
#include <vector>

#include "optimierung.h"
#include "optionen.h"

// The state after a generation has been evaluated and ranked, before the
// ranking goes to the library.
struct Sicherung {
    int lauf = 0;  // restart index of the run in progress
    // Over all runs so far; laeufe holds the finished ones.  grund, fehler
    // and gestartet are not kept.
    Laufergebnis ergebnis;
    Laufbericht bericht;                 // the run in progress
    std::vector<int> rangfolge;          // of its last generation, best first
    bool mit_spur = false;               // whether the run writes a trace
    long long spurlaenge = 0;            // bytes of the trace up to that generation's row
    std::vector<unsigned char> zustand;  // save_Lauf's bytes
};

std::vector<unsigned char> encode_Sicherung(const Einstellungen &e, const Sicherung &s);

enum class Sicherungsfehler { Keiner, Beschaedigt, Andere_Aufgabe };

struct Sicherungsbefund {
    Sicherungsfehler fehler = Sicherungsfehler::Keiner;
    std::string text;  // completes "FILE ...": "is damaged: ...", "holds a run with ..."
};

// Reads daten into *s if they are an intact checkpoint of the problem that
// e describes; reads nothing outside daten.
Sicherungsbefund decode_Sicherung(const std::vector<unsigned char> &daten, const Einstellungen &e,
                                  Sicherung *s);

unsigned int get_Pruefsumme(const unsigned char *daten, std::size_t laenge);

#endif
