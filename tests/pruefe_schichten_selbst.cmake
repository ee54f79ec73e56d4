# The layer check against planted trees: each case lays out a small tree
# with one include that crosses the rules (or one that keeps them) and
# expects the check to fail naming that file and line (or to pass).
#   cmake -DPRUEFUNG=<pruefe_schichten.cmake> -DARBEIT=<scratch folder> -P pruefe_schichten_selbst.cmake
cmake_policy(SET CMP0007 NEW)
foreach(pflicht PRUEFUNG ARBEIT)
  if(NOT ${pflicht})
    message(FATAL_ERROR "${pflicht} is not set")
  endif()
endforeach()

# Case: file that includes | the file it reaches | what the check must say
# ("" = it passes).
set(faelle
  "src/numerik/portabel/a.h|src/numerik/algebra/b.h|src/numerik/portabel/a.h:3: #include \"numerik/algebra/b.h\" reaches src/numerik/algebra/b.h"
  "src/numerik/daten/a.h|src/numerik/portabel/b.h|src/numerik/daten/a.h:3: #include \"numerik/portabel/b.h\" reaches"
  "src/numerik/algebra/a.h|src/numerik/zufall/b.h|src/numerik/algebra/a.h:3: #include \"numerik/zufall/b.h\" reaches"
  "src/numerik/algebra/a.h|src/strategie/b.h|src/numerik/algebra/a.h:3: #include \"strategie/b.h\" reaches"
  "src/strategie/a.h|src/schnittstelle/b.h|src/strategie/a.h:3: #include \"schnittstelle/b.h\" reaches"
  "demo/a.h|src/numerik/algebra/b.h|demo/a.h:3: #include \"numerik/algebra/b.h\" reaches"
  "src/numerik/a.h|src/numerik/algebra/b.h|src/numerik/a.h: lies in src/numerik/ outside its rooms"
  "src/numerik/zufall/a.h|src/numerik/plattform/b.h|"
  "src/numerik/plattform/a.h|src/numerik/portabel/b.h|"
  "src/strategie/a.h|src/numerik/algebra/b.h|")

set(nummer 0)
foreach(fall IN LISTS faelle)
  math(EXPR nummer "${nummer} + 1")
  string(REPLACE "|" ";" teile "${fall}")
  list(GET teile 0 von)
  list(GET teile 1 nach)
  list(LENGTH teile anzahl)
  set(erwartet "")
  if(anzahl GREATER 2)
    list(GET teile 2 erwartet)
  endif()
  set(baum "${ARBEIT}/fall_${nummer}")
  file(REMOVE_RECURSE "${baum}")
  file(MAKE_DIRECTORY "${baum}/include")
  string(REGEX REPLACE "^src/" "" ziel "${nach}")
  file(WRITE "${baum}/${von}" "// planted\n\n#include \"${ziel}\"\n")
  file(WRITE "${baum}/${nach}" "// planted\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DQUELLE=${baum} -P ${PRUEFUNG}
    RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
  if(erwartet STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "case ${nummer} (${von} -> ${nach}) should pass:\n${aus}")
    endif()
  else()
    string(FIND "${aus}" "${erwartet}" stelle)
    if(rc EQUAL 0 OR stelle EQUAL -1)
      message(FATAL_ERROR "case ${nummer} (${von} -> ${nach}) should fail with\n  ${erwartet}\nbut gave (${rc}):\n${aus}")
    endif()
  endif()
endforeach()
message(STATUS "${nummer} planted trees judged as expected")
