/*
 * kavrex.h -- public interface of the Kavrex library
 *
 * Kavrex drives an evolution strategy with covariance matrix adaptation for
 * a host program.  The host owns the problem: N real parameters, each
 * confined to an interval, and a quality function it evaluates itself.  The
 * library owns the search: it proposes lambda candidates per generation, the
 * host ranks them best first, and the library adapts its search distribution
 * and proposes the next generation.
 *
 * Calling order
 *   1. Optionally set_AnzahlMaximaleNachkommen(count) to choose the number of
 *      offspring (lambda) of the next run; 0 stands for the default of 10.
 *   2. set_Startwerte(...) starts a run and generates generation 1.
 *   3. Repeatedly: read the candidates (get_Nachkommen_y per row, or all
 *      records with get_Nachkommen), evaluate them, and report the ranking
 *      with set_BesteNachkommen (indices best first), which adapts the
 *      strategy and generates the next generation.  get_Schrittweite and
 *      get_GenerationNummer may be read at any point in between.
 *   4. freeDll() ends the run; a new set_Startwerte may follow.
 *
 * Runs and threads
 *   The fourteen original functions (ordinals 1 to 14, the interface the
 *   library has always had) and the seed pair work on one run the library
 *   keeps itself, the default run.  For more runs at once a host makes run
 *   objects (new_Lauf, below) and calls the twins with the suffix _r, which
 *   take the object first.  Different objects, and the default run, may be
 *   used from different threads at the same time; the library takes no lock.
 *   One object (and the default run) is used by one thread at a time, as a
 *   zlib stream is: the host serialises calls on the same object.  Nothing
 *   calls back into the host.
 *
 * Results
 *   Functions of a run return an int: 1 when the call was carried out, 0 when
 *   it was refused (no run, a run already active, a row out of range, a NULL
 *   run object, or an argument the library cannot work with).  A refused
 *   call changes nothing.
 *   The library writes no messages and sets no error code.
 *
 * Calling convention
 *   Every function uses the C calling convention, in which the caller removes
 *   the arguments (cdecl on 32-bit x86 Windows; KAVREX_CALL below).  A
 *   32-bit host that can only call the Windows standard convention
 *   (stdcall), such as a spreadsheet macro, loads KavrexStdcall.dll instead:
 *   the same functions, names and ordinals, each a stdcall function that
 *   calls this library's, so both DLLs share one run.  Names are exported
 *   undecorated, on Windows also by ordinal.
 *
 * Floating point
 *   Every function that computes works in the default floating-point
 *   environment (round to nearest, no flush-to-zero, the x87 unit at full
 *   precision) whatever the host has set, and hands the host's environment,
 *   exception flags included, back before it returns.
 *
 * This header is plain C and can be included from C (C89 on) and C++.
 */
#ifndef KAVREX_H
#define KAVREX_H

/*
 * The version of the library this header describes: the text that
 * get_DllVersion returns, and the same four numbers one byte each, most
 * significant first (1.1.3.43 is 0x0101032B), for comparisons in the
 * preprocessor.  A host that loads the library at run time compares with
 * get_DllVersion instead.
 */
#define KAVREX_VERSION "1.1.3.43"
#define KAVREX_VERNUM 0x0101032B

#if defined(_WIN32)
#  define KAVREX_CALL __cdecl
#  if defined(KAVREX_BAUEN)
#    define KAVREX_API __declspec(dllexport)
#  else
#    define KAVREX_API __declspec(dllimport)
#  endif
#else
#  define KAVREX_CALL
#  if defined(KAVREX_BAUEN)
#    define KAVREX_API __attribute__((visibility("default")))
#  else
#    define KAVREX_API
#  endif
#endif

/*
 * The functions that can refuse are marked so that GCC and clang warn when
 * a caller drops their result: a refused call changes nothing, and a host
 * that does not look goes on with the old generation.
 */
#if defined(__GNUC__)
#  define KAVREX_CHECK_RESULT __attribute__((warn_unused_result))
#else
#  define KAVREX_CHECK_RESULT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * A table of doubles reached through an array of row pointers: element
 * (i, j) is m[i][j].  A vector of N values is an N x 1 Matrix, so element i
 * is m[i][0].  A Matrix does not know its own size.
 */
