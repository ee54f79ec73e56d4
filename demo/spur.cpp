/*
 * Writes the trace line by line and counts its bytes in laenge, the figure a checkpoint needs to
 * cut the file back later. open_Spur or continue_Spur comes first, then write_Spur for each
 * generation, and close_Spur last. Write errors show only in the results of sync_Spur and
 * close_Spur. A null datei means no trace, which these three functions accept.
 */
#include "spur.h"

#include <cerrno>
#include <cstring>

#include "dateien.h"

std::string format_Spurtitel(const std::string &version, unsigned int saatwert) {
    return "# Kavrex " + version + ", seed " + std::to_string(saatwert);
}

std::string format_Spurkopf(int n) {
    std::string kopf = "generation,evaluations,best_of_generation,best_so_far,sigma";
    for (int i = 0; i < n; ++i) kopf += ",x" + std::to_string(i);
    return kopf;
}

std::string format_Neustartzeile(const Generationsbericht &b) {
    return "# restart " + std::to_string(b.lauf) + ", seed " + std::to_string(b.saatwert) + ", popsize " +
           std::to_string(b.lambda);
}

std::string format_Spurzeile(const Generationsbericht &b) {
    // A comma, at most 24 characters of a double and the closing null fit easily.
    char zahl[40];
    std::string zeile = std::to_string(b.generation) + "," + std::to_string(b.bewertungen);
    for (double z : {b.beste_der_generation, b.beste_bisher, b.schrittweite}) {
        std::snprintf(zahl, sizeof zahl, ",%.17g", z);
        zeile += zahl;
    }
    // bester_punkt must not be null and needs n values to match the header's columns.
    for (double x : *b.bester_punkt) {
        std::snprintf(zahl, sizeof zahl, ",%.17g", x);
        zeile += zahl;
    }
    return zeile;
}

bool open_Spur(Spur &s, const std::string &pfad, int n, const std::string &version) {
    s.pfad = pfad;
    s.n = n;
    s.version = version;
    s.kopf_geschrieben = false;
    s.lauf = 0;
    s.laenge = 0;
    // Binary mode keeps line feeds single on Windows, so laenge agrees with the file.
    s.datei = std::fopen(pfad.c_str(), "wb");
    return s.datei != nullptr;
}

std::string continue_Spur(Spur &s, const std::string &pfad, int n, const std::string &version,
                          long long laenge, int lauf) {
    s.pfad = pfad;
    s.n = n;
    s.version = version;
    s.kopf_geschrieben = laenge > 0;
    // Keeps the next row from repeating the restart line of a run already begun.
    s.lauf = lauf;
    s.laenge = laenge;
    // This mode needs an existing file and keeps its contents.
    s.datei = std::fopen(pfad.c_str(), "r+b");
    if (s.datei == nullptr) return std::string("cannot open it: ") + std::strerror(errno);
    const long long vorhanden = get_Dateigroesse(s.datei);
    if (vorhanden < laenge)
        return "it has " + std::to_string(vorhanden) + " bytes, the checkpoint counts " +
               std::to_string(laenge);
    if (!cut_Datei(s.datei, laenge)) return std::string("cannot cut it back: ") + std::strerror(errno);
    return "";
}

namespace {

void write_Zeile(Spur &s, const std::string &zeile) {
    const int geschrieben = std::fprintf(s.datei, "%s\n", zeile.c_str());
    // A failed write returns a negative number, which must not reduce the count.
    if (geschrieben > 0) s.laenge += geschrieben;
}

}  // namespace

void write_Spur(Spur &s, const Generationsbericht &b) {
    if (s.datei == nullptr) return;
    if (!s.kopf_geschrieben) {
        write_Zeile(s, format_Spurtitel(s.version, b.saatwert));
        write_Zeile(s, format_Spurkopf(s.n));
        s.kopf_geschrieben = true;
    }
    if (b.lauf != s.lauf) {
        write_Zeile(s, format_Neustartzeile(b));
        s.lauf = b.lauf;
    }
    write_Zeile(s, format_Spurzeile(b));
}

bool sync_Spur(Spur &s) { return s.datei == nullptr || (sync_Datei(s.datei) && std::ferror(s.datei) == 0); }

bool close_Spur(Spur &s) {
    if (s.datei == nullptr) return true;
    const bool fehlerfrei = std::ferror(s.datei) == 0;
    // fclose writes out what is still buffered, so it can fail even after a clean ferror.
    const bool geschlossen = std::fclose(s.datei) == 0;
    s.datei = nullptr;
    return fehlerfrei && geschlossen;
}
