/*
 * Derives a restart's seed and offspring count by arithmetic alone; restart 0 gets both unchanged.
 */
#include "neustart.h"

unsigned int get_Neustartsaatwert(unsigned int saatwert, int lauf) {
    return saatwert + static_cast<unsigned int>(lauf) * 0x9E3779B9u;
}

int get_Neustartnachkommen(int lambda, int lauf) {
    long long anzahl = lambda;
    // Stopping at the limit keeps the doubling from overflowing for large lauf.
    for (int k = 0; k < lauf && anzahl < Max_Neustartnachkommen; ++k) anzahl *= 2;
    return static_cast<int>(anzahl < Max_Neustartnachkommen ? anzahl : Max_Neustartnachkommen);
}
