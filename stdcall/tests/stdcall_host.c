/* A 32-bit host that can only call stdcall functions, as a spreadsheet
 * macro's Declare does: it loads KavrexStdcall.dll by name, calls every
 * export through a stdcall function pointer and reads the stack pointer
 * around each call.  A callee that leaves its arguments on the stack shows
 * as a difference.  The whole run is then repeated through the cdecl
 * Kavrex.dll with the same seed, and once more on a run object through the
 * stdcall twins, and each must give the same bits.
 *
 * Built without optimisation and with a frame pointer, so that the two
 * reads of the stack pointer sit right around the call and a wrong callee
 * is counted and reported instead of crashing the host. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kavrex.h"

/* The pointer types below carry __stdcall in the type, which is what makes the compiler expect the
   callee to remove the arguments. The callee pops a fixed number of bytes, so the parameter list
   has to match the wrapper's exactly: a Ruf_Zeile call passes a 4-byte pointer and a 4-byte int,
   and 8 bytes have to be gone on return. */
typedef void(__stdcall *Ruf_leer)(void);
typedef int(__stdcall *Ruf_int)(void);
typedef const char *(__stdcall *Ruf_text)(void);
typedef double(__stdcall *Ruf_double)(void);
typedef unsigned int(__stdcall *Ruf_unsigned)(void);
typedef int(__stdcall *Ruf_mit_int)(int);
typedef int(__stdcall *Ruf_mit_unsigned)(unsigned int);
typedef int(__stdcall *Ruf_Datensaetze)(Nachkommen *);
typedef int(__stdcall *Ruf_Zeile)(double *, int);
typedef void(__stdcall *Ruf_Matrix)(Matrix, int, int);
typedef int(__stdcall *Ruf_Rangfolge)(const int *, int);
/* Seven 4-byte arguments, so the callee removes 28 bytes; Ruf_Lauf_Start has the object in front
   and comes to 32. */
typedef int(__stdcall *Ruf_Start)(const double *, const double *, const double *, const double *,
                                  const double *, void *const *, int);
typedef KavrexLauf *(__stdcall *Ruf_neuer_Lauf)(void);
typedef void(__stdcall *Ruf_Lauf_leer)(KavrexLauf *);
typedef int(__stdcall *Ruf_Lauf_int)(const KavrexLauf *);
typedef double(__stdcall *Ruf_Lauf_double)(const KavrexLauf *);
typedef unsigned int(__stdcall *Ruf_Lauf_unsigned)(const KavrexLauf *);
typedef int(__stdcall *Ruf_Lauf_mit_int)(KavrexLauf *, int);
typedef int(__stdcall *Ruf_Lauf_mit_unsigned)(KavrexLauf *, unsigned int);
typedef int(__stdcall *Ruf_Lauf_Datensaetze)(KavrexLauf *, Nachkommen *);
typedef int(__stdcall *Ruf_Lauf_Zeile)(const KavrexLauf *, double *, int);
typedef int(__stdcall *Ruf_Lauf_Einsetzen)(KavrexLauf *, const double *, int);
typedef int(__stdcall *Ruf_Lauf_Rangfolge)(KavrexLauf *, const int *, int);
typedef int(__stdcall *Ruf_Laden)(KavrexLauf *, const void *, int);
typedef int(__stdcall *Ruf_Sichern)(const KavrexLauf *, void *, int);
typedef int(__stdcall *Ruf_Lauf_Start)(KavrexLauf *, const double *, const double *, const double *,
                                       const double *, const double *, void *const *, int);

