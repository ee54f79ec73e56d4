// Standard normal deviates from a 15-bit uniform generator.  The uniform
// generator is the linear congruential one of the 32-bit Windows C
// run-time, written out here so that a seed gives the same sequence on
// every target.  Its state belongs to the caller (the run keeps it).
#ifndef KAVREX_NUMERIK_NORMALZUFALL_H
#define KAVREX_NUMERIK_NORMALZUFALL_H

#include <cstdint>

#include "numerik/plattform/rechenweise.h"
#include "numerik/algebra/zufallsvorrat.h"

// The tables draw_Vorrat draws from, for the way w computes sine and
// logarithm; each pair is filled on its first use, once in the process.
const Normaltafeln &get_Normaltafeln(Rechenweise w);

// Sets the generator state *zustand from seed.
void seed_Zufall(std::uint32_t &zustand, std::uint32_t seed);

// next_Zufall and draw_Vorrat (zufallsvorrat.h) draw from such a state.

#endif
