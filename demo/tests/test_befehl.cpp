// The command the demo prints for drawing a plot later: one a user can
// paste into the shell of the platform, a POSIX shell or cmd.exe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "befehl.h"

namespace {

struct Fall {
    Schreibweise s;
    const char *python, *spur, *bild, *bindung, *erwartet;
};

TEST(Befehl, DrawingLaterIsACommandOfThePlatformsShell) {
    const Fall faelle[] = {
        {Schreibweise::Posix, "/usr/bin/python3", "t.csv", "t.png", "/k/build/linux/python",
         "PYTHONPATH='/k/build/linux/python' '/usr/bin/python3' -m kavrex.plot 't.csv' 't.png'"},
        // A quote inside a name is closed, escaped and reopened.
        {Schreibweise::Posix, "python3", "it's here.csv", "a b.svg", "",
         "'python3' -m kavrex.plot 'it'\\''s here.csv' 'a b.svg'"},
        // cmd.exe: set "X=..." && ..., double quotes, backslashes as they are.
        {Schreibweise::Cmd, "py", "C:\\Runs\\t 1.csv", "C:\\Runs\\t 1.png",
         "C:\\Program Files\\Kavrex\\python",
         "set \"PYTHONPATH=C:\\Program Files\\Kavrex\\python\" && \"py\" -m kavrex.plot "
         "\"C:\\Runs\\t 1.csv\" \"C:\\Runs\\t 1.png\""},
        {Schreibweise::Cmd, "python", "t.csv", "t.png", "", "\"python\" -m kavrex.plot \"t.csv\" \"t.png\""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(make_Zeichenbefehl(f.python, f.spur, f.bild, f.bindung, f.s), f.erwartet);
}

struct Installationsfall {
    Schreibweise s;
    const char *python;
    std::vector<std::string> module;
    const char *erwartet;
};

TEST(Befehl, MissingModulesComeWithTheCommandThatInstallsThem) {
    const Installationsfall faelle[] = {
        // Debian's interpreter takes Debian's packages.
        {Schreibweise::Posix, "/usr/bin/python3", {"numpy"}, "sudo apt-get install python3-numpy"},
        {Schreibweise::Posix, "/usr/bin/python3", {"numpy", "matplotlib"},
         "sudo apt-get install python3-numpy python3-matplotlib"},
        // Any other, a venv's or pyenv's, its own pip.
        {Schreibweise::Posix, "/home/u/venv/bin/python", {"matplotlib"},
         "'/home/u/venv/bin/python' -m pip install matplotlib"},
        {Schreibweise::Posix, "python3", {"numpy", "matplotlib"}, "'python3' -m pip install numpy matplotlib"},
        {Schreibweise::Cmd, "py", {"numpy", "matplotlib"}, "\"py\" -m pip install numpy matplotlib"},
        {Schreibweise::Cmd, "/usr/bin/python3", {"numpy"}, "\"/usr/bin/python3\" -m pip install numpy"},
    };
    for (const Installationsfall &f : faelle)
        EXPECT_EQ(make_Installationsbefehl(f.python, f.module, f.s), f.erwartet) << f.python;
}

struct Ordnerfall {
    Schreibweise s;
    const char *programm, *bindung;
};

TEST(Befehl, TheBindingIsLookedForBesideTheProgramsFolder) {
    const Ordnerfall faelle[] = {
        {Schreibweise::Posix, "/k/build/linux/bin/kavrex-demo", "/k/build/linux/python"},
        {Schreibweise::Posix, "/bin/kavrex-demo", "/python"},
        {Schreibweise::Posix, "kavrex-demo", ""},
        // A backslash is an ordinary character of a POSIX name.
        {Schreibweise::Posix, "/k/a\\bin\\kavrex-demo", "/python"},
        // Windows takes either separator; Wine names Unix folders as Z:.
        {Schreibweise::Cmd, "C:\\Kavrex\\bin\\kavrex-demo.exe", "C:\\Kavrex\\python"},
        {Schreibweise::Cmd, "Z:\\k\\build\\win64/bin\\kavrex-demo.exe", "Z:\\k\\build\\win64/python"},
        {Schreibweise::Cmd, "C:\\kavrex-demo.exe", ""},
    };
    for (const Ordnerfall &f : faelle)
        EXPECT_EQ(make_Bindungsordner(f.programm, f.s), f.bindung) << f.programm;
}

}  // namespace