typedef double **Matrix;

/*
 * One offspring as handed to the host by get_Nachkommen.
 *   Q    quality slot; the library fills it with e^20 and never evaluates it.
 *   y    N x 1: the candidate's parameters in box space (the host's space),
 *        each in the closed interval between its two bounds (see
 *        get_Nachkommen_y).
 *   w    N x 1: the mutation step in angle space.
 *   std  N x 1: the standard normal deviates the offspring was drawn from.
 * The three matrices belong to the library and stay at the same address
 * from set_Startwerte until freeDll: never release or resize them.  The
 * values behind w and std change with every generation; the values behind y
 * change only when get_Nachkommen is called again.
 * The record is 24 bytes on 32-bit targets (4 bytes of fill at the end,
 * copied along) and 32 bytes on 64-bit targets.
 */
typedef struct Nachkommen {
    double Q;
    Matrix y;
    Matrix w;
    Matrix std;
} Nachkommen;

/* Compile-time check of the record layout the library was built with. */
typedef char kavrex_pruefe_Nachkommen_Groesse[sizeof(Nachkommen) == (sizeof(void *) == 4 ? 24 : 32) ? 1 : -1];

/* ---------------------------------------------------------------------
 * Values and settings: callable at any time after the library is loaded,
 * with or without a run.
 * ------------------------------------------------------------------- */

/*
 * The version text, "1.1.3.43".  The text is the library's: do not modify
 * or release it; it lives until the library is unloaded.
 */
KAVREX_API const char *KAVREX_CALL get_DllVersion(void);

/*
 * Generations generated so far: 0 after load, 1 right after set_Startwerte,
 * one more after each accepted set_BesteNachkommen.  freeDll leaves it
 * unchanged, so the last run's count stays readable.
 */
KAVREX_API int KAVREX_CALL get_GenerationNummer(void);

/*
 * The global step size sigma in angle units: 0.0 after load, 0.01 right
 * after set_Startwerte, then as adapted, never above 0.1 and never below
 * the smallest normal double (about 2.2e-308, where a host that keeps
 * shrinking it ends up).  freeDll leaves it unchanged.
 */
KAVREX_API double KAVREX_CALL get_Schrittweite(void);

/*
 * Always 10: the number of offspring rows the row accessors serve.  It does
 * not report the count last given to set_AnzahlMaximaleNachkommen.
 */
KAVREX_API int KAVREX_CALL get_AnzahlMaximaleNachkommen(void);

/*
 * Stores the offspring count for the next run and returns count unchanged.
 * 0 stands for the default of 10.  An active run keeps its count; the
 * setting survives freeDll and applies to every later run.  A count below 0
 * is stored, and the next set_Startwerte refuses it; so is a count above
 * 1,000,000, the largest a run takes.  With a count above 10
 * the row accessors still serve only rows 0 to 9, and the array given to
 * get_Nachkommen must hold count records.
 */
KAVREX_API int KAVREX_CALL set_AnzahlMaximaleNachkommen(int count);

/*
 * Diagnostic: writes m to standard output, first the line
 * "MatrixDimension: <rows>x<cols>", then each row as elements
 * "%4.3f(i,j)  " followed by a line break.  A null m, rows of 0 or below, or
 * cols below 0 print the header line only.  Otherwise m must have at least
 * rows rows of at least cols doubles each.  Standard output is flushed.
 */
KAVREX_API void KAVREX_CALL print_Matrix(Matrix m, int rows, int cols);

/* ---------------------------------------------------------------------
 * A run
 * ------------------------------------------------------------------- */

