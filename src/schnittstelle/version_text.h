// The version text, formed once when the library is loaded.
#ifndef KAVREX_SCHNITTSTELLE_VERSION_TEXT_H
#define KAVREX_SCHNITTSTELLE_VERSION_TEXT_H

void form_DllVersion();
const char *read_DllVersion();

#endif
