// Normal deviates drawn ahead into a buffer.  Drawing is a chain of integer
// steps and table reads that does not depend on the decomposition, whose
// QL recurrence waits on divisions and roots and leaves the processor
// mostly idle: a generation's deviates are drawn in that shadow.  The
// sequence is the one drawing at the generation gives, only earlier.
#ifndef KAVREX_NUMERIK_ZUFALLSVORRAT_H
#define KAVREX_NUMERIK_ZUFALLSVORRAT_H

#include <cstddef>
#include <cstdint>

// A deviate of the sine branch of Box-Muller depends on r1 only through its
// radius and on r2 only through its sine, and each takes only 32768 values:
// both are tabulated, the deviate being Sinus[r2] * Radius[r1].  One pair
// of tables for each way of computing (normalzufall.h).
struct Normaltafeln {
    double Radius[32768];
    double Sinus[32768];
};

// One step of the uniform generator whose state is *zustand: the next
// integer, 0 to 32767.
inline int next_Zufall(std::uint32_t &zustand) {
    zustand = zustand * 214013u + 2531011u;
    return static_cast<int>((zustand >> 16) & 0x7FFFu);
}

struct Zufallsvorrat {
    double *ziel;                // where the next deviate goes
    std::ptrdiff_t offen;        // deviates still to draw
    std::uint32_t zustand;       // the uniform generator while it draws here
    const Normaltafeln *tafeln;  // the run's tables
};

// Draws up to hoechstens of the open deviates, in their order: each from
// the next two uniform draws r1, r2.
inline void draw_Vorrat(Zufallsvorrat &v, std::ptrdiff_t hoechstens) {
    for (; hoechstens > 0 && v.offen > 0; --hoechstens, --v.offen) {
        const int r1 = next_Zufall(v.zustand);
        const int r2 = next_Zufall(v.zustand);
        *v.ziel++ = v.tafeln->Sinus[r2] * v.tafeln->Radius[r1];
    }
}

#endif