/*
 * Starts a run and generates generation 1.  Callable when no run is active.
 *   Startwert      N start values, box space.
 *   Untergrenze    N bounds, reached at angle -pi/2.
 *   Obergrenze     N bounds, reached at angle +pi/2.  The bounds may be given
 *                  either way round; equal bounds fix that parameter.
 *   Reservewerte   N values kept with the run, unused; may be NULL.
 *   Startstreuung  N initial spreads in angle units (scaled by the step
 *                  size, which starts at 0.01).
 *   Parameterzeiger N pointer values kept with the run and never
 *                  dereferenced; may be NULL.
 *   AnzahlParameter N.
 * The arrays are copied: the host may reuse them after the call.  A start
 * value on or beyond a bound starts at that bound.  The generator is seeded
 * with the seed given to set_Saatwert for this start or, without one, from
 * the calendar time in seconds (so two clock-seeded runs started with the
 * same arguments in the same second propose the same generations);
 * get_Saatwert tells which seed it was.
 * Returns 1 when the run was started.  Returns 0, reading nothing and
 * changing nothing, when a run is already active, N <= 0, one of Startwert,
 * Untergrenze, Obergrenze, Startstreuung is NULL or holds a NaN or an
 * infinity, a spread exceeds 1e150 in magnitude, the sum or the width of a
 * pair of bounds or twice a start value is not finite, the count set with
 * set_AnzahlMaximaleNachkommen is negative or above 1,000,000, or the memory
 * for the run cannot be had.
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL set_Startwerte(
    const double *Startwert, const double *Untergrenze, const double *Obergrenze, const double *Reservewerte,
    const double *Startstreuung, void *const *Parameterzeiger, int AnzahlParameter);

/*
 * Reports the ranking of the current generation and moves on: the
 * offspring indices[0] becomes the new parent, the evolution paths, the
 * covariance and the step size adapt, and the next generation is drawn
 * (get_GenerationNummer rises by one).  indices holds count offspring
 * indices (0 to lambda-1), best first.  Only the first index steers the
 * step; up to N indices are kept in the library's selection list and any
 * beyond N are ignored, so a host may report its whole ranking.  A count
 * of 0 (or below) reuses the list as it stands, which at the start of a run
 * is 1, 2, ..., N.
 * Returns 1, or 0 with nothing changed when no run is active, indices is
 * NULL with count > 0, the index the step would use lies outside 0 to
 * lambda-1, or the generation number is already 2147483647 (INT_MAX, the
 * counter's end: the run stays at that generation, whole, and can still be
 * read, saved and ended).
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL set_BesteNachkommen(const int *indices, int count);

/*
 * Ends the run and releases everything it allocated: every matrix handed
 * out through get_Nachkommen becomes invalid.  Callable at any time; without
 * a run it does nothing.  get_Schrittweite, get_GenerationNummer and the
 * count of set_AnzahlMaximaleNachkommen keep their values.
 */
KAVREX_API void KAVREX_CALL freeDll(void);

/*
 * Offspring rows.  Each fills the host's output and returns 1, or returns 0
 * and leaves the output untouched when no run is active, the output is
 * NULL, or row lies outside 0 to lambda-1 or is 10 or more (rows 10 and up
 * are never served, even when lambda is larger; use get_Nachkommen).
 *   get_Nachkommen_y    values[0..N-1]: the candidate in box space; this is
 *                       what the host evaluates.  Each value lies in the
 *                       closed interval [min(lo, hi), max(lo, hi)] of its
 *                       parameter's bounds, whatever the run: where the
 *                       rounding of the mapping would carry it past a bound,
 *                       it is that bound, to the bit.
 *   get_Nachkommen_w    values[0..N-1]: its mutation step, angle space.
 *   get_Nachkommen_std  values[0..N-1]: its standard normal deviates.
 *   get_Nachkommen_Q    *value: its quality slot (e^20; never evaluated).
 * All four only copy what the generation holds (the box values are mapped
 * when the generation is made), so they leave the floating-point
 * environment alone.
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_y(double *values, int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_w(double *values, int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_std(double *values, int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_Q(double *value, int row);

/*
 * The whole generation: writes lambda records into records[0..lambda-1]
 * (lambda is the count the run was started with, 10 by default) and returns
 * 1; returns 0 and writes nothing when no run is active or records is NULL.
 * Each record's y points to the library's box-space copy of that offspring,
 * refreshed by this call only; w and std point to the library's own step
 * and sample vectors, which change with every generation.  All three stay
 * valid, at the same address, until freeDll.
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen(Nachkommen *records);

/* ---------------------------------------------------------------------
 * The seed of a run (added after the first fourteen functions: ordinals 15
 * and 16).  Callable at any time after the library is loaded, with or
 * without a run.
 *
 * A run started with seed S proposes the same generations, bit for bit, for
 * the same arguments and rankings, whether S was given or read from the
 * clock: a run is replayed by giving set_Saatwert the seed get_Saatwert
 * reported for it.  On another machine this holds as far as the platform's
 * mathematical functions (cos, sin, log, exp, pow) give the same results.
 * ------------------------------------------------------------------- */

