// What a restart starts from: its seed and its offspring count.
#ifndef KAVREX_DEMO_NEUSTART_H
#define KAVREX_DEMO_NEUSTART_H

// The seed of restart k after a first run seeded with saatwert: far apart,
// the same on every platform, so that the first seed replays the whole
// call.  The Python binding derives them alike.
unsigned int get_Neustartsaatwert(unsigned int saatwert, int lauf);

const int Max_Neustartnachkommen = 10000;

// The offspring count of restart k: lambda doubled k times, at most
// Max_Neustartnachkommen.
int get_Neustartnachkommen(int lambda, int lauf);

#endif
