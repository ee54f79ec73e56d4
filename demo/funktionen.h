// The test functions the demo minimises.  Every one has its minimum 0 at an
// optimum placed off the centre of the box, so that a search that merely
// stays at the start point does not look like success.
#ifndef KAVREX_DEMO_FUNKTIONEN_H
#define KAVREX_DEMO_FUNKTIONEN_H

#include <string>
#include <vector>

enum class Funktionsart { Kugel, Ellipsoid, GedrehtesEllipsoid, Rosenbrock, Rastrigin };

// A function set up for N parameters in a box: the optimum and, for the
// rotated ellipsoid, the rotation.  Read-only after make_Problem, so
// several threads may evaluate it at once.
struct Problem {
    Funktionsart art;
    int n;
    std::vector<double> optimum;
    std::vector<double> drehung;  // n x n, row-major, orthogonal; empty if unused
};

// The names the command line accepts, in the order help text lists them.
const std::vector<std::string> &get_Funktionsnamen();
bool find_Funktionsart(const std::string &name, Funktionsart *art);
const char *get_Funktionsname(Funktionsart art);

// The optimum lies at centre + half-width * (0.2 ... 0.5), rising with the
// index: off the centre and off the diagonal, well inside the box.
Problem make_Problem(Funktionsart art, int n, double untergrenze, double obergrenze);

// The quality of x (n values): 0 at the optimum, positive elsewhere.
double eval_Qualitaet(const Problem &p, const double *x);

#endif
