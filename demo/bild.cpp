#include "bild.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "befehl.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
const char Pfadtrenner = ';';
const char *const Nirgendwo = "NUL";
#else
const char Pfadtrenner = ':';
const char *const Nirgendwo = "/dev/null";
#endif

// The exit status of the command, or -1 if it could not be run.
int run_Befehl(const std::string &befehl) {
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(_WIN32)
    // cmd.exe /c drops the outermost quotes of its command line.
    return std::system(("\"" + befehl + "\"").c_str());
#else
    const int status = std::system(befehl.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
}

bool ist_Datei(const std::string &pfad) {
    struct stat info;
    return stat(pfad.c_str(), &info) == 0 && (info.st_mode & S_IFREG) != 0;
}

bool laeuft_still(const std::string &python, const std::string &code) {
    return run_Befehl(quote_Argument(python) + " -c " + quote_Argument(code) + " >" + Nirgendwo + " 2>&1") ==
           0;
}

// Python's launcher on Windows is py (python.org's installer brings it);
// where it is missing, python from the PATH.
std::string find_Python() {
    const char *gewaehlt = std::getenv("KAVREX_DEMO_PYTHON");
    if (gewaehlt != nullptr && *gewaehlt != '\0') return gewaehlt;
#if defined(_WIN32)
    return laeuft_still("py", "pass") ? "py" : "python";
#else
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
#endif
}

std::string find_Programm() {
#if defined(_WIN32)
    char pfad[MAX_PATH];
    const DWORD laenge = GetModuleFileNameA(nullptr, pfad, MAX_PATH);
    return laenge > 0 && laenge < MAX_PATH ? std::string(pfad, laenge) : std::string();
#else
    char pfad[4096];
    const ssize_t laenge = readlink("/proc/self/exe", pfad, sizeof pfad);
    return laenge > 0 && static_cast<std::size_t>(laenge) < sizeof pfad
               ? std::string(pfad, static_cast<std::size_t>(laenge))
               : std::string();
#endif
}

// Puts the binding beside the program's folder in front of PYTHONPATH, so
// that the matching plot module is found without being installed.
// Returns the folder put there, or "".
std::string add_Bindung_zu_PYTHONPATH() {
    const std::string bindung = make_Bindungsordner(find_Programm());
    if (bindung.empty() || !ist_Datei(bindung + "/kavrex/plot.py")) return "";
    const char *bisher = std::getenv("PYTHONPATH");
    const std::string pfad = bisher != nullptr && *bisher != '\0' ? bindung + Pfadtrenner + bisher : bindung;
#if defined(_WIN32)
    _putenv_s("PYTHONPATH", pfad.c_str());
#else
    setenv("PYTHONPATH", pfad.c_str(), 1);
#endif
    return bindung;
}

// What the plot module imports beyond the standard library.
const char *const Plotmodule[] = {"numpy", "matplotlib"};

// Why the plot cannot be drawn before it is tried, as one line a user can
// act on: trying would end in the interpreter's traceback instead.  ""
// when the interpreter has every module the plot imports, or has them all
// but one does not import (then the plot's own error says more).
std::string find_Fehlendes(const std::string &python) {
    std::string alle;
    for (const char *m : Plotmodule) alle += (alle.empty() ? "import " : ", ") + std::string(m);
    if (laeuft_still(python, alle)) return "";
    if (!laeuft_still(python, "pass")) {
#if defined(_WIN32)
        const char *const python_holen = "install Python from python.org, which brings the py launcher";
#else
        const char *const python_holen = "on Debian: sudo apt-get install python3 python3-numpy python3-matplotlib";
#endif
        return "there is no Python interpreter '" + python + "' (" + python_holen +
               "; elsewhere set KAVREX_DEMO_PYTHON to one)";
    }
    // Whether a module is there at all, without importing it: matplotlib
    // does not import without numpy, but is not missing for that.
    std::vector<std::string> fehlend;
    for (const char *m : Plotmodule)
        if (!laeuft_still(python, std::string("import importlib.util as u, sys; sys.exit(u.find_spec('") + m +
                                      "') is None)"))
            fehlend.push_back(m);
    if (fehlend.empty()) return "";
    std::string namen;
    for (const std::string &m : fehlend) namen += (namen.empty() ? "" : " and ") + m;
    return namen + (fehlend.size() == 1 ? " is" : " are") + " missing for " + python +
           " (install: " + make_Installationsbefehl(python, fehlend) + ")";
}

// Why the plot module failed although its imports are there.
std::string find_Ursache(const std::string &python, int status) {
    if (!laeuft_still(python, "import kavrex.plot"))
        return "the Kavrex Python binding is not on PYTHONPATH (the python/ folder of the sources, "
               "or python/ beside the folder of kavrex-demo)";
    return "the plot module ended with exit status " + std::to_string(status);
}

}  // namespace

Bildergebnis draw_Bild(const std::string &spur, const std::string &bild) {
    const std::string bindung = add_Bindung_zu_PYTHONPATH();
    const std::string python = find_Python();
    Bildergebnis b;
    b.befehl = make_Zeichenbefehl(python, spur, bild, bindung);
    std::remove(bild.c_str());
    b.hinweis = find_Fehlendes(python);
    if (!b.hinweis.empty()) return b;
    const int status = run_Befehl(make_Zeichenbefehl(python, spur, bild, ""));
    b.gezeichnet = status == 0 && ist_Datei(bild);
    if (status != 0)
        b.hinweis = find_Ursache(python, status);
    else if (!b.gezeichnet)
        b.hinweis = "the plot module wrote no file " + bild;
    return b;
}
