// A run's complete state as bytes, and back: what a host keeps to resume a
// run in another process or on another target.  The format is the
// library's own, the same on every target (see the header's manual):
// little-endian, no pointers, no padding, a CRC-32 at the end.
#ifndef KAVREX_STRATEGIE_SICHERUNG_H
#define KAVREX_STRATEGIE_SICHERUNG_H

#include <cstddef>
#include <cstdint>

struct Strategiezustand;

// The bytes the state of z's active run takes; 0 without a run.
std::uint64_t measure_Sicherung(const Strategiezustand &z);

// Writes the state of z's active run into bytes[0..measure_Sicherung(z)-1].
void write_Sicherung(const Strategiezustand &z, unsigned char *bytes);

// Restores the run saved in bytes[0..count-1] into z, which holds no run.
// Returns false, with z unchanged, unless the bytes are a complete, intact
// state this library wrote and hold a run the library can continue.
bool read_Sicherung(Strategiezustand &z, const unsigned char *bytes, std::size_t count);

#endif
