# The README shows examples/host.c in full: the listing after "### From C"
# must be the file, line for line.  Input: README, HOST.
include(${CMAKE_CURRENT_LIST_DIR}/../tests/hilfen/readme_listing.cmake)
read_Listing(${README} "### From C" c listing)
file(READ ${HOST} datei)
if(NOT listing STREQUAL datei)
  message(FATAL_ERROR "the C listing in ${README} is not ${HOST}: copy the file into the README")
endif()
