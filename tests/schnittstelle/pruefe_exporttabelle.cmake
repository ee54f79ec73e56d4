# Reads the export table of the built library and compares it with the
# contract: every exported name with its ordinal, nothing else exported,
# on Windows only the system DLLs imported, on Linux the SONAME.
#
# Input: BIBLIOTHEK, OBJDUMP, NM, DEF, MAP, ZIEL (linux | windows), PROZESSOR;
# on Windows IMPORTE, the DLLs it may import from (sorted, separated by
# commas), when a DLL builds on another one.

include(${CMAKE_CURRENT_LIST_DIR}/../hilfen/moduldefinition.cmake)

# The library's interface: name and ordinal, the first fourteen
# alphabetical, later additions after them.
set(vertrag
  freeDll 1
  get_AnzahlMaximaleNachkommen 2
  get_DllVersion 3
  get_GenerationNummer 4
  get_Nachkommen 5
  get_Nachkommen_Q 6
  get_Nachkommen_std 7
  get_Nachkommen_w 8
  get_Nachkommen_y 9
  get_Schrittweite 10
  print_Matrix 11
  set_AnzahlMaximaleNachkommen 12
  set_BesteNachkommen 13
  set_Startwerte 14
  get_Saatwert 15
  set_Saatwert 16
  freeDll_r 17
  free_Lauf 18
  get_AnzahlMaximaleNachkommen_r 19
  get_GenerationNummer_r 20
  get_Nachkommen_Q_r 21
  get_Nachkommen_r 22
  get_Nachkommen_std_r 23
  get_Nachkommen_w_r 24
  get_Nachkommen_y_r 25
  get_Saatwert_r 26
  get_Schrittweite_r 27
  new_Lauf 28
  set_AnzahlMaximaleNachkommen_r 29
  set_BesteNachkommen_r 30
  set_Saatwert_r 31
  set_Startwerte_r 32
  load_Lauf 33
  save_Lauf 34
  get_Rechenweise_r 35
  set_Rechenweise_r 36
  set_Nachkommen_y_r 37)

# On Linux each addition has a version node of its own, so that a program
# built for a newer library fails to load against an older one by name.
function(versionsknoten ordinal ergebnis)
  if(ordinal LESS_EQUAL 14)
    set(${ergebnis} KAVREX_1 PARENT_SCOPE)
  elseif(ordinal LESS_EQUAL 16)
    set(${ergebnis} KAVREX_1.1 PARENT_SCOPE)
  elseif(ordinal LESS_EQUAL 32)
    set(${ergebnis} KAVREX_1.2 PARENT_SCOPE)
  elseif(ordinal LESS_EQUAL 34)
    set(${ergebnis} KAVREX_1.3 PARENT_SCOPE)
  elseif(ordinal LESS_EQUAL 36)
    set(${ergebnis} KAVREX_1.4 PARENT_SCOPE)
  else()
    set(${ergebnis} KAVREX_1.5 PARENT_SCOPE)
  endif()
endfunction()

set(fehler "")
macro(melde text)
  string(APPEND fehler "  ${text}\n")
endmacro()

function(ordinal_im_vertrag name ergebnis)
  list(FIND vertrag ${name} stelle)
  if(stelle EQUAL -1)
    set(${ergebnis} "" PARENT_SCOPE)
  else()
    math(EXPR stelle "${stelle} + 1")
    list(GET vertrag ${stelle} ordinal)
    set(${ergebnis} ${ordinal} PARENT_SCOPE)
  endif()
endfunction()

# The module-definition file names what is exported now, each with the
# ordinal of the contract; the version script names the same functions.
lies_Moduldefinition(${DEF} soll)
foreach(name IN LISTS soll_namen)
  ordinal_im_vertrag(${name} vertrag_ordinal)
  if(NOT vertrag_ordinal STREQUAL soll_ordinal_${name})
    melde("${DEF}: ${name} @${soll_ordinal_${name}}, the interface gives @${vertrag_ordinal}")
  endif()
endforeach()
list(SORT soll_namen)
string(REGEX REPLACE ";[0-9]+" "" vertrag_namen "${vertrag}")
list(SORT vertrag_namen)
if(NOT vertrag_namen STREQUAL soll_namen)
  melde("${DEF} names '${soll_namen}', the interface '${vertrag_namen}'")
endif()

file(STRINGS ${MAP} map_zeilen REGEX "^[ \t]+[A-Za-z_]+;")
set(map_namen "")
foreach(zeile IN LISTS map_zeilen)
  string(REGEX MATCH "([A-Za-z_]+);" _ "${zeile}")
  list(APPEND map_namen ${CMAKE_MATCH_1})
