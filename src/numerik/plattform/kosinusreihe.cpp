// The portable cosines of the box mapping in the kernel set chosen for this
// processor: the same bits in every set.
#include "kosinusreihe.h"

#include "numerik/algebra/vektorisierung.h"
#include "numerik/portabel/kosinuspaket.h"

namespace {

using portabel::Bits_2;
using portabel::Bits_4;
using portabel::Bits_8;
using portabel::Paket_2;
using portabel::Paket_4;
using portabel::Paket_8;

KAVREX_BASISKERN void form_Kosinusreihe_Basis(const double *t, double *ergebnis, std::ptrdiff_t anzahl) {
    portabel::form_Kosinusreihe<Paket_2, Bits_2>(t, ergebnis, anzahl);
}
#if defined(KAVREX_HAT_KERNWAHL)
KAVREX_AVXKERN void form_Kosinusreihe_AVX(const double *t, double *ergebnis, std::ptrdiff_t anzahl) {
    portabel::form_Kosinusreihe<Paket_4, Bits_4>(t, ergebnis, anzahl);
}
KAVREX_AVX512KERN void form_Kosinusreihe_AVX512(const double *t, double *ergebnis, std::ptrdiff_t anzahl) {
#  if defined(__i386__)
    // 32-bit code has eight vector registers: eight lanes spill more than
    // they gain, four are faster (and, lane by lane, the same operations).
    portabel::form_Kosinusreihe<Paket_4, Bits_4>(t, ergebnis, anzahl);
#  else
    portabel::form_Kosinusreihe<Paket_8, Bits_8>(t, ergebnis, anzahl);
#  endif
}
#endif

}  // namespace

void form_Kosinus_Portabel(const double *t, double *ergebnis, std::ptrdiff_t anzahl) {
    KAVREX_WAEHLE_KERN(form_Kosinusreihe, (t, ergebnis, anzahl))
}
