// Load-time set-up: the version text is formed when the library is loaded.
#include "version_text.h"

#if defined(_WIN32)
#  include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD grund, LPVOID) {
    if (grund == DLL_PROCESS_ATTACH) form_DllVersion();
    return TRUE;  // loading never fails
}
#else
__attribute__((constructor)) static void lade_Bibliothek() { form_DllVersion(); }
#endif
