// Which set of hot loops (vektorisierung.h) the library runs: the widest
// that the processor and its operating system support, found at the first
// call that asks.  Every set gives the same results to the bit; the choice
// only changes the speed.
#ifndef KAVREX_NUMERIK_KERNWAHL_H
#define KAVREX_NUMERIK_KERNWAHL_H

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#  define KAVREX_HAT_KERNWAHL 1
#endif

enum Kernpfad { Kernpfad_Basis = 0, Kernpfad_AVX = 1, Kernpfad_AVX512 = 2 };

Kernpfad get_Kernpfad();
// Whether this processor can run the set.
bool has_Kernpfad(Kernpfad pfad);
// For tests, which compare the sets with each other: every later call runs
// pfad, where the processor can run it (then true; otherwise false and
// nothing changes).  The library itself never calls it.
bool force_Kernpfad(Kernpfad pfad);

#endif
