# The manual shows the example hosts in full: the C listing after a heading
# must be the file, line for line.  Input: QUELLE (the tree), HOST, LAEUFE,
# FORTSETZEN.
include(${CMAKE_CURRENT_LIST_DIR}/../tests/hilfen/readme_listing.cmake)
foreach(fall "README.md|## A host in C|HOST" "docs/c-hosts.md|## Many runs, and threads|LAEUFE"
    "docs/c-hosts.md|## Saving a run and resuming it|FORTSETZEN")
  string(REPLACE "|" ";" fall "${fall}")
  list(GET fall 0 seite)
  list(GET fall 1 abschnitt)
  list(GET fall 2 datei)
  read_Listing(${QUELLE}/${seite} "${abschnitt}" c listing)
  file(READ ${${datei}} inhalt)
  if(NOT listing STREQUAL inhalt)
    message(FATAL_ERROR "the C listing after \"${abschnitt}\" in ${seite} is not ${${datei}}: copy the file into ${seite}")
  endif()
endforeach()