/*
 * Seeds the next run: the next set_Startwerte that starts a run seeds the
 * generator with seed instead of reading the clock.  It serves that one
 * start only; the start after it reads the clock again, so repeated
 * restarts never silently repeat one run.  A refused set_Startwerte does not
 * use it up.  Called during a run, it changes nothing of that run.  A second
 * call before the start replaces the seed.  Returns 1.
 */
KAVREX_API int KAVREX_CALL set_Saatwert(unsigned int seed);

/*
 * The seed the active run was started with, given or read from the clock;
 * after freeDll the last run's; 0 before the first run.
 */
KAVREX_API unsigned int KAVREX_CALL get_Saatwert(void);

/* ---------------------------------------------------------------------
 * Run objects (ordinals 17 to 32): any number of runs in one process.
 *
 * From the default run to objects: a host that calls
 *     set_Startwerte(...); get_Nachkommen_y(y, k); set_BesteNachkommen(r, n);
 *     freeDll();
 * runs the same search on an object of its own with
 *     KavrexLauf *lauf = new_Lauf();
 *     set_Startwerte_r(lauf, ...); get_Nachkommen_y_r(lauf, y, k);
 *     set_BesteNachkommen_r(lauf, r, n); freeDll_r(lauf);
 *     free_Lauf(lauf);
 * Each twin has the arguments, results, refusals and behaviour of the
 * function it is named after, for that object alone: its own offspring
 * count setting, seed, generation count and step size.  An object seeded S
 * proposes the generations the default run seeded S proposes, bit for bit.
 * With a NULL object every twin refuses: 0 (0.0 for get_Schrittweite_r), no
 * output written; freeDll_r and free_Lauf do nothing.
 *
 * Seeds of objects: a start without set_Saatwert_r for it takes the
 * calendar time in seconds plus k * 0x9E3779B9 (mod 2^32), k counting such
 * starts of objects in the process that succeed (1, 2, ...; a refused start
 * takes no k), so that objects started in the same second differ;
 * get_Saatwert_r tells the seed, so every run can be replayed.  (The
 * default run reads the clock alone, as it always has.)
 *
 * An object without a run holds only its record: 376 bytes on 64-bit
 * targets, 232 on 32-bit ones, in whole cache lines of its own (so that
 * runs on different threads never share one).  A run adds its storage at
 * set_Startwerte_r and releases it at freeDll_r or free_Lauf.
 * ------------------------------------------------------------------- */

/* The opaque run object. */
typedef struct KavrexLauf KavrexLauf;

/*
 * A fresh object: no run, the default offspring count, no seed set, seed 0,
 * generation 0, step size 0.0.  NULL when its memory cannot be had.
 */
KAVREX_API KavrexLauf *KAVREX_CALL new_Lauf(void);

/*
 * Ends the object's run if one is active and releases the object; every
 * matrix it handed out becomes invalid.  NULL does nothing.
 */
KAVREX_API void KAVREX_CALL free_Lauf(KavrexLauf *lauf);

/* The twins, in the order of the functions above. */
KAVREX_API int KAVREX_CALL get_GenerationNummer_r(const KavrexLauf *lauf);
KAVREX_API double KAVREX_CALL get_Schrittweite_r(const KavrexLauf *lauf);
KAVREX_API int KAVREX_CALL get_AnzahlMaximaleNachkommen_r(const KavrexLauf *lauf);
KAVREX_API int KAVREX_CALL set_AnzahlMaximaleNachkommen_r(KavrexLauf *lauf, int count);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL set_Startwerte_r(
    KavrexLauf *lauf, const double *Startwert, const double *Untergrenze, const double *Obergrenze,
    const double *Reservewerte, const double *Startstreuung, void *const *Parameterzeiger, int AnzahlParameter);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL set_BesteNachkommen_r(KavrexLauf *lauf, const int *indices,
                                                                     int count);