endforeach()
list(SORT map_namen)
if(NOT map_namen STREQUAL soll_namen)
  melde("version script exports '${map_namen}', module-definition file '${soll_namen}'")
endif()

if(ZIEL STREQUAL "linux")
  execute_process(COMMAND ${NM} -D --defined-only ${BIBLIOTHEK}
    OUTPUT_VARIABLE ausgabe RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${BIBLIOTHEK}")
  endif()
  string(REPLACE "\n" ";" zeilen "${ausgabe}")
  set(ist_namen "")
  foreach(zeile IN LISTS zeilen)
    if(zeile MATCHES "^[0-9a-f]+ ([A-Za-z]) ([^@ ]+)(@.*)?$")
      set(art ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      if(art STREQUAL "A")
        continue()  # the version node itself
      endif()
      if(NOT art STREQUAL "T")
        melde("${name} is exported as '${art}', not as a function")
      endif()
      ordinal_im_vertrag(${name} ordinal)
      if(ordinal)
        versionsknoten(${ordinal} knoten)
        if(NOT CMAKE_MATCH_3 STREQUAL "@@${knoten}")
          melde("${name} has version '${CMAKE_MATCH_3}', expected '@@${knoten}'")
        endif()
      endif()
      list(APPEND ist_namen ${name})
    endif()
  endforeach()
  list(SORT ist_namen)
  if(NOT ist_namen STREQUAL soll_namen)
    melde("exported: '${ist_namen}'\n  expected: '${soll_namen}'")
  endif()
  execute_process(COMMAND ${OBJDUMP} -p ${BIBLIOTHEK} OUTPUT_VARIABLE kopf)
  if(NOT kopf MATCHES "SONAME +libKavrex\\.so\\.1\n")
    melde("SONAME is not libKavrex.so.1")
  endif()
else()
  execute_process(COMMAND ${OBJDUMP} -p ${BIBLIOTHEK}
    OUTPUT_VARIABLE ausgabe RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${BIBLIOTHEK}")
  endif()
  if(PROZESSOR MATCHES "^i.86$")
    set(format "pei-i386")
  else()
    set(format "pei-x86-64")
  endif()
  if(NOT ausgabe MATCHES "file format ${format}")
    melde("not a ${format} image")
  endif()
  string(REPLACE "\n" ";" zeilen "${ausgabe}")
  set(ist_namen "")
  set(in_tabelle FALSE)
  set(importe "")
  set(basis "")
  foreach(zeile IN LISTS zeilen)
    if(zeile MATCHES "DLL Name: (.+)$")
      list(APPEND importe ${CMAKE_MATCH_1})
    endif()
    if(zeile MATCHES "^Ordinal Base[ \t]+([0-9]+)")
      set(basis ${CMAKE_MATCH_1})
    endif()
    if(zeile MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(in_tabelle TRUE)
      continue()
    endif()
    if(in_tabelle)
      # "\t[   8] get_Schrittweite": the index into the address table, which
      # starts at the ordinal base.
      if(zeile MATCHES "^\t\\[ *([0-9]+)\\] (.+)$")
        math(EXPR ordinal "${CMAKE_MATCH_1} + ${basis}")
        set(name ${CMAKE_MATCH_2})
        list(APPEND ist_namen ${name})
        if(NOT "${soll_ordinal_${name}}" STREQUAL "${ordinal}")
          melde("${name} has ordinal ${ordinal}, expected '${soll_ordinal_${name}}'")
        endif()
      else()
        set(in_tabelle FALSE)
      endif()
    endif()
  endforeach()
  list(SORT ist_namen)
  if(NOT ist_namen STREQUAL soll_namen)
    melde("exported: '${ist_namen}'\n  expected: '${soll_namen}'")
  endif()
  if(NOT DEFINED IMPORTE)
    set(IMPORTE KERNEL32.dll,msvcrt.dll)
  endif()
  string(REPLACE "," ";" IMPORTE "${IMPORTE}")
  list(SORT importe)
  if(NOT importe STREQUAL IMPORTE)
    melde("imports from '${importe}', expected only '${IMPORTE}'")
  endif()
endif()

if(fehler)
  message(FATAL_ERROR "export table of ${BIBLIOTHEK}:\n${fehler}")
endif()
list(LENGTH soll_namen anzahl)
message(STATUS "export table of ${BIBLIOTHEK}: ${anzahl} functions as expected")
