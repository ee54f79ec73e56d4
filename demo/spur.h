// The trace: one CSV row per evaluated generation.
//   generation,evaluations,best_of_generation,best_so_far,sigma,x0,...,x<N-1>
// sigma is the step size the generation was drawn with; x0... is the best
// point so far.  Numbers carry all 17 significant digits; lines end in
// a bare line feed on every platform.
#ifndef KAVREX_DEMO_SPUR_H
#define KAVREX_DEMO_SPUR_H

#include <cstdio>
#include <string>

#include "optimierung.h"

struct Spur {
    std::FILE *datei = nullptr;
    std::string pfad;
};

std::string format_Spurkopf(int n);
std::string format_Spurzeile(const Generationsbericht &b);

// Creates the file and writes the header; false with errno set on failure.
bool open_Spur(Spur &s, const std::string &pfad, int n);
void write_Spur(Spur &s, const Generationsbericht &b);
// false if anything could not be written.
bool close_Spur(Spur &s);

#endif
