#include "rangfolge.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<int> rank_Nachkommen(const std::vector<double> &qualitaet) {
    std::vector<int> rang(qualitaet.size());
    std::iota(rang.begin(), rang.end(), 0);
    // A plain < is no strict weak order once a NaN takes part.
    std::stable_sort(rang.begin(), rang.end(), [&](int a, int b) {
        const double qa = qualitaet[a], qb = qualitaet[b];
        if (std::isnan(qa)) return false;
        if (std::isnan(qb)) return true;
        return qa < qb;
    });
    return rang;
}
