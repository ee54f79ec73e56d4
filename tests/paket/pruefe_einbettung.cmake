# The tree as a part of another project: a small parent project takes it in
# by add_subdirectory or by FetchContent (from the tree itself, no
# download), builds the C example host against Kavrex::Kavrex and runs it.
# As a part the tree leaves the parent's choices alone: no tests, demo or
# examples of its own, no build type and no output folders imposed.
#
# Input: QUELLE, ARBEIT, ART (subdirectory or fetchcontent), GENERATOR,
# TOOLCHAIN, EMULATOR, WINDOWS, VERSION.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/paket_hilfen.cmake)

file(REMOVE_RECURSE ${ARBEIT})
if(ART STREQUAL "subdirectory")
  set(einbinden "add_subdirectory(\${KAVREX} kavrex)")
else()
  set(einbinden "include(FetchContent)
FetchContent_Declare(kavrex SOURCE_DIR \${KAVREX})
FetchContent_MakeAvailable(kavrex)")
endif()
file(WRITE ${ARBEIT}/eltern/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(Eltern LANGUAGES C)
${einbinden}
add_executable(host \${KAVREX}/examples/host.c)
target_link_libraries(host PRIVATE Kavrex::Kavrex)
foreach(ziel test_fehleingaben kavrex-demo kavrex_example_host kavrex-bench-host)
  if(TARGET \${ziel})
    message(FATAL_ERROR \"the embedded tree made its target \${ziel}\")
  endif()
endforeach()
if(KAVREX_TESTS OR CMAKE_BUILD_TYPE OR CMAKE_RUNTIME_OUTPUT_DIRECTORY OR CMAKE_LIBRARY_OUTPUT_DIRECTORY)
  message(FATAL_ERROR \"the embedded tree chose: KAVREX_TESTS '\${KAVREX_TESTS}', build type \"
    \"'\${CMAKE_BUILD_TYPE}', output folders '\${CMAKE_RUNTIME_OUTPUT_DIRECTORY}' \"
    \"'\${CMAKE_LIBRARY_OUTPUT_DIRECTORY}'\")
endif()
file(GENERATE OUTPUT \${PROJECT_BINARY_DIR}/bibliothek.txt CONTENT \"$<TARGET_FILE:Kavrex::Kavrex>\")
")

set(optionen -G ${GENERATOR} -DKAVREX=${QUELLE})
if(TOOLCHAIN)
  list(APPEND optionen -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
set(bau ${ARBEIT}/bau)
laufe("configuring the parent project (${ART})" ${CMAKE_COMMAND} -S ${ARBEIT}/eltern -B ${bau} ${optionen})
laufe("building the parent project (${ART})" ${CMAKE_COMMAND} --build ${bau} -j 4)

# The library where the parent's build puts a part's targets: in the part's
# own build folder.
file(READ ${bau}/bibliothek.txt bibliothek)
get_filename_component(bibliothek_ordner ${bibliothek} DIRECTORY)
if(NOT bibliothek_ordner MATCHES "/(kavrex|_deps/kavrex-build)$")
  message(FATAL_ERROR "the library was built as ${bibliothek}")
endif()
if(WINDOWS)
  file(COPY ${bibliothek} DESTINATION ${bau})
  laufe("running the host of the parent project (${ART})" ${EMULATOR} ${bau}/host.exe)
else()
  laufe("running the host of the parent project (${ART})" ${bau}/host)
endif()
if(NOT ausgabe MATCHES "Kavrex ${VERSION}: [0-9]+ generations")
  message(FATAL_ERROR "the host of the parent project (${ART}) printed:\n${ausgabe}")
endif()
message(STATUS "${ART}: the parent project builds and runs the example host")
