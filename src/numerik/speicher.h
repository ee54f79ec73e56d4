// Every allocation of the library goes through here, so that a failed
// allocation is caught in one place and tests can make the k-th one fail.
#ifndef KAVREX_NUMERIK_SPEICHER_H
#define KAVREX_NUMERIK_SPEICHER_H

#include <cstddef>

// Zero-filled block of count elements of size bytes each; nullptr when the
// block cannot be had (including a count * size that does not fit).
void *alloc_Speicher(std::size_t count, std::size_t size);
void free_Speicher(void *block);

// Test seam: the k-th allocation from now on (1 = the next one) fails; 0
// switches the failure off.  Returns how many allocations were made since
// the last call, so that a test can learn how many a routine makes.
long set_Speicherfehler(long k);

#endif
