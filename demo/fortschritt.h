// The live progress line: rewritten in place on a terminal, plain lines
// every few generations when the output goes to a file or a pipe.
#ifndef KAVREX_DEMO_FORTSCHRITT_H
#define KAVREX_DEMO_FORTSCHRITT_H

#include <chrono>
#include <cstdio>
#include <string>

#include "optimierung.h"

struct Fortschritt {
    std::FILE *ausgabe = nullptr;
    bool terminal = false;
    bool still = false;
    int zeilenabstand = 1;
    long gezeigte_generation = 0;  // 0: nothing shown yet
    std::size_t zeilenlaenge = 0;  // of the line now on the terminal
    std::chrono::steady_clock::time_point gezeigt_um;
};

Fortschritt make_Fortschritt(std::FILE *ausgabe, bool still, int zeilenabstand);

// The line for one generation, without line break.
std::string format_Fortschritt(const Generationsbericht &b);

void show_Fortschritt(Fortschritt &f, const Generationsbericht &b);

// Shows the last generation if it is not on display yet and ends the line.
void end_Fortschritt(Fortschritt &f, const Generationsbericht &letzter);

#endif
