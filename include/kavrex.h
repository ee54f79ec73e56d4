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
 * One call at a time
 *   The library keeps exactly one run in module-wide state and takes no
 *   locks.  Call it from one thread at a time; concurrent calls are outside
 *   the contract.  Nothing calls back into the host.
 *
 * Results
 *   Functions of a run return an int: 1 when the call was carried out, 0 when
 *   it was refused (no run, a run already active, a row out of range, or an
 *   argument the library cannot work with).  A refused call changes nothing.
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
 * is stored, and the next set_Startwerte refuses it.  With a count above 10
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
 * set_AnzahlMaximaleNachkommen is negative, or the memory for the run cannot
 * be had.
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
 * NULL with count > 0, or the index the step would use lies outside 0 to
 * lambda-1.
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

#ifdef __cplusplus
}
#endif

#endif /* KAVREX_H */
