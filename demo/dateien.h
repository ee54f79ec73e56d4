// What the checkpoint and the continued trace need of the file system, the
// same on POSIX and Windows: a file replaced whole or not at all, a file
// read whole, data forced to the disk, and a file cut back to a length.
#ifndef KAVREX_DEMO_DATEIEN_H
#define KAVREX_DEMO_DATEIEN_H

#include <cstdio>
#include <string>
#include <vector>

// Writes inhalt to pfad + ".tmp", forces it to the disk and renames it over
// pfad, so that pfad always holds either its old content or all of the new.
// "" on success, else what failed with the system's reason.
std::string write_Datei_ersetzend(const std::string &pfad, const std::vector<unsigned char> &inhalt);

enum class Leseergebnis { Gelesen, Fehlt, Fehler };  // Fehler: errno tells why

Leseergebnis read_Datei(const std::string &pfad, std::vector<unsigned char> *inhalt);

// Flushes the stream and forces what it wrote to the disk.
bool sync_Datei(std::FILE *datei);

// The size of an open file in bytes, -1 on error.
long long get_Dateigroesse(std::FILE *datei);

// Cuts an open file back to laenge bytes and puts its position at the end.
bool cut_Datei(std::FILE *datei, long long laenge);

#endif
