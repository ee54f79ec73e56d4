# The README shows the example hosts in full: the C listing after a
# heading must be the file, line for line.  Input: README, HOST, LAEUFE,
# FORTSETZEN.
include(${CMAKE_CURRENT_LIST_DIR}/../tests/hilfen/readme_listing.cmake)
foreach(fall "### From C|HOST" "### Many runs, and threads|LAEUFE"
    "### Saving a run and resuming it|FORTSETZEN")
  string(REPLACE "|" ";" fall "${fall}")
  list(GET fall 0 abschnitt)
  list(GET fall 1 datei)
  read_Listing(${README} "${abschnitt}" c listing)
  file(READ ${${datei}} inhalt)
  if(NOT listing STREQUAL inhalt)
    message(FATAL_ERROR "the C listing after \"${abschnitt}\" in ${README} is not ${${datei}}: copy the file into the README")
  endif()
endforeach()
