// The ranking a host reports: offspring indices, best (lowest quality) first.
#ifndef KAVREX_DEMO_RANGFOLGE_H
#define KAVREX_DEMO_RANGFOLGE_H

#include <vector>

// Indices 0 .. q.size()-1 ordered by ascending quality.  A quality that is
// not a number ranks after every number, so a failed evaluation can never
// become the parent; ties keep the lower index first.
std::vector<int> rank_Nachkommen(const std::vector<double> &qualitaet);

#endif
