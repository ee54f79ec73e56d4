/*
 * Gives the default run its single definition, in static storage.
 */
#include "standardlauf.h"

KavrexLauf Standardlauf = {};
