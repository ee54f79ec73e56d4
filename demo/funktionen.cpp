/*
 * Translates between function names and kinds, sets up a Problem and computes the quality of a
 * point. make_Problem derives the optimum from the box and adds a rotation matrix for the rotated
 * ellipsoid alone. eval_Qualitaet then picks the formula by p.art; the formulas work on the offset
 * from p.optimum, so moving the optimum does not change their shape. Evaluation reads p.n values
 * from x without checking and leaves the Problem unchanged.
 */
#include "funktionen.h"

#include <cmath>
#include <cstdint>

namespace {

const double Kondition = 1e6;

// Weight of coordinate i in the ellipsoids: 1 for the first, the condition
// number for the last, geometric in between.
double get_Gewicht(int i, int n) {
    // For n = 3 the weights are 1, 1000 and 1e6. A single coordinate gets 1, since n - 1 would be
    // a zero divisor.
    return n > 1 ? std::pow(Kondition, static_cast<double>(i) / (n - 1)) : 1.0;
}

// A fixed orthogonal matrix: Gram-Schmidt on entries from a small linear
// congruential generator, so that every platform gets the same rotation.
std::vector<double> make_Drehung(int n) {
    std::vector<double> q(static_cast<std::size_t>(n) * n);
    std::uint32_t zustand = 20240611u;
    for (double &e : q) {
        // Unsigned 32-bit arithmetic wraps modulo 2^32, which the language defines, so the
        // sequence is the same everywhere.
        zustand = zustand * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from -0.5 up to but not including 0.5.
        // The low bits of such a generator repeat after short periods and are dropped.
        e = static_cast<double>(zustand >> 8) / 16777216.0 - 0.5;
    }
    // Rows before i are already finished with length 1, so the scalar product is the projection
    // itself and needs no division.
    for (int i = 0; i < n; ++i) {
        double *zeile = &q[static_cast<std::size_t>(i) * n];
        // Twice, so that rounding leaves the rows orthogonal to the last bit
        // that matters.
        for (int runde = 0; runde < 2; ++runde) {
            for (int j = 0; j < i; ++j) {
                const double *vorige = &q[static_cast<std::size_t>(j) * n];
                double skalar = 0;
                for (int k = 0; k < n; ++k) skalar += zeile[k] * vorige[k];
                for (int k = 0; k < n; ++k) zeile[k] -= skalar * vorige[k];
            }
        }
        double laenge = 0;
        for (int k = 0; k < n; ++k) laenge += zeile[k] * zeile[k];
        laenge = std::sqrt(laenge);
        for (int k = 0; k < n; ++k) zeile[k] /= laenge;
    }
    return q;
}

double eval_Ellipsoid(const Problem &p, const double *x) {
    double q = 0;
    for (int i = 0; i < p.n; ++i) {
        const double z = x[i] - p.optimum[i];
        q += get_Gewicht(i, p.n) * z * z;
    }
    return q;
}

double eval_GedrehtesEllipsoid(const Problem &p, const double *x) {
    double q = 0;
    for (int i = 0; i < p.n; ++i) {
        const double *zeile = &p.drehung[static_cast<std::size_t>(i) * p.n];
        double z = 0;
        // z is the offset measured along row i of the rotation. The rows are orthonormal, so the
        // minimum stays at p.optimum.
        for (int k = 0; k < p.n; ++k) z += zeile[k] * (x[k] - p.optimum[k]);
        q += get_Gewicht(i, p.n) * z * z;
    }
    return q;
}

// In u = x - optimum + 1 the classic form, whose minimum is at u = 1.
double eval_Rosenbrock(const Problem &p, const double *x) {
    // With one parameter the loop below makes no pass and would return 0 for any x, so a plain
    // square stands in.
    if (p.n == 1) {
        const double z = x[0] - p.optimum[0];
        return z * z;
    }
    double q = 0;
    for (int i = 0; i + 1 < p.n; ++i) {
        const double u = x[i] - p.optimum[i] + 1.0;
        const double v = x[i + 1] - p.optimum[i + 1] + 1.0;
        // At the optimum u = v = 1 and both terms vanish; u = v = 0 gives 0 + 1 = 1.
        q += 100.0 * (v - u * u) * (v - u * u) + (1.0 - u) * (1.0 - u);
    }
    return q;
}

double eval_Rastrigin(const Problem &p, const double *x) {
    const double zwei_pi = 2.0 * std::acos(-1.0);
    double q = 0;
    for (int i = 0; i < p.n; ++i) {
        const double z = x[i] - p.optimum[i];
        // The cosine term vanishes at whole offsets, which puts local minima near them: z = 1
        // costs 1, while z = 0.5 costs 0.25 + 20 = 20.25.
        q += z * z + 10.0 * (1.0 - std::cos(zwei_pi * z));
    }
    return q;
}

}  // namespace

