#include "bild.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef KAVREX_DEMO_PYTHONPFAD
#define KAVREX_DEMO_PYTHONPFAD ""
#endif

namespace {

#if defined(_WIN32)
const char Pfadtrenner = ';';
const char *const Nirgendwo = "NUL";
#else
const char Pfadtrenner = ':';
const char *const Nirgendwo = "/dev/null";
#endif

std::string quote_Argument(const std::string &text) {
#if defined(_WIN32)
    return "\"" + text + "\"";
#else
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
#endif
}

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

bool ist_Verzeichnis(const std::string &pfad) {
    struct stat info;
    return !pfad.empty() && stat(pfad.c_str(), &info) == 0 && (info.st_mode & S_IFDIR) != 0;
}

std::string find_Python() {
    const char *gewaehlt = std::getenv("KAVREX_DEMO_PYTHON");
    if (gewaehlt != nullptr && *gewaehlt != '\0') return gewaehlt;
#if defined(_WIN32)
    return "python";
#else
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
#endif
}

bool ist_Datei(const std::string &pfad) {
    struct stat info;
    return stat(pfad.c_str(), &info) == 0 && (info.st_mode & S_IFREG) != 0;
}

// Puts the binding of the source tree in front of PYTHONPATH, so that a
// build tree finds the matching plot module without being installed.
// Returns the folder put there, or "".
std::string add_Bindung_zu_PYTHONPATH() {
    const std::string bindung = KAVREX_DEMO_PYTHONPFAD;
    if (!ist_Verzeichnis(bindung + "/kavrex")) return "";
    const char *bisher = std::getenv("PYTHONPATH");
    const std::string pfad =
        bisher != nullptr && *bisher != '\0' ? bindung + Pfadtrenner + bisher : bindung;
#if defined(_WIN32)
    _putenv_s("PYTHONPATH", pfad.c_str());
#else
    setenv("PYTHONPATH", pfad.c_str(), 1);
#endif
    return bindung;
}

bool laeuft_still(const std::string &python, const std::string &code) {
    return run_Befehl(quote_Argument(python) + " -c " + quote_Argument(code) + " >" + Nirgendwo +
                      " 2>&1") == 0;
}

// Why the plot module failed, as advice a user can act on.
std::string find_Ursache(const std::string &python, int status) {
    if (!laeuft_still(python, "pass"))
        return "there is no Python interpreter '" + python +
               "' (on Debian: apt-get install python3 python3-matplotlib; elsewhere set "
               "KAVREX_DEMO_PYTHON to one)";
    if (!laeuft_still(python, "import matplotlib"))
        return "matplotlib is missing for " + python + " (on Debian: apt-get install python3-matplotlib)";
    if (!laeuft_still(python, "import kavrex.plot"))
        return "the Kavrex Python binding (the python/ folder of the sources) is not on PYTHONPATH";
    return "the plot module ended with exit status " + std::to_string(status);
}

}  // namespace

Bildergebnis draw_Bild(const std::string &spur, const std::string &bild) {
    const std::string bindung = add_Bindung_zu_PYTHONPATH();
    const std::string python = find_Python();
    const std::string befehl = quote_Argument(python) + " -m kavrex.plot " + quote_Argument(spur) +
                               " " + quote_Argument(bild);
    Bildergebnis b;
    b.befehl = bindung.empty() ? befehl : "PYTHONPATH=" + quote_Argument(bindung) + " " + befehl;
    std::remove(bild.c_str());
    const int status = run_Befehl(befehl);
    b.gezeichnet = status == 0 && ist_Datei(bild);
    if (status != 0)
        b.hinweis = find_Ursache(python, status);
    else if (!b.gezeichnet)
        b.hinweis = "the plot module wrote no file " + bild;
    return b;
}
