#include "speicher.h"

#include <cstdlib>

namespace {
long Anforderungen = 0;  // allocations since the last set_Speicherfehler
long Fehler_bei = 0;     // the allocation that is to fail; 0 for none
}

void *alloc_Speicher(std::size_t count, std::size_t size) {
    ++Anforderungen;
    if (Fehler_bei != 0 && Anforderungen == Fehler_bei) return nullptr;
    // calloc refuses a count * size that overflows; a zero-sized request
    // still gets a block of its own so that nullptr always means failure.
    if (count == 0 || size == 0) return std::calloc(1, 1);
    return std::calloc(count, size);
}

void free_Speicher(void *block) { std::free(block); }

long set_Speicherfehler(long k) {
    long bisher = Anforderungen;
    Anforderungen = 0;
    Fehler_bei = k;
    return bisher;
}
