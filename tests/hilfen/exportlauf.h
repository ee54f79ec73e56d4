// A run started through the exported function from the test's arguments.
#ifndef KAVREX_TESTS_EXPORTLAUF_H
#define KAVREX_TESTS_EXPORTLAUF_H

#include "hilfen/laufdaten.h"
#include "kavrex.h"

inline int start_Exportlauf(const Laufdaten &d) {
    return set_Startwerte(d.Startwert.data(), d.Untergrenze.data(), d.Obergrenze.data(),
                          d.Reservewerte.data(), d.Startstreuung.data(), d.Parameterzeiger.data(), d.N());
}

#endif
