/* A complete Kavrex host in C99: it minimises a shifted sphere in the box
 * [-5, 5]^4.  Start a run, then per generation ask (read the candidates),
 * evaluate, rank best first and report, until the step size is tiny or a
 * generation limit is reached; print the result, end the run. */
#include <stdio.h>

#include "kavrex.h"

#define N 4
#define LAMBDA 10         /* the default count; the row accessors serve 10 */
#define MAX_GENERATIONS 3000
#define MIN_SIGMA 1e-9    /* angle units; the library starts at 0.01 */

static double quality(const double *x) {
    double q = 0.0;
    for (int i = 0; i < N; ++i) {
        const double d = x[i] - (1.0 + 0.5 * i); /* the optimum: 1, 1.5, 2, 2.5 */
        q += d * d;
    }
    return q;
}

int main(void) {
    double start[N], lower[N], upper[N], spread[N], best_x[N];
    for (int i = 0; i < N; ++i) {
        start[i] = best_x[i] = 0.0;
        lower[i] = -5.0;
        upper[i] = 5.0;
        spread[i] = 10.0; /* initial step of a parameter: 0.01 * 10 radians */
    }
    if (!set_Startwerte(start, lower, upper, NULL, spread, NULL, N)) {
        fprintf(stderr, "host: the library refused the start\n");
        return 1;
    }
    double best = -1.0;
    int generations = 0;
    while (get_Schrittweite() >= MIN_SIGMA && generations < MAX_GENERATIONS) {
        double x[LAMBDA][N], q[LAMBDA];
        int rank[LAMBDA];
        for (int k = 0; k < LAMBDA; ++k) {
            if (!get_Nachkommen_y(x[k], k)) return 1;
            q[k] = quality(x[k]);
        }
        /* Insertion sort of the indices by quality, best (lowest) first. */
        for (int k = 0; k < LAMBDA; ++k) {
            int j = k;
            for (; j > 0 && q[rank[j - 1]] > q[k]; --j) rank[j] = rank[j - 1];
            rank[j] = k;
        }
        if (best < 0.0 || q[rank[0]] < best) {
            best = q[rank[0]];
            for (int i = 0; i < N; ++i) best_x[i] = x[rank[0]][i];
        }
        if (!set_BesteNachkommen(rank, LAMBDA)) return 1;
        ++generations;
    }
    printf("Kavrex %s: %d generations, sigma %.3g, best quality %.3g at (", get_DllVersion(),
           generations, get_Schrittweite(), best);
    for (int i = 0; i < N; ++i) printf(i ? ", %.6f" : "%.6f", best_x[i]);
    printf(")\n");
    freeDll();
    return best < 1e-10 ? 0 : 1; /* the tests run this host */
}
