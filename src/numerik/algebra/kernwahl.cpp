#include "kernwahl.h"

#include <atomic>

namespace {

// -1 until the first call asks.  The library serves one call at a time, but
// the value is read on every kernel call, and hosts on two threads that
// both find it unset must not make that a data race.
std::atomic<int> Gewaehlt{-1};

Kernpfad detect_Kernpfad() {
    if (has_Kernpfad(Kernpfad_AVX512)) return Kernpfad_AVX512;
    if (has_Kernpfad(Kernpfad_AVX)) return Kernpfad_AVX;
    return Kernpfad_Basis;
}

}  // namespace

bool has_Kernpfad(Kernpfad pfad) {
#if defined(KAVREX_HAT_KERNWAHL)
    // The processor model may not be read yet where a constructor of a
    // loading library asks (on Windows, and before libgcc's own one on ELF).
    // Both tests include the operating system's saving of the wider
    // registers.
    __builtin_cpu_init();
    switch (pfad) {
        case Kernpfad_AVX512: return __builtin_cpu_supports("avx512f");
        case Kernpfad_AVX: return __builtin_cpu_supports("avx");
        case Kernpfad_Basis: return true;
    }
    return false;
#else
    return pfad == Kernpfad_Basis;
#endif
}

Kernpfad get_Kernpfad() {
    int pfad = Gewaehlt.load(std::memory_order_relaxed);
    if (pfad < 0) {
        pfad = detect_Kernpfad();
        Gewaehlt.store(pfad, std::memory_order_relaxed);
    }
    return static_cast<Kernpfad>(pfad);
}

bool force_Kernpfad(Kernpfad pfad) {
    if (!has_Kernpfad(pfad)) return false;
    Gewaehlt.store(pfad, std::memory_order_relaxed);
    return true;
}
