// The run record the tests of the core drive, one per test program, as the
// library's default run is one per process.
#ifndef KAVREX_TESTS_TESTZUSTAND_H
#define KAVREX_TESTS_TESTZUSTAND_H

#include "strategie/zustand.h"

inline Strategiezustand Zustand = {};

#endif
