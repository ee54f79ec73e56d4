/*
 * Defines the reference run's shared state, numbers zero and pointers null at first.
 */
#include "referenz/referenz.h"

namespace referenz {
Strategiezustand Zustand = {};
}
