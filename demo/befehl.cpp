/*
 * Assembles shell command text by plain string work, without running anything or looking at the
 * file system. Paths go through quote_Argument before they enter a command, while module names are
 * appended as they are. The folder from make_Bindungsordner can serve as the bindung of
 * make_Zeichenbefehl, where an empty string means no PYTHONPATH prefix.
 */
#include "befehl.h"

std::string quote_Argument(const std::string &text, Schreibweise s) {
    if (s == Schreibweise::Cmd) return "\"" + text + "\"";
    std::string q = "'";
    // A single quote closes the string, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string make_Zeichenbefehl(const std::string &python, const std::string &spur, const std::string &bild,
                               const std::string &bindung, Schreibweise s) {
    const std::string befehl = quote_Argument(python, s) + " -m kavrex.plot " + quote_Argument(spur, s) +
                               " " + quote_Argument(bild, s);
    if (bindung.empty()) return befehl;
    // cmd.exe has no assignment for one command; set "X=..." keeps trailing
    // blanks out of the value.
    if (s == Schreibweise::Cmd) return "set \"PYTHONPATH=" + bindung + "\" && " + befehl;
    return "PYTHONPATH=" + quote_Argument(bindung, s) + " " + befehl;
}

std::string make_Installationsbefehl(const std::string &python, const std::vector<std::string> &module,
                                     Schreibweise s) {
    const bool debian = s == Schreibweise::Posix && python == "/usr/bin/python3";
    std::string befehl = debian ? "sudo apt-get install" : quote_Argument(python, s) + " -m pip install";
    for (const std::string &m : module) befehl += (debian ? " python3-" : " ") + m;
    return befehl;
}

std::string make_Bindungsordner(const std::string &programm, Schreibweise s) {
    const char *const trenner = s == Schreibweise::Cmd ? "\\/" : "/";
    const std::size_t datei = programm.find_last_of(trenner);
    // Position 0 must end here, because datei - 1 would wrap round to npos.
    if (datei == std::string::npos || datei == 0) return "";
    const std::size_t ordner = programm.find_last_of(trenner, datei - 1);
    if (ordner == std::string::npos) return "";
    // /a/bin/x gives /a/python, as the cut keeps the separator.
    return programm.substr(0, ordner + 1) + "python";
}
