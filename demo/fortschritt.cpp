/*
 * Prints generation reports to a stream and leaves out those that come too soon. make_Fortschritt
 * fills the state once, show_Fortschritt decides whether a report is due, and write_Zeile records
 * what was shown and when. end_Fortschritt relies on that record to avoid repeating the last line.
 */
#include "fortschritt.h"

#if defined(_WIN32)
#  include <io.h>
#  define kavrex_isatty(f) _isatty(_fileno(f))
#else
#  include <unistd.h>
#  define kavrex_isatty(f) isatty(fileno(f))
#endif

namespace {

// A terminal line refreshed more often than this only flickers.
const std::chrono::milliseconds Bildwechsel(100);

void write_Zeile(Fortschritt &f, const Generationsbericht &b) {
    const std::string zeile = format_Fortschritt(b);
    if (f.terminal) {
        // Blanks wipe what is left of a longer previous line.
        const std::size_t rest = f.zeilenlaenge > zeile.size() ? f.zeilenlaenge - zeile.size() : 0;
        // An empty string padded to width rest prints just blanks: after 70 characters, a line of
        // 66 is followed by 4.
        std::fprintf(f.ausgabe, "\r%s%*s", zeile.c_str(), static_cast<int>(rest), "");
        f.zeilenlaenge = zeile.size();
    } else {
        std::fprintf(f.ausgabe, "%s\n", zeile.c_str());
    }
    std::fflush(f.ausgabe);
    f.gezeigte_generation = b.generation;
    f.gezeigt_um = std::chrono::steady_clock::now();
}

}  // namespace

Fortschritt make_Fortschritt(std::FILE *ausgabe, bool still, int zeilenabstand) {
    Fortschritt f;
    f.ausgabe = ausgabe;
    f.terminal = kavrex_isatty(ausgabe) != 0;
    f.still = still;
    f.zeilenabstand = zeilenabstand;
    return f;
}

std::string format_Fortschritt(const Generationsbericht &b) {
    char zeile[160];
    // Minimum widths keep the columns steady while the numbers grow.
    std::snprintf(zeile, sizeof zeile, "generation %6ld  evaluations %8ld  best %-13.6g  sigma %.4g",
                  b.generation, b.bewertungen, b.beste_bisher, b.schrittweite);
    return zeile;
}

void show_Fortschritt(Fortschritt &f, const Generationsbericht &b) {
    if (f.still) return;
    // The first report is due at once. The remainder is taken only off a terminal, where
    // zeilenabstand must not be 0.
    const bool faellig = f.gezeigte_generation == 0 ||
                         (f.terminal ? std::chrono::steady_clock::now() - f.gezeigt_um >= Bildwechsel
                                     : b.generation % f.zeilenabstand == 0);
    if (faellig) write_Zeile(f, b);
}

void end_Fortschritt(Fortschritt &f, const Generationsbericht &letzter) {
    if (f.still) return;
    // With a spacing of 10, a run ending at generation 25 last showed 20, so 25 is written here.
    if (f.gezeigte_generation != letzter.generation) write_Zeile(f, letzter);
    if (f.terminal) {
        std::fputc('\n', f.ausgabe);
        std::fflush(f.ausgabe);
    }
}