/* The exports as the stdcall host declares them. */
static struct {
    /* A field has the plain name of its export because LADE makes both the field and the string it
       looks up from one token, and RUF picks S.name or the cdecl function by that same token. A
       new export needs a field here and a LADE line in main. */
    Ruf_leer freeDll;
    Ruf_int get_AnzahlMaximaleNachkommen;
    Ruf_text get_DllVersion;
    Ruf_int get_GenerationNummer;
    Ruf_Datensaetze get_Nachkommen;
    Ruf_Zeile get_Nachkommen_Q, get_Nachkommen_std, get_Nachkommen_w, get_Nachkommen_y;
    Ruf_double get_Schrittweite;
    Ruf_Matrix print_Matrix;
    Ruf_mit_int set_AnzahlMaximaleNachkommen;
    Ruf_Rangfolge set_BesteNachkommen;
    Ruf_Start set_Startwerte;
    Ruf_unsigned get_Saatwert;
    Ruf_mit_unsigned set_Saatwert;
    Ruf_Lauf_leer freeDll_r, free_Lauf;
    Ruf_Lauf_int get_AnzahlMaximaleNachkommen_r, get_GenerationNummer_r;
    Ruf_Lauf_Zeile get_Nachkommen_Q_r;
    Ruf_Lauf_Datensaetze get_Nachkommen_r;
    Ruf_Lauf_Zeile get_Nachkommen_std_r, get_Nachkommen_w_r, get_Nachkommen_y_r;
    Ruf_Lauf_unsigned get_Saatwert_r;
    Ruf_Lauf_double get_Schrittweite_r;
    Ruf_neuer_Lauf new_Lauf;
    Ruf_Lauf_mit_int set_AnzahlMaximaleNachkommen_r;
    Ruf_Lauf_Rangfolge set_BesteNachkommen_r;
    Ruf_Lauf_mit_unsigned set_Saatwert_r;
    Ruf_Lauf_Start set_Startwerte_r;
    Ruf_Laden load_Lauf;
    Ruf_Sichern save_Lauf;
    Ruf_Lauf_int get_Rechenweise_r;
    Ruf_Lauf_mit_int set_Rechenweise_r;
    Ruf_Lauf_Einsetzen set_Nachkommen_y_r;
} S;

/* The exit status of the process. Once set to 1 it stays so, and the checks carry on, so one run
   can report several faults. */
static int fehler = 0;
/* Checked calls, those among them that moved the stack pointer, and the signed sum of the bytes
   moved. The sum can cancel out (+4 and -4 give 0), so the verdict in main rests on verschobene. */
static long aufrufe = 0, verschobene = 0, verschiebung = 0;
/* Mutes the message, not the counting, while main makes its deliberately wrong call. */
static int still = 0;

/* The condition is evaluated before this function is entered, so a library call written inside it
   happens whatever the outcome. Nothing is aborted here: code that depends on a checked result has
   to test it again itself. */
static void pruefe(int bedingung, const char *was) {
    if (!bedingung) {
        fprintf(stderr, "stdcall_host: %s\n", was);
        fehler = 1;
    }
}

/* Yields the stack pointer as the value of a statement expression. volatile and the memory clobber
   keep the compiler from merging the two reads around a call or moving memory accesses across
   them. movl and %esp tie the host to 32-bit x86. */
#define ESP()                                                 \
  ({                                                          \
  uintptr_t e_;                                               \
  __asm__ volatile("movl %%esp, %0" : "=r"(e_) : : "memory"); \
  e_;                                                         \
  })

/* The stack grows downwards, so an argument left behind makes nach smaller than vor: one forgotten
   int gives vor - nach = 4. If the callee removes too much, the unsigned difference wraps, and the
   cast to the 32-bit long turns it into a negative number such as -4. */
static void zaehle_Aufruf(const char *aufruf, uintptr_t vor, uintptr_t nach) {
    ++aufrufe;
    if (vor != nach) {
        /* The increment stands left of the &&, so a moved call is counted even while still is set
           or after the first five messages. */
        if (verschobene++ < 5 && !still)
            fprintf(stderr, "stdcall_host: %s moved the stack pointer by %ld bytes\n", aufruf,
                    (long)(vor - nach));
        verschiebung += (long)(vor - nach);
    }
}

