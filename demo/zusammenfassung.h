// What the demo prints before and after a run.
#ifndef KAVREX_DEMO_ZUSAMMENFASSUNG_H
#define KAVREX_DEMO_ZUSAMMENFASSUNG_H

#include <cstdio>

#include "funktionen.h"
#include "optimierung.h"
#include "optionen.h"

void print_Aufgabe(std::FILE *aus, const Einstellungen &e);
void print_Zusammenfassung(std::FILE *aus, const Einstellungen &e, const Problem &p, const Laufergebnis &r);

const char *get_Abbruchtext(Abbruchgrund grund);

#endif
