#include "bewertung.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace {

double eval_Kandidat(const Problem &p, const Kandidaten &kandidaten, int k, int verzoegerung_ms) {
    if (verzoegerung_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(verzoegerung_ms));
    return eval_Qualitaet(p, kandidaten.get_Zeile(k));
}

}  // namespace

void eval_Generation(const Problem &p, const Kandidaten &kandidaten, int jobs, int verzoegerung_ms,
                     std::vector<double> *qualitaet) {
    qualitaet->assign(kandidaten.anzahl, 0.0);
    const int faeden = std::min(jobs, kandidaten.anzahl);
    if (faeden <= 1) {
        for (int k = 0; k < kandidaten.anzahl; ++k)
            (*qualitaet)[k] = eval_Kandidat(p, kandidaten, k, verzoegerung_ms);
        return;
    }
    // Each thread takes the next unevaluated candidate, so uneven costs even
    // out; each writes only its own slots of qualitaet.
    std::atomic<int> naechster{0};
    auto arbeite = [&]() {
        for (int k = naechster++; k < kandidaten.anzahl; k = naechster++)
            (*qualitaet)[k] = eval_Kandidat(p, kandidaten, k, verzoegerung_ms);
    };
    std::vector<std::thread> helfer;
    for (int t = 1; t < faeden; ++t) {
        // Without threads to be had, fewer threads do the same work.
        try {
            helfer.emplace_back(arbeite);
        } catch (const std::system_error &) {
            break;
        }
    }
    arbeite();
    for (std::thread &h : helfer) h.join();
}
