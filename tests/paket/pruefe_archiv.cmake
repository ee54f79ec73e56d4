# The archive a user downloads: cpack packs the build tree BAUM, the
# archive is unpacked into an empty folder, must hold exactly the files a
# user is promised, and the C example in it must build from the unpacked
# files alone and reach its result: with the compiler and -I/-L, on Windows
# also with the MSVC import library, and with CMake's find_package; and
# the shell commands its pages give for that (the archive's front page,
# on Windows also README-Windows.txt and docs/windows.md) must work as
# they stand, run from the archive's folder.
#
# Input: QUELLE (the tree, whose docs/ belongs in it), BAUM, CPACK, ARCHIV
# (the archive cpack makes), ARBEIT, GENERATOR, CC, EMULATOR, WINDOWS,
# STDCALL (the stdcall companion belongs in it), LIBDIR, DOCDIR, VERSION,
# SO_VERSION (of the file libKavrex.so.X.Y.Z).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/paket_hilfen.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../hilfen/readme_listing.cmake)

file(REMOVE_RECURSE ${ARBEIT})
file(REMOVE ${ARCHIV})
file(MAKE_DIRECTORY ${ARBEIT}/aus)
laufe("cpack" ${CPACK} --config ${BAUM}/CPackConfig.cmake)
if(NOT EXISTS ${ARCHIV})
  message(FATAL_ERROR "cpack made no ${ARCHIV}:\n${ausgabe}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIV} WORKING_DIRECTORY ${ARBEIT}/aus
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ARCHIV} does not unpack")
endif()

# One folder named like the archive, holding these files and no others.
get_filename_component(name ${ARCHIV} NAME)
string(REGEX REPLACE "\\.(zip|tar\\.gz)$" "" name "${name}")
set(prefix ${ARBEIT}/aus/${name})
set(cmake_paket ${LIBDIR}/cmake/Kavrex)
set(soll include/kavrex.h ${cmake_paket}/KavrexConfig.cmake ${cmake_paket}/KavrexConfigVersion.cmake
  ${cmake_paket}/KavrexTargets.cmake ${cmake_paket}/KavrexTargets-release.cmake
  ${LIBDIR}/pkgconfig/kavrex.pc)
if(WINDOWS)
  set(beigaben .)
  list(APPEND soll bin/Kavrex.dll ${LIBDIR}/libKavrex.dll.a ${LIBDIR}/Kavrex.lib ${LIBDIR}/Kavrex.def
    README-Windows.txt examples/mingw-toolchain.cmake)
  if(STDCALL)
    list(APPEND soll bin/KavrexStdcall.dll)
  endif()
else()
  set(beigaben ${DOCDIR})
  list(APPEND soll ${LIBDIR}/libKavrex.so ${LIBDIR}/libKavrex.so.1 ${LIBDIR}/libKavrex.so.${SO_VERSION})
endif()
list(APPEND soll ${beigaben}/README.md ${beigaben}/LICENSE ${beigaben}/CHANGELOG.md
  ${beigaben}/ARCHITECTURE.md ${beigaben}/examples/host.c
  ${beigaben}/examples/laeufe.c ${beigaben}/examples/fortsetzen.c
  ${beigaben}/examples/CMakeLists.txt)
