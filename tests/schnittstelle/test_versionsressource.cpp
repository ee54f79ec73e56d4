// The Windows version resources of Kavrex.dll and, on 32-bit, of the stdcall
// companion carry the same version as the version text, each under its own
// file name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kavrex.h"

namespace {

struct Versionsinfo {
    std::string dateiversion;  // from the fixed part, "a.b.c.d"
    std::string dateiname;     // OriginalFilename of the string table
};

// Reads the resource of the DLL, loading it beside the test if need be;
// ADD_FAILURE and empty fields where it cannot.
Versionsinfo read_Versionsinfo(const char *dll) {
    Versionsinfo v;
    HMODULE modul = GetModuleHandleA(dll);
    if (modul == nullptr) modul = LoadLibraryA(dll);
    if (modul == nullptr) {
        ADD_FAILURE() << dll << " does not load";
        return v;
    }
    char pfad[MAX_PATH];
    DWORD griff = 0;
    const DWORD laenge = GetModuleFileNameA(modul, pfad, MAX_PATH);
    const DWORD groesse = laenge > 0 ? GetFileVersionInfoSizeA(pfad, &griff) : 0;
    std::vector<char> block(groesse);
    if (groesse == 0 || !GetFileVersionInfoA(pfad, 0, groesse, block.data())) {
        ADD_FAILURE() << dll << " has no version resource";
        return v;
    }
    VS_FIXEDFILEINFO *info = nullptr;
    UINT groesse_info = 0;
    if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&info), &groesse_info))
        v.dateiversion = std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                         std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                         std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
                         std::to_string(LOWORD(info->dwFileVersionLS));
    char *name = nullptr;
    UINT groesse_name = 0;
    if (VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\OriginalFilename",
                       reinterpret_cast<void **>(&name), &groesse_name) &&
        groesse_name > 0)
        v.dateiname = name;
    return v;
}

}  // namespace

TEST(Versionsressource, FileVersionMatchesTheVersionText) {
    std::vector<const char *> dlls = {"Kavrex.dll"};
#if defined(KAVREX_TEST_STDCALL)
    dlls.push_back("KavrexStdcall.dll");
#endif
    for (const char *dll : dlls) {
        SCOPED_TRACE(dll);
        const Versionsinfo v = read_Versionsinfo(dll);
        EXPECT_EQ(v.dateiversion, "1.1.3.43");
        EXPECT_EQ(v.dateiversion, get_DllVersion());
        EXPECT_EQ(v.dateiname, dll);
    }
}
