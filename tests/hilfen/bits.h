// A double as its 64 bits and back: what tests compare when they mean "to
// the bit".
#ifndef KAVREX_TESTS_BITS_H
#define KAVREX_TESTS_BITS_H

#include <cstdint>
#include <cstring>

inline std::uint64_t als_Bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline double aus_Bits(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

#endif