KAVREX_API void KAVREX_CALL freeDll_r(KavrexLauf *lauf);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_y_r(const KavrexLauf *lauf, double *values, int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_w_r(const KavrexLauf *lauf, double *values, int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_std_r(const KavrexLauf *lauf, double *values,
                                                                    int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_Q_r(const KavrexLauf *lauf, double *value, int row);
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL get_Nachkommen_r(KavrexLauf *lauf, Nachkommen *records);
KAVREX_API int KAVREX_CALL set_Saatwert_r(KavrexLauf *lauf, unsigned int seed);
KAVREX_API unsigned int KAVREX_CALL get_Saatwert_r(const KavrexLauf *lauf);

/* ---------------------------------------------------------------------
 * Saving a run and resuming it (ordinals 33 and 34).
 *
 * A run object's complete state — the strategy's values, vectors and
 * matrices, the selection list, the current generation, the generator, the
 * seed, a seed set for the next start and the offspring count setting —
 * fits into one block of bytes.  Loaded into a fresh object, in this
 * process or another, the run goes on exactly where it was saved: the same
 * generations, bit for bit, as the run that was never interrupted, on the
 * same target and from every build of the library.  Every state save_Lauf
 * writes, load_Lauf takes back, on every target, while the run stays inside
 * the limits given at load_Lauf (a run that a host's ranking drives towards
 * overflow, such as spreads of 1e150 with the largest steps ranked first,
 * leaves them some generations before its values stop being finite).  On
 * another target a run
 * of the portable way (KAVREX_PORTABEL, below) goes on bit for bit as well.
 * A run of the platform's way loads there too and hands out the current
 * generation's box values exactly as saved (the ones the host evaluated);
 * its later generations are the saving target's as far as the two
 * platforms' mathematical functions agree (as for seeds; glibc's and
 * MinGW's cosines differ most for angles far beyond 2 pi), and always
 * finite and inside their boxes.  The pointer values given to
 * set_Startwerte_r as Parameterzeiger are not kept (a loaded run holds
 * NULL ones); they never take part in the search.
 *
 * The format, the same from every target, pointer width and kernel set (so
 * a state saved by 32-bit Windows loads on Linux and the other way round):
 * little-endian throughout, u32 and i32 in 4 bytes, doubles as the 8 bytes
 * of their IEEE bits, no padding.
 *   offset 0   8 bytes  "KAVRLAUF"
 *          8   u32      format version, 2 (states of version 1, which have
 *                       no marks of offspring the host gave and whose seed
 *                       for the next start may hold a stale value where
 *                       none is set, load too)
 *         12   u32      total length in bytes, the CRC included
 *         16   u32      N
 *         20   u32      lambda
 *         24   i32      the offspring count setting; i32 generation number;
 *                       u32 generator state; u32 seed; i32 1 when a seed is
 *                       set for the next start, else 0; u32 that seed,
 *                       0 when none is set;
 *                       u32 the way of computing (KAVREX_PLATTFORM 0 or
 *                       KAVREX_PORTABEL 1)
 *         52   double   the step size
 *         60   N doubles each: start values, lower bounds, upper bounds,
 *                       spare values, spreads, mean, previous mean, mean
 *                       step, mean deviates, path of the covariance, path of
 *                       the step size, selection list, roots of the
 *                       eigenvalues
 *              N x N doubles each, row by row: the covariance, the
 *                       eigenvectors (row j is eigenvector j)
 *              for each offspring k: N doubles each of its angles, its
 *                       step, its deviates, its box values
 *              for each offspring k: u32 1 when the host gave it
 *                       (set_Nachkommen_y_r), 0 when the generation drew it
 *                       (version 2 only)
 *   the last 4 bytes: u32 CRC-32 (the polynomial of zlib and PNG) of all
 *   the bytes before it.
 * The total is 64 + 4 lambda + 8 * (13 N + 2 N^2 + 4 lambda N) bytes: 5,944
 * at N = 10 and lambda = 10, 202,504 at N = 100, 16,424,104 at N = 1000
 * (version 1: 4 lambda fewer).  The
 * strategy's constants are not saved: they are fixed functions of N, which
 * loading computes as a start does.
 * ------------------------------------------------------------------- */

/*
 * With puffer NULL: returns the number of bytes the object's active run
 * needs.  Otherwise writes the run's state into puffer[0..] and returns the
 * bytes written, without changing the run.  Returns 0 and writes nothing
 * when lauf is NULL, the object has no active run, groesse is smaller than
 * the state, or the state would exceed the largest int (N above some
 * 16,000).
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL save_Lauf(const KavrexLauf *lauf, void *puffer, int groesse);

/*
 * Restores the run saved in puffer[0..groesse-1] into lauf, which must hold
 * no active run, and returns 1: the object then has that run, its seed,
 * set seed and offspring count setting, as if it had never stopped.
 * Returns 0 and changes nothing when lauf or puffer is NULL, the object has
 * an active run, the memory cannot be had, or the bytes are not a complete,
 * intact state this library wrote: another magic or format version, fewer
 * or more bytes than the state's length, a CRC-32 that does not match, or
 * content no run can hold: N of 0, sizes that disagree, a NaN or an
 * infinity where a run keeps finite values (everywhere but the spare
 * values), bounds, start values or spreads a start would refuse, a field
 * outside its limit below, a seed for the next start other than 0 where
 * none is set (version 2), a covariance that is not symmetric, a selection
 * entry that is not an index, a box value outside its box, a current
 * generation whose angles and steps its mean, step size, eigenvectors,
 * roots and deviates do not give to the bit, or, in the portable way, whose
 * box values are not this library's of its angles (for a row marked as the
 * host's: a mark other than 0 or 1, an angle that is not the mean plus the
 * step, or deviates that are not the ones set_Nachkommen_y_r gives for the
 * step, each to the bit; its box values are the host's and stay as saved).  The limits, with which
 * the next calls neither overflow, nor take memory beyond what N and lambda
 * need, nor hand out a value that is not finite:
 *     lambda                       1 to 1,000,000
 *     generation number            1 to 2147483647
 *     flag of a seed set for the
 *     next start                   0 or 1
 *     way of computing             0 or 1
 *     step size                    2.2250738585072014e-308 to 0.1
 *     covariance entries           magnitude up to 1e304
 *     eigenvector entries          magnitude up to 1e50 (they need not be
 *                                  orthonormal: where a root is 0 the
 *                                  decomposition's vector may be off)
 *     both paths, roots            magnitude up to 1e153; roots not below 0
 *                                  past generation 1
 *     mean, previous mean, mean
 *     step, offspring angles       magnitude up to 1e300
 *     offspring steps              magnitude up to 1e153 times the step
 *                                  size (the next path's share)
 *     deviates                     magnitude up to 1e50
 * The offspring count setting may be any int, as
 * set_AnzahlMaximaleNachkommen_r takes any (a start refuses one below 0 or
 * above 1,000,000).  It never reads outside puffer[0..groesse-1].
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL load_Lauf(KavrexLauf *lauf, const void *puffer, int groesse);

/* ---------------------------------------------------------------------
 * The same run on every machine (ordinals 35 and 36).
 *
 * A run computes a few mathematical functions besides + - * / and sqrt:
 * the cosine of the box mapping, the sine and logarithm of the normal
 * deviates, the exponential of the step size, pow of the constants, the arc
 * cosine of the start and of pi.  In the default way, KAVREX_PLATTFORM,
 * these are the C run-time's, as the default run always computes them:
 * their last bits differ between C libraries (glibc, MinGW's, ...) and
 * even between processors of one machine type, so a seed replays a run only
 * where they agree.  In the way KAVREX_PORTABEL they are the library's own,
 * computed from + - * / and sqrt in a fixed order, correctly rounded where
 * the library can tell and always within one unit in the last place: a
 * portable run seeded S proposes the same generations, bit for bit, on
 * Linux, 32- and 64-bit Windows, on every processor, with every kernel set,
 * and across a save on one of them and a load on another.  Where the
 * platform's functions are themselves correctly rounded on the arguments a
 * run meets (as glibc's mostly are), both ways give the same run.
 * ------------------------------------------------------------------- */

#define KAVREX_PLATTFORM 0
#define KAVREX_PORTABEL 1

/*
 * Chooses how the object's next run computes: KAVREX_PLATTFORM (the
 * default of a new object) or KAVREX_PORTABEL.  Returns 1, or 0 with
 * nothing changed when lauf is NULL, weise is another value, or the object
 * has an active run (a run keeps its way to the end; a saved run carries
 * its way, and load_Lauf restores it).
 */
KAVREX_API int KAVREX_CALL set_Rechenweise_r(KavrexLauf *lauf, int weise);

/* The object's way: KAVREX_PLATTFORM or KAVREX_PORTABEL; 0 for NULL. */
KAVREX_API int KAVREX_CALL get_Rechenweise_r(const KavrexLauf *lauf);

/* ---------------------------------------------------------------------
 * A host's own candidates (ordinal 37).
 * ------------------------------------------------------------------- */

/*
 * Makes the box-space point values[0..N-1] offspring row of the object's
 * current generation, in place of the one the library drew: a candidate the
 * host repaired or rounded, a known good point, a migrant from another run.
 * The host then evaluates and ranks the generation as ever, and the
 * adaptation that follows sees a consistent offspring:
 *   - each coordinate's angle is the preimage of values[i] under the box
 *     mapping nearest the mean's angle (the mapping is a sine: two
 *     preimages a period, a in [-pi/2, pi/2] and its mirror pi - a, each
 *     repeated every 2 pi);
 *   - the step w is that angle minus the mean, and the row's angle the
 *     mean plus w, as a drawn offspring's is, so that the row ranked first
 *     moves the mean to it;
 *   - the deviates are the ones that give w under the current eigenvectors
 *     B, roots D and step size sigma: std = D^-1 B^T w / sigma, each
 *     element summed in a fixed order, the same on every target and kernel
 *     set; where a root is 0 the deviate is 0 (no deviate moves the run
 *     along an eigenvector without spread; the mean still takes the step);
 *   - get_Nachkommen_y_r and get_Nachkommen_r hand out values itself for
 *     that row from then on (w and std as set here), until the next
 *     generation.
 * A coordinate equal to the row's current box value keeps its angle and
 * step, so a row given exactly its own box values is left as it is: telling
 * the library's own candidates back changes nothing, bit for bit.
 * A step longer than the strategy's own moves the mean in full when the
 * row ranks first (a migrant or a known good point is to become the
 * parent, and the box value handed out is the point the host evaluated),
 * but the adaptation takes it shortened: when the first-ranked row is one
 * the host gave and its deviates are longer than sqrt(N) + 2N / (N + 2) (a
 * little above a typical drawn offspring's length), both evolution paths
 * take its step scaled down to that length, as pycma bounds the
 * Mahalanobis length of injected steps, so that one far point cannot blow
 * up sigma and the covariance.
 * Runs without such rows are not touched by this.
 * Serves every row 0 to lambda-1 (unlike the readers, which stop at 9).
 * Returns 1, or 0 with nothing changed when lauf or values is NULL, the
 * object has no active run, row lies outside 0 to lambda-1, a value is not
 * finite or lies outside its closed box [min(lo, hi), max(lo, hi)], or the
 * point is so far from the mean in units of the current step that the
 * adaptation could not carry it (a deviate beyond 1e50 or a coordinate of
 * w / sigma beyond 1e150, beyond what a saved run may hold).  save_Lauf
 * keeps such rows as they were set, marked, and load_Lauf restores them.
 */
KAVREX_API KAVREX_CHECK_RESULT int KAVREX_CALL set_Nachkommen_y_r(KavrexLauf *lauf, const double *values, int row);

#ifdef __cplusplus
}
#endif

#endif /* KAVREX_H */