const std::vector<std::string> &get_Funktionsnamen() {
    // find_Funktionsart does not search this list, so a new function needs an entry here, in its
    // array and in get_Funktionsname.
    static const std::vector<std::string> namen = {"sphere", "ellipsoid", "rotated-ellipsoid", "rosenbrock",
                                                   "rastrigin"};
    return namen;
}

bool find_Funktionsart(const std::string &name, Funktionsart *art) {
    const Funktionsart arten[] = {Funktionsart::Kugel, Funktionsart::Ellipsoid,
                                  Funktionsart::GedrehtesEllipsoid, Funktionsart::Rosenbrock,
                                  Funktionsart::Rastrigin};
    for (Funktionsart a : arten) {
        // The match is exact, including case; an unknown name leaves *art unchanged.
        if (name == get_Funktionsname(a)) {
            *art = a;
            return true;
        }
    }
    return false;
}

const char *get_Funktionsname(Funktionsart art) {
    switch (art) {
        case Funktionsart::Kugel: return "sphere";
        case Funktionsart::Ellipsoid: return "ellipsoid";
        case Funktionsart::GedrehtesEllipsoid: return "rotated-ellipsoid";
        case Funktionsart::Rosenbrock: return "rosenbrock";
        case Funktionsart::Rastrigin: return "rastrigin";
    }
    return "?";
}

Problem make_Problem(Funktionsart art, int n, double untergrenze, double obergrenze) {
    Problem p;
    p.art = art;
    p.n = n;
    const double mitte = (untergrenze + obergrenze) / 2;
    const double halbe_breite = (obergrenze - untergrenze) / 2;
    for (int i = 0; i < n; ++i) {
        // For a box from -5 to 5 and n = 3 the shares 0.2, 0.35 and 0.5 put the optimum at 1, 1.75
        // and 2.5. With n = 1 the share is 0.2.
        const double anteil = 0.2 + 0.3 * (n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
        p.optimum.push_back(mitte + halbe_breite * anteil);
    }
    // eval_GedrehtesEllipsoid indexes this matrix unchecked, so p.art must not be switched to that
    // kind afterwards.
    if (art == Funktionsart::GedrehtesEllipsoid) p.drehung = make_Drehung(n);
    return p;
}

double eval_Qualitaet(const Problem &p, const double *x) {
    switch (p.art) {
        case Funktionsart::Kugel: {
            double q = 0;
            for (int i = 0; i < p.n; ++i) q += (x[i] - p.optimum[i]) * (x[i] - p.optimum[i]);
            return q;
        }
        case Funktionsart::Ellipsoid: return eval_Ellipsoid(p, x);
        case Funktionsart::GedrehtesEllipsoid: return eval_GedrehtesEllipsoid(p, x);
        case Funktionsart::Rosenbrock: return eval_Rosenbrock(p, x);
        case Funktionsart::Rastrigin: return eval_Rastrigin(p, x);
    }
    // Reached only if p.art holds no listed kind.
    return std::nan("");
}
