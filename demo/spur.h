// The trace: a line that names the library's version and the run's seed,
//   # Kavrex 1.1.3.43, seed 1766534400
// (--seed with that value replays the run), then a CSV header and one row
// per evaluated generation.
//   generation,evaluations,best_of_generation,best_so_far,sigma,x0,...,x<N-1>
// sigma is the step size the generation was drawn with; x0... is the best
// point so far.  A restart begins with the line
//   # restart 1, seed 3821403395, popsize 20
// and its rows count generations and evaluations on from the run before.  Numbers carry all 17 significant
// digits; lines end in a bare line feed on every platform.
#ifndef KAVREX_DEMO_SPUR_H
#define KAVREX_DEMO_SPUR_H

#include <cstdio>
#include <string>

#include "optimierung.h"

struct Spur {
    std::FILE *datei = nullptr;
    std::string pfad;
    int n = 0;
    std::string version;  // the library's
    bool kopf_geschrieben = false;
    int lauf = 0;          // of the last row written
    long long laenge = 0;  // bytes written, what a checkpoint counts
};

std::string format_Spurtitel(const std::string &version, unsigned int saatwert);
std::string format_Spurkopf(int n);
std::string format_Neustartzeile(const Generationsbericht &b);
std::string format_Spurzeile(const Generationsbericht &b);

// Creates the file, so that a bad path shows before the run; false with
// errno set on failure.  The seed is known once the run has started, so the
// first row brings the title line and the header along.
bool open_Spur(Spur &s, const std::string &pfad, int n, const std::string &version);
// The trace of a resumed run: the existing file cut back to the laenge
// bytes its checkpoint counted, so that the rows of the generations after
// the checkpoint follow once, whatever the stopped call wrote after it;
// lauf is the run the checkpoint is in.  "" or why it cannot go on.
std::string continue_Spur(Spur &s, const std::string &pfad, int n, const std::string &version,
                          long long laenge, int lauf);
void write_Spur(Spur &s, const Generationsbericht &b);
// Puts what was written on the disk; false if anything could not be.
bool sync_Spur(Spur &s);
// false if anything could not be written.
bool close_Spur(Spur &s);

#endif
