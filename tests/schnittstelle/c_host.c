/* A host written in plain C: it compiles against the public header alone
 * and calls the library the way a C program does. */
#include <stdio.h>
#include <string.h>

#include "kavrex.h"

static int fehler = 0;

static void pruefe(int bedingung, const char *was) {
    if (!bedingung) {
        fprintf(stderr, "c_host: %s\n", was);
        fehler = 1;
    }
}

int main(void) {
    double zeile0[2] = {1.5, -2.0};
    double *zeilen[1];
    Matrix m = zeilen;
    zeilen[0] = zeile0;

    pruefe(strcmp(get_DllVersion(), "1.1.3.43") == 0, "version text");
    pruefe(strcmp(get_DllVersion(), KAVREX_VERSION) == 0, "KAVREX_VERSION");
    pruefe(KAVREX_VERNUM == 0x0101032BL, "KAVREX_VERNUM");
    pruefe(get_AnzahlMaximaleNachkommen() == 10, "rows served");
    pruefe(set_AnzahlMaximaleNachkommen(7) == 7, "offspring count echoed");
    pruefe(get_AnzahlMaximaleNachkommen() == 10, "rows served after a new count");
    pruefe(sizeof(Nachkommen) == (sizeof(void *) == 4 ? 24u : 32u), "record size");
    print_Matrix(m, 1, 2);
    set_AnzahlMaximaleNachkommen(0);
    if (!fehler) printf("c_host: ok\n");
    return fehler;
}
