// Standard normal deviates from a 15-bit uniform generator.  The uniform
// generator is the linear congruential one of the 32-bit Windows C
// run-time, written out here so that a seed gives the same sequence on
// every target.  Its state is part of the module state.
#ifndef KAVREX_NUMERIK_NORMALZUFALL_H
#define KAVREX_NUMERIK_NORMALZUFALL_H

#include <cstdint>

// Fills the tables get_Normalzufall draws from, once; seeding does it.
void fill_Normaltafeln();

void seed_Zufall(std::uint32_t seed);
// Next uniform integer, 0 to 32767.
int next_Zufall();
// The deviate that the uniform draws r1 and r2 (0 to 32767) give.
double form_Normalzufall(int r1, int r2);
// One standard normal deviate, form_Normalzufall(r1, r2) of the next two
// uniform draws.
double get_Normalzufall();

#endif
