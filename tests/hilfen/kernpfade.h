// The library's kernel sets, for tests that run each of them: all must give
// the same bits.  A set the processor cannot run is skipped, and says so.
#ifndef KAVREX_TESTS_KERNPFADE_H
#define KAVREX_TESTS_KERNPFADE_H

#include <string>

#include "numerik/algebra/kernwahl.h"

inline const char *name_Kernpfad(Kernpfad pfad) {
    switch (pfad) {
        case Kernpfad_Basis: return "Basis";
        case Kernpfad_AVX: return "AVX";
        case Kernpfad_AVX512: return "AVX512";
    }
    return "?";
}

inline std::string fehlt_Kernpfad(Kernpfad pfad) {
    return std::string("this processor cannot run the ") + name_Kernpfad(pfad) +
           " kernels; only the sets it can run are tested";
}

#endif
