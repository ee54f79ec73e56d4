#include "spur.h"

std::string format_Spurkopf(int n) {
    std::string kopf = "generation,evaluations,best_of_generation,best_so_far,sigma";
    for (int i = 0; i < n; ++i) kopf += ",x" + std::to_string(i);
    return kopf;
}

std::string format_Spurzeile(const Generationsbericht &b) {
    char zahl[40];
    std::string zeile = std::to_string(b.generation) + "," + std::to_string(b.bewertungen);
    for (double z : {b.beste_der_generation, b.beste_bisher, b.schrittweite}) {
        std::snprintf(zahl, sizeof zahl, ",%.17g", z);
        zeile += zahl;
    }
    for (double x : *b.bester_punkt) {
        std::snprintf(zahl, sizeof zahl, ",%.17g", x);
        zeile += zahl;
    }
    return zeile;
}

bool open_Spur(Spur &s, const std::string &pfad, int n) {
    s.pfad = pfad;
    s.datei = std::fopen(pfad.c_str(), "wb");
    if (s.datei == nullptr) return false;
    std::fprintf(s.datei, "%s\n", format_Spurkopf(n).c_str());
    return true;
}

void write_Spur(Spur &s, const Generationsbericht &b) {
    if (s.datei != nullptr) std::fprintf(s.datei, "%s\n", format_Spurzeile(b).c_str());
}

bool close_Spur(Spur &s) {
    if (s.datei == nullptr) return true;
    const bool fehlerfrei = std::ferror(s.datei) == 0;
    const bool geschlossen = std::fclose(s.datei) == 0;
    s.datei = nullptr;
    return fehlerfrei && geschlossen;
}
