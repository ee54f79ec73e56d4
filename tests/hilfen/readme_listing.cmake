# find_Abschnitt(SEITE ABSCHNITT ERGEBNIS): the text of the page SEITE from
# the heading ABSCHNITT (a whole line, e.g. "## A host in C") to its end.
function(find_Abschnitt seite abschnitt ergebnis)
  file(READ ${seite} text)
  string(FIND "${text}" "${abschnitt}\n" anfang)
  if(anfang EQUAL -1)
    message(FATAL_ERROR "${seite}: no section \"${abschnitt}\"")
  endif()
  string(SUBSTRING "${text}" ${anfang} -1 text)
  set(${ergebnis} "${text}" PARENT_SCOPE)
endfunction()

# read_Listing(SEITE ABSCHNITT SPRACHE ERGEBNIS): the first ```SPRACHE
# listing after the heading ABSCHNITT of the page SEITE (README.md or one
# of docs/), from its first line to its last line break.
function(read_Listing seite abschnitt sprache ergebnis)
  find_Abschnitt(${seite} "${abschnitt}" text)
  string(FIND "${text}" "```${sprache}\n" auf)
  string(FIND "${text}" "\n```\n" zu)
  if(auf EQUAL -1 OR zu EQUAL -1 OR zu LESS auf)
    message(FATAL_ERROR "${seite}: no ${sprache} listing in \"${abschnitt}\"")
  endif()
  string(LENGTH "```${sprache}\n" kopf)
  math(EXPR auf "${auf} + ${kopf}")
  math(EXPR laenge "${zu} + 1 - ${auf}")
  string(SUBSTRING "${text}" ${auf} ${laenge} listing)
  set(${ergebnis} "${listing}" PARENT_SCOPE)
endfunction()

# read_Befehle(SEITE ABSCHNITT ERGEBNIS): the lines of the indented code
# blocks of that section, up to the next heading, without their indent.
function(read_Befehle seite abschnitt ergebnis)
  find_Abschnitt(${seite} "${abschnitt}" text)
  string(LENGTH "${abschnitt}" kopf)
  string(SUBSTRING "${text}" ${kopf} -1 text)
  string(REGEX REPLACE "\n#.*$" "" text "${text}")
  # A backslash at a line's end continues a command; in a CMake list it
  # would escape the separator, so it is held in another character.
  string(ASCII 1 halter)
  string(REPLACE "\\" "${halter}" text "${text}")
  string(REGEX MATCHALL "(^|\n)    [^\n]*" zeilen "${text}")
  list(TRANSFORM zeilen REPLACE "^\n?    " "")
  list(JOIN zeilen "\n" zeilen)
  string(REPLACE "${halter}" "\\" zeilen "${zeilen}")
  set(${ergebnis} "${zeilen}" PARENT_SCOPE)
endfunction()
