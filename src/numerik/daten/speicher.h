// Every allocation of the library goes through here, so that a failed
// allocation is caught in one place and tests can make the k-th one fail.
#ifndef KAVREX_NUMERIK_SPEICHER_H
#define KAVREX_NUMERIK_SPEICHER_H

#include <cstddef>

// Zero-filled block of count elements of size bytes each; nullptr when the
// block cannot be had (including a count * size that does not fit).
void *alloc_Speicher(std::size_t count, std::size_t size);
void free_Speicher(void *block);

// The same, starting at a multiple of 64 bytes: the rows of the library's
// square matrices then start on vector boundaries, which the loops along
// them run fastest on.  Released with free_Speicher_ausgerichtet only.
void *alloc_Speicher_ausgerichtet(std::size_t count, std::size_t size);
void free_Speicher_ausgerichtet(void *block);

// Test seam: the calling thread's k-th allocation from now on (1 = the next one) fails; 0
// switches the failure off.  Returns how many allocations were made since
// the last call, so that a test can learn how many a routine makes.
long set_Speicherfehler(long k);

#endif
