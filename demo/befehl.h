// The command the demo hands its user to draw a plot later, in the notation
// of the shell of the platform: a POSIX shell, or cmd.exe on Windows.  Kept
// apart from running it, so that both notations are tested on every target.
#ifndef KAVREX_DEMO_BEFEHL_H
#define KAVREX_DEMO_BEFEHL_H

#include <string>
#include <vector>

enum class Schreibweise { Posix, Cmd };

#if defined(_WIN32)
constexpr Schreibweise Eigene_Schreibweise = Schreibweise::Cmd;
#else
constexpr Schreibweise Eigene_Schreibweise = Schreibweise::Posix;
#endif

// One argument as the shell passes it on unchanged (for cmd.exe in double
// quotes; a Windows file name holds no double quote).
std::string quote_Argument(const std::string &text, Schreibweise s = Eigene_Schreibweise);

// python -m kavrex.plot TRACE PLOT, with PYTHONPATH set to bindung first
// unless that is empty.
std::string make_Zeichenbefehl(const std::string &python, const std::string &spur, const std::string &bild,
                               const std::string &bindung, Schreibweise s = Eigene_Schreibweise);

// The command that installs the Python modules named for this interpreter:
// Debian's packages python3-<module> for Debian's own /usr/bin/python3
// (POSIX), pip for any other.
std::string make_Installationsbefehl(const std::string &python, const std::vector<std::string> &module,
                                     Schreibweise s = Eigene_Schreibweise);

// Where the demo looks for the Python binding: the folder python/ beside
// the folder that holds the program (build/<preset>/python for
// build/<preset>/bin/kavrex-demo; the build copies the binding there), so
// that no path of the machine it was built on is compiled in.  "" for a
// program path without two folders above it.
std::string make_Bindungsordner(const std::string &programm, Schreibweise s = Eigene_Schreibweise);

#endif
