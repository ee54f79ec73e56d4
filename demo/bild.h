// The convergence plot.  The demo draws nothing itself: it hands the trace
// to the plot module of the Kavrex Python binding,
//   python3 -m kavrex.plot TRACE.csv PLOT.png
// which draws the best quality (log scale) and sigma against generations
// with matplotlib.  The interpreter is $KAVREX_DEMO_PYTHON if set, else
// /usr/bin/python3 where that exists (Debian's python3-matplotlib belongs to
// it), else python3 from the PATH; on Windows py, else python.  The binding
// in python/ beside the program's folder (where the build copies it) is put
// in front of PYTHONPATH.  Where the interpreter lacks numpy or matplotlib,
// the demo says so and how to install them instead of trying.
#ifndef KAVREX_DEMO_BILD_H
#define KAVREX_DEMO_BILD_H

#include <string>

struct Bildergebnis {
    bool gezeichnet = false;
    std::string befehl;   // how to draw it, e.g. later by hand
    std::string hinweis;  // why it was not drawn and how to get it
};

Bildergebnis draw_Bild(const std::string &spur, const std::string &bild);

#endif
