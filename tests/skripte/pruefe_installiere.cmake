# scripts/installiere --list, as every script relies on it: each group one
# package a line, every line of a group's list in it; no group, or all, the
# union of every group; an unknown group exit status 2 and nothing
# installed; the demo's group with the plot's; and what each script asks
# for holds what it builds and runs with.
#   cmake -DQUELLE=<source tree> -P pruefe_installiere.cmake
cmake_minimum_required(VERSION 3.25)
set(installiere ${QUELLE}/scripts/installiere)
set(fehler "")
macro(melde text)
  string(APPEND fehler "  ${text}\n")
endmacro()

# liste(<result> ARGS...): the lines installiere prints; status and err too.
function(liste ergebnis)
  execute_process(COMMAND ${installiere} ${ARGN}
    RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e)
  string(REGEX REPLACE "\n$" "" o "${o}")
  string(REPLACE "\n" ";" o "${o}")
  set(${ergebnis} "${o}" PARENT_SCOPE)
  set(status "${s}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

# fehlend(<result> <list> <packages...>): the packages the list lacks.
function(fehlend ergebnis liste)
  set(f "")
  foreach(p IN LISTS ARGN)
    if(NOT p IN_LIST ${liste})
      list(APPEND f ${p})
    endif()
  endforeach()
  set(${ergebnis} "${f}" PARENT_SCOPE)
endfunction()

# The groups, each a list of package names, none twice.
liste(gruppen --groups)
fehlend(ohne gruppen build windows checks python plot bench demo debian)
if(ohne)
  melde("--groups lacks ${ohne}: '${gruppen}'")
endif()
set(vereinigung "")
foreach(g IN LISTS gruppen)
  liste(pakete --list ${g})
  list(LENGTH pakete n)
  set(einmal ${pakete})
  list(REMOVE_DUPLICATES einmal)
  list(LENGTH einmal n_einmal)
  if(NOT status EQUAL 0 OR n EQUAL 0 OR NOT n EQUAL n_einmal)
    melde("--list ${g}: status ${status}, ${n} lines, ${n_einmal} distinct: '${pakete}' ${err}")
  endif()
  foreach(p IN LISTS pakete)
    if(NOT p MATCHES "^[a-z0-9][a-z0-9+.-]*(:[a-z0-9]+)?$")
      melde("--list ${g}: '${p}' is not a package name")
    endif()
  endforeach()
  list(APPEND vereinigung ${pakete})
endforeach()
# The group whose list once lost all but its first line.
liste(python --list python)
list(LENGTH python n)
if(n LESS 9)
  melde("--list python gives ${n} packages: '${python}'")
endif()

# No group and all: the union of every group.
list(REMOVE_DUPLICATES vereinigung)
list(SORT vereinigung)
foreach(aufruf "--list" "--list;all")
  liste(pakete ${aufruf})
  list(SORT pakete)
  if(NOT status EQUAL 0 OR NOT pakete STREQUAL vereinigung)
    melde("${aufruf}: status ${status}, '${pakete}', expected the union of every group '${vereinigung}'")
  endif()
endforeach()

# Unknown groups: exit status 2, a message that names the group, nothing on
# standard output; installing stops before apt-get.
foreach(aufruf "--list;nosuch" "--list;build;nosuch" "--list;Build" "--list;gruppe_build" "nosuch")
  liste(pakete ${aufruf})
  list(GET aufruf -1 name)
  if(NOT status EQUAL 2 OR NOT pakete STREQUAL "" OR NOT err MATCHES "unknown group '${name}'")
    melde("${aufruf}: status ${status}, stdout '${pakete}', stderr '${err}'")
  endif()
endforeach()

# The demo's group has the compiler and what the plot needs.
liste(demo --list demo)
liste(plot --list plot)
fehlend(ohne demo cmake make g++ ${plot})
if(ohne)
  list(JOIN ohne " " ohne)
  melde("--list demo lacks ${ohne}")
endif()

# Each script's groups, as it names them, against what it needs: a row
# "script[ target]|packages".  scripts/test picks its groups by target.
set(bedarf
  "demo|cmake make g++ python3 python3-numpy python3-matplotlib"
  "test linux|cmake make g++ libgtest-dev pkg-config git shellcheck python3 python3-pytest python3-numpy python3-matplotlib python3-setuptools python3-wheel python3-pip python3-venv python3-build binutils libbenchmark-dev libeigen3-dev liblapacke-dev"
  "test win32|cmake g++-mingw-w64-i686 wine wine32:i386 googletest"
  "test win64|cmake g++-mingw-w64-x86-64 wine wine64 googletest"
  "test linux-debug|cmake make g++ libgtest-dev"
  "test win32-debug|cmake g++-mingw-w64-i686 wine wine32:i386 googletest"
  "test win64-debug|cmake g++-mingw-w64-x86-64 wine wine64 googletest"
  "test linux-asan|cmake libgtest-dev python3"
  "test linux-tsan|clang-14 libclang-rt-14-dev"
  "test memcheck|valgrind python3"
  "test fuzz|clang-14 libclang-rt-14-dev"
  "test debian-fresh|debootstrap lintian"
  "test debian|debhelper dpkg-dev dh-python fakeroot lintian cmake g++"
  "debian|debhelper dpkg-dev dh-python help2man fakeroot lintian cmake make g++ python3"
  "debian-fresh|debootstrap debhelper dpkg-dev dh-python fakeroot lintian"
  "package|cmake g++ g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest"
  "bench|cmake g++ libbenchmark-dev libeigen3-dev liblapacke-dev python3"
  "bench-windows|cmake g++ g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 wine32:i386")
set(gepruefte "")
foreach(zeile IN LISTS bedarf)
  string(REPLACE "|" ";" teile "${zeile}")
  list(GET teile 0 wer)
  list(GET teile 1 noetig)
  separate_arguments(noetig)
  separate_arguments(wer)
  list(POP_FRONT wer skript)
  list(APPEND gepruefte ${skript})
  file(READ ${QUELLE}/scripts/${skript} text)
  string(REGEX MATCHALL "\n[ \t]*(scripts/installiere |gruppen=\\()[a-z ]*[a-z]" aufrufe "${text}")
  string(REGEX MATCHALL "\n[ \t]*[a-z0-9|-]+\\) *gruppen\\+=\\([a-z ]+\\)" arme "${text}")
  set(angefragt "")
  foreach(aufruf IN LISTS aufrufe)
    string(REGEX REPLACE ".*(scripts/installiere |gruppen=\\()" "" aufruf "${aufruf}")
    string(APPEND angefragt " ${aufruf}")
  endforeach()
  foreach(arm IN LISTS arme)
    string(REGEX MATCH "([a-z0-9|-]+)\\) *gruppen\\+=\\(([a-z ]+)\\)" _ "${arm}")
    set(dazu "${CMAKE_MATCH_2}")
    string(REPLACE "|" ";" ziele "${CMAKE_MATCH_1}")
    if(wer AND wer IN_LIST ziele)
      string(APPEND angefragt " ${dazu}")
    endif()
  endforeach()
  string(STRIP "${angefragt}" angefragt)
  separate_arguments(angefragt)
  if(NOT angefragt)
    melde("scripts/${skript}: no call of scripts/installiere with its groups found")
    continue()
  endif()
  liste(pakete --list ${angefragt})
  fehlend(ohne pakete ${noetig})
  if(NOT status EQUAL 0 OR ohne)
    list(JOIN angefragt " " angefragt)
    list(JOIN ohne " " ohne)
    melde("scripts/${skript} ${wer}: its groups ${angefragt} (status ${status}) lack ${ohne}")
  endif()
endforeach()
# Every script has its row.
file(GLOB skripte RELATIVE ${QUELLE}/scripts ${QUELLE}/scripts/*)
foreach(skript IN LISTS skripte)
  file(STRINGS ${QUELLE}/scripts/${skript} erste LIMIT_COUNT 1)
  if(erste MATCHES "^#!.*sh$" AND NOT skript STREQUAL "installiere" AND NOT skript IN_LIST gepruefte)
    melde("scripts/${skript} has no row of what it needs in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()

if(fehler)
  message(FATAL_ERROR "scripts/installiere:\n${fehler}")
endif()
list(LENGTH gruppen n)
message(STATUS "scripts/installiere: ${n} groups and what each script needs")
