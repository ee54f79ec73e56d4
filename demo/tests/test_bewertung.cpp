// Evaluation on several threads gives every candidate its own quality.
#include <gtest/gtest.h>

#include <vector>

#include "bewertung.h"

namespace {

TEST(Bewertung, EveryThreadCountGivesTheQualitiesOfTheSerialLoop) {
    const Problem p = make_Problem(Funktionsart::GedrehtesEllipsoid, 6, -5.0, 5.0);
    Kandidaten k;
    k.n = 6;
    k.anzahl = 37;
    // A fixed pattern within the box: i = 1 gives 919 / 100.0 - 5.0 = 4.19.
    for (int i = 0; i < k.n * k.anzahl; ++i) k.werte.push_back((i * 7919) % 1000 / 100.0 - 5.0);
    std::vector<double> erwartet;
    for (int j = 0; j < k.anzahl; ++j) erwartet.push_back(eval_Qualitaet(p, k.get_Zeile(j)));
    // 37 is one thread per candidate, 200 more threads than candidates.
    for (int jobs : {1, 2, 3, 8, 37, 200}) {
        // The stray value must be gone afterwards, not kept in front.
        std::vector<double> q = {42.0};
        eval_Generation(p, k, jobs, 0, &q);
        EXPECT_EQ(q, erwartet) << "jobs=" << jobs;
    }
}

}  // namespace
