/*
 * Defines the one shared run record, zeroed, so no run is active.
 */
#include "zustand.h"

Strategiezustand Zustand = {};
