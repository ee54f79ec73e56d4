// The library's own run object: the one the fourteen original exports and
// the seed pair work on, as they always have.  Every twin with the suffix
// _r works on the object the host passes instead.
#ifndef KAVREX_SCHNITTSTELLE_STANDARDLAUF_H
#define KAVREX_SCHNITTSTELLE_STANDARDLAUF_H

#include "strategie/zustand.h"

extern KavrexLauf Standardlauf;

#endif
