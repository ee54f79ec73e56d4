/* The library's version, in one place: the version text and the Windows
 * version resource are both formed from these numbers.  Plain #defines only,
 * so that the resource compiler can read this file too. */
#ifndef KAVREX_VERSION_H
#define KAVREX_VERSION_H

#define KAVREX_VERSION_HAUPT 1
#define KAVREX_VERSION_NEBEN 1
#define KAVREX_VERSION_STAND 3
#define KAVREX_VERSION_BAU 43

#endif
