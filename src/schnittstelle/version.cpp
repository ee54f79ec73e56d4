#include "version_text.h"

#include <cstdio>

#include "version.h"

namespace {
// The block is larger than the text will ever be; at most 24 bytes of it
// are written, the terminator included.
char DllVersion[121];
}  // namespace

void form_DllVersion() {
    std::snprintf(DllVersion, 24, "%i.%i.%i.%i", KAVREX_VERSION_HAUPT, KAVREX_VERSION_NEBEN,
                  KAVREX_VERSION_STAND, KAVREX_VERSION_BAU);
}

const char *read_DllVersion() { return DllVersion; }
