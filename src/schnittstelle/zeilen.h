// The row accessors have always served offspring rows 0 to 9 only, whatever
// lambda is; hosts size their arrays by get_AnzahlMaximaleNachkommen.
#ifndef KAVREX_SCHNITTSTELLE_ZEILEN_H
#define KAVREX_SCHNITTSTELLE_ZEILEN_H

const int Bediente_Zeilen = 10;

#endif
