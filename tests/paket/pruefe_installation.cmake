# Installs the build tree BAUM into ARBEIT/prefix and builds the example
# host in BEISPIEL against that prefix, as a user of the package would:
# with CMake's find_package and with pkg-config.  Each build must compile
# without a warning and its program must reach its result.
cmake_minimum_required(VERSION 3.25)

set(prefix ${ARBEIT}/prefix)
file(REMOVE_RECURSE ${ARBEIT})

include(${CMAKE_CURRENT_LIST_DIR}/paket_hilfen.cmake)

laufe("cmake --install" ${CMAKE_COMMAND} --install ${BAUM} --prefix ${prefix})
# A folder the loader does not search: the installation says how a program
# finds the library there, which is how starte_Host runs one.
if(NOT WINDOWS AND NOT ausgabe MATCHES
    "${prefix}/${LIBDIR} is not a folder the dynamic loader searches: run a program built against it with LD_LIBRARY_PATH=${prefix}/${LIBDIR},")
  message(FATAL_ERROR "cmake --install into ${prefix} does not say how to run a program:\n${ausgabe}")
endif()

set(dateien include/kavrex.h ${LIBDIR}/cmake/Kavrex/KavrexConfig.cmake
  ${LIBDIR}/cmake/Kavrex/KavrexConfigVersion.cmake ${LIBDIR}/cmake/Kavrex/KavrexTargets.cmake
  ${LIBDIR}/pkgconfig/kavrex.pc)
if(WINDOWS)
  # The import libraries for MinGW and MSVC, the module-definition file.
  list(APPEND dateien bin/Kavrex.dll ${LIBDIR}/libKavrex.dll.a ${LIBDIR}/Kavrex.lib ${LIBDIR}/Kavrex.def)
else()
  list(APPEND dateien ${LIBDIR}/libKavrex.so ${LIBDIR}/libKavrex.so.1)
endif()
foreach(datei IN LISTS dateien)
  if(NOT EXISTS ${prefix}/${datei})
    message(FATAL_ERROR "the installation lacks ${datei}")
  endif()
endforeach()

# The version file: this major version is found, the next one is not.
file(WRITE ${ARBEIT}/version/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.16)
project(KavrexVersion LANGUAGES NONE)
find_package(Kavrex 2 CONFIG QUIET)
if(Kavrex_FOUND)
  message(FATAL_ERROR "Kavrex ${Kavrex_VERSION} passed for version 2")
endif()
find_package(Kavrex 1.0 CONFIG REQUIRED)
if(NOT TARGET Kavrex::Kavrex)
  message(FATAL_ERROR "no target Kavrex::Kavrex")
endif()
message(STATUS "found Kavrex ${Kavrex_VERSION}")
]=])
laufe("find_package with versions" ${CMAKE_COMMAND} -S ${ARBEIT}/version -B ${ARBEIT}/version/bau
  -DCMAKE_PREFIX_PATH=${prefix})
if(NOT ausgabe MATCHES "found Kavrex ${VERSION}")
  message(FATAL_ERROR "find_package reported:\n${ausgabe}")
endif()

# CMake.  A cross toolchain searches packages only below its own root, so
# there the package's folder is named directly.
set(optionen -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
if(TOOLCHAIN)
  list(APPEND optionen -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DKavrex_DIR=${prefix}/${LIBDIR}/cmake/Kavrex)
endif()
laufe("configuring the example with find_package" ${CMAKE_COMMAND} -S ${BEISPIEL} -B ${ARBEIT}/cmake ${optionen})
laufe("building the example with find_package" ${CMAKE_COMMAND} --build ${ARBEIT}/cmake)
if(WINDOWS)
  starte_Host(${ARBEIT}/cmake/kavrex_example_host.exe "the example built with find_package")
else()
  starte_Host(${ARBEIT}/cmake/kavrex_example_host "the example built with find_package")
endif()

# pkg-config, searching only the installation.
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config was not found (on Debian: apt-get install pkg-config)")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
laufe("pkg-config --modversion" ${PKG_CONFIG} --modversion kavrex)
string(STRIP "${ausgabe}" version)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config reports version ${version}, the project is ${VERSION}")
endif()
laufe("pkg-config --cflags --libs" ${PKG_CONFIG} --cflags --libs kavrex)
separate_arguments(flaggen UNIX_COMMAND "${ausgabe}")
set(programm ${ARBEIT}/pkg-config/kavrex_example_host)
if(WINDOWS)
  string(APPEND programm .exe)
endif()
file(MAKE_DIRECTORY ${ARBEIT}/pkg-config)
laufe("compiling the example with pkg-config"
  ${CC} -std=c99 -Wall -Wextra -pedantic -Werror ${BEISPIEL}/host.c ${flaggen} -o ${programm})
starte_Host(${programm} "the example built with pkg-config")
message(STATUS "installed package used through find_package and pkg-config")
