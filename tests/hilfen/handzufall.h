// The library's deviates worked out by hand: the 15-bit generator of the
// 32-bit Windows C run-time and the sine branch of Box-Muller, written
// down on their own so that the library's are checked against something
// it does not share.
#ifndef KAVREX_TESTS_HANDZUFALL_H
#define KAVREX_TESTS_HANDZUFALL_H

#include <cmath>
#include <cstdint>

struct Handzufall {
    std::uint32_t zustand;

    // The seed is read through a volatile so that the compiler cannot work
    // the sequence out, with its own sin and log, at compile time.
    explicit Handzufall(std::uint32_t seed) {
        volatile std::uint32_t s = seed;
        zustand = s;
    }

    int ziehe() {
        zustand = zustand * 214013u + 2531011u;
        return static_cast<int>((zustand >> 16) & 0x7FFFu);
    }

    static double normal_aus(int r1, int r2) {
        const double c = 1.0 - r1 / 32768.0;
        return std::sin(2.0 * std::acos(-1.0) * (r2 / 32768.0)) *
               std::sqrt(std::log(1.0 / (c * c)));
    }

    double normal() {
        const int r1 = ziehe();
        const int r2 = ziehe();
        return normal_aus(r1, r2);
    }
};

#endif
