#include "speicher.h"

#include <cstdint>
#include <cstdlib>

namespace {
// The test seam counts per thread: a test that makes an allocation fail
// never reaches into a run another thread starts at the same time.
thread_local long Anforderungen = 0;  // allocations since the last set_Speicherfehler
thread_local long Fehler_bei = 0;     // the allocation that is to fail; 0 for none
}  // namespace

void *alloc_Speicher(std::size_t count, std::size_t size) {
    ++Anforderungen;
    if (Fehler_bei != 0 && Anforderungen == Fehler_bei) return nullptr;
    // calloc refuses a count * size that overflows; a zero-sized request
    // still gets a block of its own so that nullptr always means failure.
    if (count == 0 || size == 0) return std::calloc(1, 1);
    return std::calloc(count, size);
}

void free_Speicher(void *block) { std::free(block); }

namespace {
const std::size_t Ausrichtung = 64;
}

void *alloc_Speicher_ausgerichtet(std::size_t count, std::size_t size) {
    if (size != 0 && count > (static_cast<std::size_t>(-1) - 2 * Ausrichtung) / size) return nullptr;
    // The block the allocator gives is kept just before the aligned start.
    auto *roh = static_cast<unsigned char *>(alloc_Speicher(1, count * size + Ausrichtung + sizeof(void *)));
    if (roh == nullptr) return nullptr;
    const auto adresse = reinterpret_cast<std::uintptr_t>(roh + sizeof(void *));
    auto *start = roh + sizeof(void *) + (Ausrichtung - adresse % Ausrichtung) % Ausrichtung;
    reinterpret_cast<void **>(start)[-1] = roh;
    return start;
}

void free_Speicher_ausgerichtet(void *block) {
    if (block != nullptr) free_Speicher(reinterpret_cast<void **>(block)[-1]);
}

long set_Speicherfehler(long k) {
    long bisher = Anforderungen;
    Anforderungen = 0;
    Fehler_bei = k;
    return bisher;
}
