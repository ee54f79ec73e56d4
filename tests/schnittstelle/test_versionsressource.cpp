// The Windows version resource of Kavrex.dll carries the same version as
// the version text.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kavrex.h"

TEST(Versionsressource, FileVersionMatchesTheVersionText) {
    HMODULE modul = GetModuleHandleA("Kavrex.dll");
    ASSERT_NE(modul, nullptr);
    char pfad[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(modul, pfad, MAX_PATH), 0u);
    DWORD griff = 0;
    DWORD groesse = GetFileVersionInfoSizeA(pfad, &griff);
    ASSERT_GT(groesse, 0u);
    std::vector<char> block(groesse);
    ASSERT_TRUE(GetFileVersionInfoA(pfad, 0, groesse, block.data()));
    VS_FIXEDFILEINFO *info = nullptr;
    UINT laenge = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&info), &laenge));
    std::string text = std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                       std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                       std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
                       std::to_string(LOWORD(info->dwFileVersionLS));
    EXPECT_EQ(text, "1.1.3.43");
    EXPECT_EQ(text, get_DllVersion());
}