file(GLOB seiten RELATIVE ${QUELLE} ${QUELLE}/docs/*.md)
if(NOT seiten)
  message(FATAL_ERROR "no pages in ${QUELLE}/docs")
endif()
list(TRANSFORM seiten PREPEND ${beigaben}/)
list(APPEND soll ${seiten})
list(TRANSFORM soll REPLACE "^\\./" "")
list(SORT soll)
file(GLOB_RECURSE ist LIST_DIRECTORIES false RELATIVE ${ARBEIT}/aus ${ARBEIT}/aus/*)
list(TRANSFORM soll PREPEND ${name}/ OUTPUT_VARIABLE soll_voll)
list(SORT ist)
if(NOT ist STREQUAL soll_voll)
  string(REPLACE ";" "\n  " ist "${ist}")
  string(REPLACE ";" "\n  " soll_voll "${soll_voll}")
  message(FATAL_ERROR "${ARCHIV} holds\n  ${ist}\nexpected\n  ${soll_voll}")
endif()

set(beispiel ${prefix}/${beigaben}/examples)
if(WINDOWS)
  set(exe .exe)
endif()

# The compiler with the unpacked folders only.
set(strikt -std=c99 -Wall -Wextra -pedantic -Werror)
file(MAKE_DIRECTORY ${ARBEIT}/cc ${ARBEIT}/msvc-lib)
laufe("compiling the example against the archive"
  ${CC} ${strikt} ${beispiel}/host.c -I${prefix}/include -L${prefix}/${LIBDIR} -lKavrex
  -o ${ARBEIT}/cc/host${exe})
starte_Host(${ARBEIT}/cc/host${exe} "the example built with -I and -L")
if(WINDOWS)
  # MinGW's linker reads the MSVC import library too: its names and its DLL
  # name must resolve against Kavrex.dll.
  laufe("linking the example with Kavrex.lib"
    ${CC} ${strikt} ${beispiel}/host.c -I${prefix}/include ${prefix}/${LIBDIR}/Kavrex.lib
    -o ${ARBEIT}/msvc-lib/host.exe)
  starte_Host(${ARBEIT}/msvc-lib/host.exe "the example linked with Kavrex.lib")
endif()

# The commands of the pages, each as a shell runs it when pasted, in a
# fresh build folder: befehle(<seite> <text>) runs the text, which must
# build the example (and, where the page says so, run it).
function(befehle seite text)
  file(REMOVE_RECURSE ${prefix}/build)
  string(REPLACE "\r" "" text "${text}")
  file(WRITE ${ARBEIT}/befehle.sh "set -e\n${text}\n")
  laufe("the commands of ${seite}" bash ${ARBEIT}/befehle.sh WORKING_DIRECTORY ${prefix})
  if(NOT EXISTS ${prefix}/build/kavrex_example_host${exe})
    message(FATAL_ERROR "the commands of ${seite} built no example:\n${text}\n${ausgabe}")
  endif()
  message(STATUS "${seite}: its commands work as they stand")
endfunction()
read_Befehle(${prefix}/${beigaben}/README.md "## A host in C" vorne)
befehle("the archive's README.md" "${vorne}")
if(WINDOWS)
  read_Befehle(${prefix}/docs/windows.md "## Cross builds on Linux" seite)
  befehle("docs/windows.md" "${seite}")
  # README-Windows.txt: the lines after "in a shell in this folder:" up to
  # the explanation, less their indentation.
  file(READ ${prefix}/README-Windows.txt text)
  string(REPLACE "\r" "" text "${text}")
  if(NOT text MATCHES "in a shell in this folder:\n(.*cmake --build build)\n")
    message(FATAL_ERROR "README-Windows.txt gives no cross build in a shell")
  endif()
  string(REGEX REPLACE "(^|\n) +" "\\1" text "${CMAKE_MATCH_1}")
  befehle("README-Windows.txt" "${text}")
endif()

# CMake, finding the package in the unpacked folder.  A cross build takes
# the archive's toolchain file and names the package's folder, as a cross
# toolchain searches only below its own root.
set(optionen -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release)
if(WINDOWS)
  list(APPEND optionen -DCMAKE_TOOLCHAIN_FILE=${beispiel}/mingw-toolchain.cmake
    -DKavrex_DIR=${prefix}/${cmake_paket})
else()
  list(APPEND optionen -DCMAKE_PREFIX_PATH=${prefix})
endif()
laufe("configuring the example of the archive" ${CMAKE_COMMAND} -S ${beispiel} -B ${ARBEIT}/cmake ${optionen})
file(STRINGS ${ARBEIT}/cmake/CMakeCache.txt gefunden REGEX "^Kavrex_DIR:")
string(REGEX REPLACE "^Kavrex_DIR:[A-Z]+=" "" gefunden "${gefunden}")
if(NOT gefunden STREQUAL "${prefix}/${cmake_paket}")
  message(FATAL_ERROR "the example found another Kavrex: ${gefunden}")
endif()
laufe("building the example of the archive" ${CMAKE_COMMAND} --build ${ARBEIT}/cmake)
starte_Host(${ARBEIT}/cmake/kavrex_example_host${exe} "the example built with find_package")
message(STATUS "${ARCHIV}: the example builds from the archive alone and runs")
