// Linked into test builds of the library only: fixes its kernels to the
// set KAVREX_FESTER_KERNPFAD before any export runs, so that the tests of
// the exports run each set as a host would.  Where the processor cannot
// run the set the library keeps its own choice, and the tests skip.
#include "numerik/algebra/kernwahl.h"

namespace {
__attribute__((constructor)) void fixiere_Kernpfad() {
    force_Kernpfad(static_cast<Kernpfad>(KAVREX_FESTER_KERNPFAD));
}
}  // namespace