/* The call, with the stack pointer read before and after it. */
#define GEPRUEFT(aufruf)                \
  ({                                    \
  const uintptr_t vor_ = ESP();         \
  const __typeof__(aufruf) r_ = aufruf; \
  zaehle_Aufruf(#aufruf, vor_, ESP());  \
  r_;                                   \
  })
/* For exports that return void, whose result cannot be kept in a variable as GEPRUEFT does. The
   do-while makes the three steps one statement. */
#define GEPRUEFT_LEER(aufruf)            \
  do {                                   \
    const uintptr_t vor_ = ESP();        \
    aufruf;                              \
    zaehle_Aufruf(#aufruf, vor_, ESP()); \
  } while (0)

/* One routine reads a run both ways: through the stdcall pointers, each
 * call checked, or through the cdecl functions of the header. */
#define RUF(name, ...) (stdcall ? GEPRUEFT(S.name(__VA_ARGS__)) : name(__VA_ARGS__))
/* The same on a run object, when there is one: its stdcall twin. */
#define LAUF_RUF(name, ...) (lauf ? GEPRUEFT(S.name##_r(lauf, ##__VA_ARGS__)) : RUF(name, ##__VA_ARGS__))

/* N and LAMBDA size the arrays and loops of lies_Lauf, so LAMBDA has to equal the number of
   offspring the library makes by default; main checks that it reports 10. Rows run from 0 to 9,
   which makes LAMBDA itself the first row to be refused. */
#define N 5
#define LAMBDA 10
#define SAATWERT 20261224u

/* A growing record of doubles kept as bit patterns, so that a comparison tells 0.0 from -0.0 and
   finds a NaN equal to the same NaN. It has to start zeroed, because nimm grows it from a null
   pointer; main frees werte. */
typedef struct {
    uint64_t *werte;
    size_t anzahl, platz;
} Bits;

static void nimm(Bits *b, double x) {
    if (b->anzahl == b->platz) {
        /* The capacity goes 0, 4096, 8192 and so on; the first realloc gets a null pointer and
           acts as malloc. Running out of memory ends the host with status 2, apart from the 1 of a
           failed check. */
        b->platz = b->platz ? 2 * b->platz : 4096;
        b->werte = realloc(b->werte, b->platz * sizeof *b->werte);
        if (!b->werte) exit(2);
    }
    /* memcpy takes over the 8 bytes unchanged, where an assignment to uint64_t would convert the
       value and lose its fraction. */
    memcpy(&b->werte[b->anzahl++], &x, sizeof x);
}

/* Squared distance from the point 0, 0.5, 1, 1.5, 2, which lies inside the box [-5, 5], so the
   smallest value is 0. The start at all zeros gives 0 + 0.25 + 1 + 2.25 + 4 = 7.5. */
static double quality(const double *x) {
    double q = 0.0;
    for (int i = 0; i < N; ++i) q += (x[i] - 0.5 * i) * (x[i] - 0.5 * i);
    return q;
}

/* A whole run from SAATWERT, of the default run or of the object lauf:
 * every value a host can read of every generation goes into b; the
 * generations are ranked by quality. */
static double lies_Lauf(int stdcall, KavrexLauf *lauf, Bits *b) {
    double start[N], lower[N], upper[N], spread[N];
    for (int i = 0; i < N; ++i) {
        start[i] = 0.0;
        lower[i] = -5.0;
        upper[i] = 5.0;
        spread[i] = 10.0;
    }
    /* Also the result when the start is refused or no generation is read, so main's test against
       1e-10 fails then as well. */
    double best = 1e300;
    pruefe(LAUF_RUF(set_Saatwert, SAATWERT) == 1, "set_Saatwert");
    /* The call with 0 has to return 0, and the run that follows must still have LAMBDA rows, since
       the loops below read that many. */
    pruefe(LAUF_RUF(set_AnzahlMaximaleNachkommen, 0) == 0, "set_AnzahlMaximaleNachkommen");
    if (!LAUF_RUF(set_Startwerte, start, lower, upper, NULL, spread, NULL, N)) {
        pruefe(0, "set_Startwerte refused the start");
        return best;
    }
    pruefe(LAUF_RUF(get_Saatwert) == SAATWERT, "get_Saatwert after the start");
    /* The run ends once the step size is below 1e-9; the limit on the generation number stops a
       search that does not converge. Both values change through the report at the end of the loop
       body. */
    while (LAUF_RUF(get_Schrittweite) >= 1e-9 && LAUF_RUF(get_GenerationNummer) <= 1000) {
        double x[LAMBDA][N], v[N], q[LAMBDA];
        Nachkommen records[LAMBDA];
        int rank[LAMBDA];
        /* One generation adds 212 values to b: step size and number, then 10 rows of 5 + 5 + 5 +
           1, then 10 times 5 from the records. The order must not depend on stdcall or lauf,
           because gleiche_Bits compares by position. */
        nimm(b, LAUF_RUF(get_Schrittweite));
        nimm(b, LAUF_RUF(get_GenerationNummer));
        /* v is overwritten by each call, since its values are needed only for b; x keeps all rows
           because quality ranks them. */
        for (int k = 0; k < LAMBDA; ++k) {
            pruefe(LAUF_RUF(get_Nachkommen_y, x[k], k) == 1, "get_Nachkommen_y");
            for (int i = 0; i < N; ++i) nimm(b, x[k][i]);
            pruefe(LAUF_RUF(get_Nachkommen_w, v, k) == 1, "get_Nachkommen_w");
            for (int i = 0; i < N; ++i) nimm(b, v[i]);
            pruefe(LAUF_RUF(get_Nachkommen_std, v, k) == 1, "get_Nachkommen_std");
            for (int i = 0; i < N; ++i) nimm(b, v[i]);
            pruefe(LAUF_RUF(get_Nachkommen_Q, v, k) == 1, "get_Nachkommen_Q");
            nimm(b, v[0]);
            q[k] = quality(x[k]);
        }
        /* Hands out the y values a second time, as whole records, so this export's data enters the
           comparison too. */
        pruefe(LAUF_RUF(get_Nachkommen, records) == 1, "get_Nachkommen");
        for (int k = 0; k < LAMBDA; ++k)
            for (int i = 0; i < N; ++i) nimm(b, records[k].y[i][0]);
        /* Insertion sort of the row numbers, best first. For q = 3, 1, 2 rank becomes 0, then 1 0,
           then 1 2 0. The strict > leaves equal values in row order, so equal bits give an equal
           ranking in every run. */
        for (int k = 0; k < LAMBDA; ++k) {
            int j = k;
            for (; j > 0 && q[rank[j - 1]] > q[k]; --j) rank[j] = rank[j - 1];
            rank[j] = k;
        }
        if (q[rank[0]] < best) best = q[rank[0]];
        /* Reporting the ranking closes the generation, so everything to be recorded of it has to
           be read before this call. */
        pruefe(LAUF_RUF(set_BesteNachkommen, rank, LAMBDA) == 1, "set_BesteNachkommen");
    }
    return best;
}

/* Different lengths count as a difference without looking at the values; otherwise the search
   stops at the first mismatch. The printed index can be traced back: 430 is 2 * 212 + 6, the third
   recorded generation, fifth y value of row 0. Two empty records are equal, which is why main
   tests best separately. */
static int gleiche_Bits(const Bits *a, const Bits *b, const char *was) {
    int gleich = a->anzahl == b->anzahl;
    for (size_t i = 0; gleich && i < a->anzahl; ++i)
        if (a->werte[i] != b->werte[i]) {
            fprintf(stderr, "stdcall_host: value %u of the runs differs\n", (unsigned)i);
            gleich = 0;
        }
    if (!gleich) {
        fprintf(stderr, "stdcall_host: %s differ\n", was);
        fehler = 1;
    }
    return gleich;
}

/* Every twin refuses a NULL object through stdcall too, writes nothing and
 * does not fall back on the default run (which has no run here). */
static void pruefe_Nullobjekt(void) {
    double start[N], lower[N], upper[N], spread[N], v[N];
    for (int i = 0; i < N; ++i) {
        start[i] = 0.0;
        lower[i] = -1.0;
        upper[i] = 1.0;
        spread[i] = 1.0;
        /* A mark that a twin writing into v would destroy; records gets the byte 0x5A for the same
           purpose. */
        v[i] = 7.0;
    }
    Nachkommen records[LAMBDA];
    memset(records, 0x5A, sizeof records);
    unsigned char vorher[sizeof records];
    memcpy(vorher, records, sizeof records);
    const int rang[1] = {0};
    /* Taken through the cdecl functions, as the state of the default run before any twin is
       called. */
    const unsigned int saatwert = get_Saatwert();
    const int generation = get_GenerationNummer();
    pruefe(GEPRUEFT(S.get_AnzahlMaximaleNachkommen_r(NULL)) == 0, "get_AnzahlMaximaleNachkommen_r(NULL)");
    pruefe(GEPRUEFT(S.get_GenerationNummer_r(NULL)) == 0, "get_GenerationNummer_r(NULL)");
    pruefe(GEPRUEFT(S.get_Nachkommen_Q_r(NULL, v, 0)) == 0, "get_Nachkommen_Q_r(NULL)");
    pruefe(GEPRUEFT(S.get_Nachkommen_r(NULL, records)) == 0, "get_Nachkommen_r(NULL)");
    pruefe(GEPRUEFT(S.get_Nachkommen_std_r(NULL, v, 0)) == 0, "get_Nachkommen_std_r(NULL)");
    pruefe(GEPRUEFT(S.get_Nachkommen_w_r(NULL, v, 0)) == 0, "get_Nachkommen_w_r(NULL)");
    pruefe(GEPRUEFT(S.get_Nachkommen_y_r(NULL, v, 0)) == 0, "get_Nachkommen_y_r(NULL)");
    pruefe(GEPRUEFT(S.get_Saatwert_r(NULL)) == 0u, "get_Saatwert_r(NULL)");
    pruefe(GEPRUEFT(S.get_Schrittweite_r(NULL)) == 0.0, "get_Schrittweite_r(NULL)");
    pruefe(GEPRUEFT(S.set_AnzahlMaximaleNachkommen_r(NULL, 3)) == 0, "set_AnzahlMaximaleNachkommen_r(NULL)");
    pruefe(GEPRUEFT(S.set_BesteNachkommen_r(NULL, rang, 1)) == 0, "set_BesteNachkommen_r(NULL)");
    pruefe(GEPRUEFT(S.set_Saatwert_r(NULL, 99u)) == 0, "set_Saatwert_r(NULL)");
    /* The other arguments form a plausible start, 0 inside [-1, 1] with spread 1, so that the NULL
       object is what has to cause the refusal. */
    pruefe(GEPRUEFT(S.set_Startwerte_r(NULL, start, lower, upper, NULL, spread, NULL, N)) == 0,
           "set_Startwerte_r(NULL)");
    pruefe(GEPRUEFT(S.save_Lauf(NULL, NULL, 0)) == 0, "save_Lauf(NULL)");
    pruefe(GEPRUEFT(S.set_Rechenweise_r(NULL, KAVREX_PORTABEL)) == 0, "set_Rechenweise_r(NULL)");
    pruefe(GEPRUEFT(S.get_Rechenweise_r(NULL)) == 0, "get_Rechenweise_r(NULL)");
    pruefe(GEPRUEFT(S.set_Nachkommen_y_r(NULL, v, 0)) == 0, "set_Nachkommen_y_r(NULL)");
    pruefe(GEPRUEFT(S.load_Lauf(NULL, records, 64)) == 0, "load_Lauf(NULL)");
    /* These two return nothing, so the check is that they come back with the stack pointer
       unchanged. */
    GEPRUEFT_LEER(S.freeDll_r(NULL));
    GEPRUEFT_LEER(S.free_Lauf(NULL));
    for (int i = 0; i < N; ++i) pruefe(v[i] == 7.0, "a twin wrote through a NULL object");
    pruefe(memcmp(records, vorher, sizeof records) == 0, "get_Nachkommen_r(NULL) wrote records");
    /* Comes after the check of v, because get_Nachkommen_y is given v as its destination. Its 0 is
       expected only while the default run is ended, so main has to call freeDll before this
       function. */
    pruefe(get_Saatwert() == saatwert && get_GenerationNummer() == generation && get_Nachkommen_y(v, 0) == 0,
           "a twin with a NULL object reached the default run");
}

/* Looks the export up by its plain name, without the underscore and @bytes decoration that 32-bit
   stdcall names often carry; a DLL exporting just decorated names fails here. A missing name ends
   the host at once, so no null pointer gets into S. */
static FARPROC lade(HMODULE dll, const char *name) {
    FARPROC f = GetProcAddress(dll, name);
    if (!f) {
        fprintf(stderr, "stdcall_host: KavrexStdcall.dll does not export %s\n", name);
        exit(1);
    }
    return f;
}

/* __typeof__ takes the signature from the field, so it is written down once. The step through void
   (*)(void) marks the change of function type as intended. */
#define LADE(name) (S.name = (__typeof__(S.name))(void (*)(void))lade(dll, #name))

int main(void) {
    HMODULE dll = LoadLibraryA("KavrexStdcall.dll");
    if (!dll) {
        fprintf(stderr, "stdcall_host: cannot load KavrexStdcall.dll (error %lu)\n", GetLastError());
        return 1;
    }
    LADE(freeDll);
    LADE(get_AnzahlMaximaleNachkommen);
    LADE(get_DllVersion);
    LADE(get_GenerationNummer);
    LADE(get_Nachkommen);
    LADE(get_Nachkommen_Q);
    LADE(get_Nachkommen_std);
    LADE(get_Nachkommen_w);
    LADE(get_Nachkommen_y);
    LADE(get_Schrittweite);
    LADE(print_Matrix);
    LADE(set_AnzahlMaximaleNachkommen);
    LADE(set_BesteNachkommen);
    LADE(set_Startwerte);
    LADE(get_Saatwert);
    LADE(set_Saatwert);
    LADE(freeDll_r);
    LADE(free_Lauf);
    LADE(get_AnzahlMaximaleNachkommen_r);
    LADE(get_GenerationNummer_r);
    LADE(get_Nachkommen_Q_r);
    LADE(get_Nachkommen_r);
    LADE(get_Nachkommen_std_r);
    LADE(get_Nachkommen_w_r);
    LADE(get_Nachkommen_y_r);
    LADE(get_Saatwert_r);
    LADE(get_Schrittweite_r);
    LADE(new_Lauf);
    LADE(load_Lauf);
    LADE(save_Lauf);
    LADE(get_Rechenweise_r);
    LADE(set_Rechenweise_r);
    LADE(set_Nachkommen_y_r);
    LADE(set_AnzahlMaximaleNachkommen_r);
    LADE(set_BesteNachkommen_r);
    LADE(set_Saatwert_r);
    LADE(set_Startwerte_r);

    /* The check sees the fault it is for: a cdecl function called as
     * stdcall leaves its argument on the stack. */
    {
        /* set_Saatwert is Kavrex.dll's cdecl function, forced into a stdcall type. The seed 1 it
           leaves behind does no harm, as lies_Lauf sets SAATWERT before its start. */
        const Ruf_mit_unsigned falsch = (Ruf_mit_unsigned)(void (*)(void))set_Saatwert;
        const long vorher = verschiebung;
        still = 1;
        (void)GEPRUEFT(falsch(1u));
        still = 0;
        /* The one unsigned argument is 4 bytes; either sign of the shift is accepted. */
        pruefe(verschiebung - vorher == -4 || verschiebung - vorher == 4,
               "a cdecl function called as stdcall went unnoticed");
        /* Clears the deliberate fault from the counters, which would otherwise fail the whole run
           in the final test. */
        aufrufe = verschobene = verschiebung = 0;
    }

    /* The values outside a run, and one library behind both DLLs. */
    const int stdcall = 1;
    /* Compares the pointers, not the texts: the same address means that both DLLs reach one loaded
       Kavrex.dll. The text itself is checked next. */
    pruefe(RUF(get_DllVersion) == get_DllVersion(), "the version text is not Kavrex.dll's");
    pruefe(strcmp(RUF(get_DllVersion), "1.1.3.43") == 0, "get_DllVersion");
    pruefe(RUF(get_AnzahlMaximaleNachkommen) == 10, "get_AnzahlMaximaleNachkommen");
    {
        double zeile[2] = {1.5, -2.0};
        double *zeilen[1] = {zeile};
        GEPRUEFT_LEER(S.print_Matrix(zeilen, 1, 2));
    }

    Bits ueber_stdcall = {0}, ueber_cdecl = {0};
    /* Leaves the default run active, which the checks up to freeDll rely on. */
    const double best = lies_Lauf(1, NULL, &ueber_stdcall);
    pruefe(best < 1e-10, "the run did not reach its target");
    pruefe(get_GenerationNummer() == RUF(get_GenerationNummer),
           "Kavrex.dll does not see the run of KavrexStdcall.dll");

    /* Refusals leave the stack alone too. */
    {
        double v[N], d[N] = {0};
        pruefe(RUF(set_Startwerte, d, d, d, NULL, d, NULL, N) == 0, "a second start was accepted");
        pruefe(RUF(get_Nachkommen_y, v, LAMBDA) == 0, "row 10 was served");
        pruefe(RUF(set_BesteNachkommen, NULL, 3) == 0, "a NULL ranking was accepted");
    }
    /* The run has to be ended here, since the cdecl run below would otherwise be refused as a
       second start. */
    GEPRUEFT_LEER(S.freeDll());
    pruefe(RUF(get_Nachkommen, NULL) == 0, "get_Nachkommen after freeDll");

    lies_Lauf(0, NULL, &ueber_cdecl);
    /* Leaves the default run ended for pruefe_Nullobjekt. */
    freeDll();
    const int gleich = gleiche_Bits(&ueber_stdcall, &ueber_cdecl, "the stdcall run and the cdecl run");

    /* The same seed on a run object, every call through a stdcall twin. */
    Bits ueber_objekt = {0};
    KavrexLauf *const lauf = GEPRUEFT(S.new_Lauf());
    pruefe(lauf != NULL, "new_Lauf gave no object");
    /* Without an object ueber_objekt stays empty, and the comparison after this block reports the
       difference. */
    if (lauf) {
        /* Has to come before lies_Lauf, which sets the seed and starts the run. */
        pruefe(GEPRUEFT(S.get_GenerationNummer_r(lauf)) == 0 && GEPRUEFT(S.get_Schrittweite_r(lauf)) == 0.0 &&
                   GEPRUEFT(S.get_Saatwert_r(lauf)) == 0u &&
                   GEPRUEFT(S.get_AnzahlMaximaleNachkommen_r(lauf)) == LAMBDA,
               "a fresh object's values");
        lies_Lauf(1, lauf, &ueber_objekt);
        pruefe(get_GenerationNummer_r(lauf) == GEPRUEFT(S.get_GenerationNummer_r(lauf)),
               "Kavrex.dll does not see the object of KavrexStdcall.dll");
        double v[N], d[N] = {0};
        pruefe(GEPRUEFT(S.set_Startwerte_r(lauf, d, d, d, NULL, d, NULL, N)) == 0,
               "a second start of the object was accepted");
        pruefe(GEPRUEFT(S.get_Nachkommen_y_r(lauf, v, LAMBDA)) == 0, "row 10 of the object was served");
        pruefe(GEPRUEFT(S.set_BesteNachkommen_r(lauf, NULL, 3)) == 0, "a NULL ranking was accepted");
        /* Saved and loaded into a second object through stdcall: the same
         * state, saved back byte for byte. */
        static unsigned char zustand[1 << 16], wieder[1 << 16];
        /* A NULL buffer of size 0 asks for the number of bytes the state needs. */
        const int groesse = GEPRUEFT(S.save_Lauf(lauf, NULL, 0));
        pruefe(groesse > 0 && groesse <= (int)sizeof zustand, "save_Lauf measured no state");
        KavrexLauf *const zweiter = GEPRUEFT(S.new_Lauf());
        /* Repeats the condition because pruefe does not stop: a size above 65536 would overrun
           zustand and wieder. */
        if (groesse > 0 && groesse <= (int)sizeof zustand && zweiter) {
            pruefe(GEPRUEFT(S.save_Lauf(lauf, zustand, groesse)) == groesse, "save_Lauf wrote no state");
            pruefe(GEPRUEFT(S.load_Lauf(zweiter, zustand, groesse)) == 1, "load_Lauf refused a saved state");
            pruefe(GEPRUEFT(S.save_Lauf(zweiter, wieder, groesse)) == groesse &&
                       memcmp(zustand, wieder, (size_t)groesse) == 0,
                   "the loaded run saves other bytes");
            /* The first load has made zweiter an active run, so the same bytes that were accepted
               before must now be refused. */
            pruefe(GEPRUEFT(S.load_Lauf(zweiter, zustand, groesse)) == 0, "a load into an active run was accepted");
        }
        /* A host's point in place of row 1, handed back as given; out of
         * its box refused. */
        {
            double x[N], zurueck[N];
            pruefe(GEPRUEFT(S.get_Nachkommen_y_r(lauf, x, 1)) == 1, "get_Nachkommen_y_r of row 1");
            /* Keeps the point inside the box: x[0] from [-5, 5] lands in [-0.75, 1.75]. */
            x[0] = 0.25 * x[0] + 0.5;
            /* Written through the stdcall twin and read back through the cdecl function, so this
               also shows that both work on the same object. */
            pruefe(GEPRUEFT(S.set_Nachkommen_y_r(lauf, x, 1)) == 1 && get_Nachkommen_y_r(lauf, zurueck, 1) == 1 &&
                       memcmp(x, zurueck, sizeof x) == 0,
                   "set_Nachkommen_y_r: the point was not handed back as given");
            x[0] = 1e9;
            pruefe(GEPRUEFT(S.set_Nachkommen_y_r(lauf, x, 1)) == 0, "set_Nachkommen_y_r took a point outside its box");
        }
        /* The way of computing: refused during the run, set without one. */
        pruefe(GEPRUEFT(S.get_Rechenweise_r(lauf)) == KAVREX_PLATTFORM &&
                   GEPRUEFT(S.set_Rechenweise_r(lauf, KAVREX_PORTABEL)) == 0,
               "the way of computing of an active run");
        GEPRUEFT_LEER(S.free_Lauf(zweiter));
        /* Ends the run but keeps the object, which the next two checks still use; free_Lauf
           releases it, and lauf must not be used after that. */
        GEPRUEFT_LEER(S.freeDll_r(lauf));
        pruefe(GEPRUEFT(S.get_Nachkommen_r(lauf, NULL)) == 0, "get_Nachkommen_r after freeDll_r");
        pruefe(GEPRUEFT(S.save_Lauf(lauf, NULL, 0)) == 0, "save_Lauf without a run");
        GEPRUEFT_LEER(S.free_Lauf(lauf));
    }
    const int gleich_objekt =
        gleiche_Bits(&ueber_objekt, &ueber_cdecl, "the object's run and the default run");
    pruefe_Nullobjekt();
    if (verschobene) {
        fprintf(stderr, "stdcall_host: %ld of %ld calls moved the stack pointer, by %ld bytes in all\n",
                verschobene, aufrufe, verschiebung);
        fehler = 1;
    }
    printf(
        "stdcall_host: %ld stdcall calls, stack pointer unchanged after each: %s; "
        "%u values of the run, the same through Kavrex.dll: %s, on a run object: %s\n",
        aufrufe, verschobene ? "no" : "yes", (unsigned)ueber_stdcall.anzahl, gleich ? "yes" : "no",
        gleich_objekt ? "yes" : "no");
    /* free accepts the null pointer of a record that stayed empty. */
    free(ueber_stdcall.werte);
    free(ueber_cdecl.werte);
    free(ueber_objekt.werte);
    return fehler;
}
