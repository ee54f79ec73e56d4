/* Two Kavrex runs open at once in C99, each on a run object of its own:
 * the same shifted sphere from two seeds, stepped in turn.  Any number of
 * objects may be open; different objects may also be stepped on different
 * threads at the same time. */
#include <stdio.h>

#include "kavrex.h"

#define N 3
#define LAMBDA 10
#define RUNS 2

static double quality(const double *x) {
    double q = 0.0;
    for (int i = 0; i < N; ++i) q += (x[i] - 1.0) * (x[i] - 1.0);
    return q;
}

/* One generation of one run: read, evaluate, rank best first, report. */
static int step(KavrexLauf *lauf, double *best) {
    double x[LAMBDA][N], q[LAMBDA];
    int rank[LAMBDA];
    for (int k = 0; k < LAMBDA; ++k) {
        if (!get_Nachkommen_y_r(lauf, x[k], k)) return 0;
        q[k] = quality(x[k]);
        int j = k;
        for (; j > 0 && q[rank[j - 1]] > q[k]; --j) rank[j] = rank[j - 1];
        rank[j] = k;
    }
    if (q[rank[0]] < *best) *best = q[rank[0]];
    return set_BesteNachkommen_r(lauf, rank, LAMBDA);
}

int main(void) {
    const double start[N] = {0, 0, 0}, lower[N] = {-5, -5, -5}, upper[N] = {5, 5, 5};
    const double spread[N] = {10, 10, 10};
    KavrexLauf *runs[RUNS];
    double best[RUNS] = {1e300, 1e300};
    for (int r = 0; r < RUNS; ++r) {
        runs[r] = new_Lauf();
        if (runs[r] == NULL || !set_Saatwert_r(runs[r], 100u + (unsigned)r) ||
            !set_Startwerte_r(runs[r], start, lower, upper, NULL, spread, NULL, N)) {
            fprintf(stderr, "laeufe: run %d could not start\n", r);
            return 1;
        }
    }
    for (int g = 0; g < 2000; ++g)
        for (int r = 0; r < RUNS; ++r)
            if (get_Schrittweite_r(runs[r]) >= 1e-9 && !step(runs[r], &best[r])) return 1;
    for (int r = 0; r < RUNS; ++r) {
        printf("run %d: seed %u, %d generations, best quality %.3g\n", r, get_Saatwert_r(runs[r]),
               get_GenerationNummer_r(runs[r]), best[r]);
        free_Lauf(runs[r]); /* ends the run too */
    }
    return best[0] < 1e-10 && best[1] < 1e-10 ? 0 : 1; /* the tests run this host */
}
