/* Keeping a Kavrex run across a stop, in C99: run 40 generations, save
 * the run object's state to a file, end the program's hold on it, then
 * load the file into a fresh object and go on, exactly as the run would
 * have gone on without the stop (in this process, another one, or on
 * another machine). */
#include <stdio.h>
#include <stdlib.h>

#include "kavrex.h"

#define N 3
#define LAMBDA 10

static int step(KavrexLauf *lauf) {
    double x[N];
    double q[LAMBDA];
    int rank[LAMBDA];
    for (int k = 0; k < LAMBDA; ++k) {
        if (!get_Nachkommen_y_r(lauf, x, k)) return 0;
        q[k] = (x[0] - 1) * (x[0] - 1) + x[1] * x[1] + (x[2] + 1) * (x[2] + 1);
        int j = k;
        for (; j > 0 && q[rank[j - 1]] > q[k]; --j) rank[j] = rank[j - 1];
        rank[j] = k;
    }
    return set_BesteNachkommen_r(lauf, rank, LAMBDA);
}

int main(void) {
    const double start[N] = {0, 0, 0}, lower[N] = {-5, -5, -5}, upper[N] = {5, 5, 5};
    const double spread[N] = {10, 10, 10};
    const char *file = "kavrex-run.state";
    KavrexLauf *lauf = new_Lauf();
    if (lauf == NULL || !set_Startwerte_r(lauf, start, lower, upper, NULL, spread, NULL, N)) return 1;
    for (int g = 0; g < 40; ++g)
        if (!step(lauf)) return 1;

    /* Save: ask for the size, then write the bytes. */
    const int size = save_Lauf(lauf, NULL, 0);
    unsigned char *bytes = malloc((size_t)size);
    FILE *f = fopen(file, "wb");
    if (bytes == NULL || f == NULL || save_Lauf(lauf, bytes, size) != size ||
        fwrite(bytes, 1, (size_t)size, f) != (size_t)size || fclose(f) != 0)
        return 1;
    free_Lauf(lauf);

    /* Resume: read the bytes into a fresh object. */
    KavrexLauf *again = new_Lauf();
    f = fopen(file, "rb");
    if (again == NULL || f == NULL || fread(bytes, 1, (size_t)size, f) != (size_t)size) return 1;
    fclose(f);
    remove(file);
    if (!load_Lauf(again, bytes, size)) {
        fprintf(stderr, "fortsetzen: the state was refused\n");
        return 1;
    }
    free(bytes);
    while (get_Schrittweite_r(again) >= 1e-9 && get_GenerationNummer_r(again) < 3000)
        if (!step(again)) return 1;
    printf("resumed at generation 41 (state of %d bytes), stopped at generation %d, seed %u\n", size,
           get_GenerationNummer_r(again), get_Saatwert_r(again));
    free_Lauf(again);
    return 0;
}
