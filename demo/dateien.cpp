/*
 * Wraps C streams and a few system calls for durable replacement, whole reads, size queries and
 * truncation. Replacing runs in a fixed order: write the temporary file, sync it, close it, then
 * rename it over the target. Failures travel through errno, which get_Grund turns into text, so
 * the order of calls around an error matters.
 */
#include "dateien.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#  include <io.h>
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace {

// Call this before any clean-up, since std::remove may overwrite errno.
std::string get_Grund(const std::string &was) { return was + ": " + std::strerror(errno); }

#if defined(_WIN32)
// rename refuses an existing target on Windows.
bool move_Datei(const std::string &von, const std::string &nach) {
    if (MoveFileExA(von.c_str(), nach.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // MoveFileExA reports through GetLastError, but get_Grund reads errno, so the error is
    // translated.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}
#else
// The rename itself is durable only once the folder is on the disk too.
bool move_Datei(const std::string &von, const std::string &nach) {
    if (std::rename(von.c_str(), nach.c_str()) != 0) return false;
    const std::string::size_type schraegstrich = nach.rfind('/');
    // Keeping the slash makes /x yield the folder / and not an empty name.
    const std::string ordner = schraegstrich == std::string::npos ? "." : nach.substr(0, schraegstrich + 1);
    const int fd = open(ordner.c_str(), O_RDONLY);
    // The rename has already taken effect, so trouble with the folder does not count as failure.
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}
#endif

}  // namespace

bool sync_Datei(std::FILE *datei) {
    // fsync sees just what the system has received, so the stream's own buffer goes first.
    if (std::fflush(datei) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(datei)) == 0;
#else
    return fsync(fileno(datei)) == 0;
#endif
}

std::string write_Datei_ersetzend(const std::string &pfad, const std::vector<unsigned char> &inhalt) {
    const std::string zwischen = pfad + ".tmp";
    std::FILE *datei = std::fopen(zwischen.c_str(), "wb");
    if (datei == nullptr) return get_Grund("cannot create " + zwischen);
    const bool geschrieben =
        std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size() && sync_Datei(datei);
    // fclose may change errno, so the reason of a failed write is kept across it.
    const int grund = errno;
    const bool geschlossen = std::fclose(datei) == 0;
    if (!geschrieben || !geschlossen) {
        if (!geschrieben) errno = grund;
        const std::string text = get_Grund("cannot write " + zwischen);
        std::remove(zwischen.c_str());
        return text;
    }
    if (!move_Datei(zwischen, pfad)) {
        const std::string text = get_Grund("cannot rename " + zwischen + " to " + pfad);
        std::remove(zwischen.c_str());
        return text;
    }
    return "";
}

Leseergebnis read_Datei(const std::string &pfad, std::vector<unsigned char> *inhalt) {
    std::FILE *datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) return errno == ENOENT ? Leseergebnis::Fehlt : Leseergebnis::Fehler;
    // A file that cannot be opened leaves inhalt untouched; after a read error it holds the part
    // read so far.
    inhalt->clear();
    unsigned char block[65536];
    std::size_t gelesen = 0;
    while ((gelesen = std::fread(block, 1, sizeof block, datei)) > 0)
        inhalt->insert(inhalt->end(), block, block + gelesen);
    const bool fehlerfrei = std::ferror(datei) == 0;
    std::fclose(datei);
    if (!fehlerfrei) errno = EIO;
    return fehlerfrei ? Leseergebnis::Gelesen : Leseergebnis::Fehler;
}

long long get_Dateigroesse(std::FILE *datei) {
#if defined(_WIN32)
    if (_fseeki64(datei, 0, SEEK_END) != 0) return -1;
    return _ftelli64(datei);
#else
    if (fseeko(datei, 0, SEEK_END) != 0) return -1;
    return ftello(datei);
#endif
}

bool cut_Datei(std::FILE *datei, long long laenge) {
    // Bytes still buffered would otherwise be written after the cut.
    if (std::fflush(datei) != 0) return false;
#if defined(_WIN32)
    if (_chsize_s(_fileno(datei), laenge) != 0) return false;
    return _fseeki64(datei, laenge, SEEK_SET) == 0;
#else
    if (ftruncate(fileno(datei), static_cast<off_t>(laenge)) != 0) return false;
    // Truncating does not move the position; writing on from beyond the new end would leave a gap
    // of zeros.
    return fseeko(datei, static_cast<off_t>(laenge), SEEK_SET) == 0;
#endif
}
