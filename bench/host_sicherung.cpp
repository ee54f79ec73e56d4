// Saving and loading a run through the exported functions: the state's
// size and the time of save_Lauf and of load_Lauf into a fresh object.
//   kavrex-bench-sicherung [N ...]        (default: 10 100 1000)
// Prints, per N (lambda = 10), the bytes and the median microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kavrex.h"

namespace {

// Ends the process at the first failed step, so no line is printed for a size whose calls did not
// all succeed.
void verlange(bool gut, const char *was) {
    if (gut) return;
    std::fprintf(stderr, "kavrex-bench-sicherung: %s\n", was);
    std::exit(1);
}

// Takes a copy, so the caller's order survives the sort. v must not be empty; an even count yields
// the upper of the two middle values.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void miss(int n) {
    std::vector<double> x(n, 0.5), lo(n, -5.0), hi(n, 5.0), s(n);
    for (int i = 0; i < n; ++i) s[i] = 0.3 + 0.7 * i / n;
    KavrexLauf *lauf = new_Lauf();
    verlange(lauf != nullptr, "new_Lauf");
    set_Saatwert_r(lauf, 7u);
    verlange(set_Startwerte_r(lauf, x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n) == 1, "start");
    // A fixed permutation of 0 to 9 stands in for evaluating candidates. Only the state's size and
    // timing matter here, and five reports move the run past its start.
    int rang[10] = {3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    for (int g = 0; g < 5; ++g) verlange(set_BesteNachkommen_r(lauf, rang, 10) == 1, "report");
    // A null buffer of size 0 asks for the byte count. Each later save must return exactly this
    // number.
    const int groesse = save_Lauf(lauf, nullptr, 0);
    verlange(groesse > 0, "measure");
    std::vector<unsigned char> puffer(static_cast<std::size_t>(groesse));
    // Both counts are odd, so the median is a true middle value: index 4 of 9, or 50 of 101.
    const int wiederholungen = n >= 1000 ? 9 : 101;
    std::vector<double> sichern, laden;
    using Uhr = std::chrono::steady_clock;
    for (int i = 0; i < wiederholungen; ++i) {
        auto start = Uhr::now();
        verlange(save_Lauf(lauf, puffer.data(), groesse) == groesse, "save");
        // The clock is read before new_Lauf, and freeing comes after the load's reading, so
        // neither time includes creating or releasing the object.
        sichern.push_back(std::chrono::duration<double, std::micro>(Uhr::now() - start).count());
        KavrexLauf *neu = new_Lauf();
        verlange(neu != nullptr, "new_Lauf");
        start = Uhr::now();
        verlange(load_Lauf(neu, puffer.data(), groesse) == 1, "load");
        laden.push_back(std::chrono::duration<double, std::micro>(Uhr::now() - start).count());
        free_Lauf(neu);
    }
    free_Lauf(lauf);
    std::printf("N=%d lambda=10: %d bytes, save %.1f us, load %.1f us\n", n, groesse, median(sichern),
                median(laden));
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> groessen;
    for (int i = 1; i < argc; ++i) groessen.push_back(std::atoi(argv[i]));
    if (groessen.empty()) groessen = {10, 100, 1000};
    for (int n : groessen) {
        // atoi turns text that isn't a number into 0, which lands here too. Sizes listed earlier
        // have been measured and printed by then.
        if (n < 1) {
            std::fprintf(stderr, "usage: kavrex-bench-sicherung [N ...]\n");
            return 2;
        }
        miss(n);
    }
    return 0;
}
