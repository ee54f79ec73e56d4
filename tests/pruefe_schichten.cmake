# The layers of the tree, read from the quoted includes of its sources:
#   src/numerik/ in rooms, each of which includes only itself and those
#   named after it:
#     genau/          the exact operations the same in every build: nothing
#                     else at all;
#     portabel/       the library's own functions: genau/;
#     daten/          storage and the checksum: nothing else at all;
#     algebra/        matrices, products, the decomposition, the kernel
#                     choice: include/, daten/ and genau/;
#     plattform/      the floating-point environment, the platform's cosine,
#                     the way of computing: portabel/, algebra/ and genau/;
#     zufall/         the normal deviates: plattform/, algebra/ and genau/;
#   src/strategie/    the algorithm: also src/numerik/;
#   src/schnittstelle/ the exports: also src/strategie/;
#   hosts (demo/, examples/, fuzz/, stdcall/): include/kavrex.h and their
#   own files only, as a user's program sees the library;
#   bench/            times the core against the straightforward form, so
#   it may reach include/, src/numerik/, src/strategie/ and tests/referenz/,
#   but not the exports' internals.
# An include is resolved as the compiler would: beside the including file,
# then in the host's own folder, then in include/, src/ and tests/.  One
# that resolves nowhere fails as well, so that a path cannot slip past.
# python/ has no C sources: the binding reaches the library through ctypes.
#   cmake -DQUELLE=<source tree> -P pruefe_schichten.cmake
if(NOT QUELLE)
  message(FATAL_ERROR "QUELLE (the source tree) is not set")
endif()

# Layer: allowed targets, relative to QUELLE.
set(numerik src/numerik)
set(erlaubt_${numerik}/genau ${numerik}/genau)
set(erlaubt_${numerik}/portabel ${numerik}/portabel ${numerik}/genau)
set(erlaubt_${numerik}/daten ${numerik}/daten)
set(erlaubt_${numerik}/algebra include ${numerik}/algebra ${numerik}/daten ${numerik}/genau)
set(erlaubt_${numerik}/plattform ${numerik}/plattform ${numerik}/portabel ${numerik}/algebra ${numerik}/genau)
set(erlaubt_${numerik}/zufall ${numerik}/zufall ${numerik}/plattform ${numerik}/algebra ${numerik}/genau)
set(raeume ${numerik}/genau ${numerik}/portabel ${numerik}/daten ${numerik}/algebra ${numerik}/plattform
  ${numerik}/zufall)
set(erlaubt_src/strategie include src/numerik src/strategie)
set(erlaubt_src/schnittstelle include src/numerik src/strategie src/schnittstelle)
set(erlaubt_bench include src/numerik src/strategie tests/referenz bench)
set(wirte demo examples fuzz stdcall)
foreach(wirt IN LISTS wirte)
  set(erlaubt_${wirt} include/kavrex.h ${wirt})
endforeach()
set(schichten ${raeume} src/strategie src/schnittstelle bench ${wirte})

set(verstoesse "")
set(gelesen 0)
foreach(schicht IN LISTS schichten)
  file(GLOB_RECURSE dateien LIST_DIRECTORIES false
    "${QUELLE}/${schicht}/*.h" "${QUELLE}/${schicht}/*.hpp" "${QUELLE}/${schicht}/*.c"
    "${QUELLE}/${schicht}/*.cpp" "${QUELLE}/${schicht}/*.rc")
  foreach(datei IN LISTS dateien)
    math(EXPR gelesen "${gelesen} + 1")
    get_filename_component(ordner "${datei}" DIRECTORY)
    file(STRINGS "${datei}" zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(READ "${datei}" inhalt)
    foreach(zeile IN LISTS zeilen)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${zeile}")
      # The line number: the newlines before the include's first place.
      string(FIND "${inhalt}" "${zeile}" stelle)
      string(SUBSTRING "${inhalt}" 0 ${stelle} davor)
      string(REGEX MATCHALL "\n" umbrueche "${davor}")
      list(LENGTH umbrueche nummer)
      math(EXPR nummer "${nummer} + 1")
      set(ziel "")
      foreach(wurzel IN ITEMS "${ordner}" "${QUELLE}/${schicht}" "${QUELLE}/include" "${QUELLE}/src"
                              "${QUELLE}/tests")
        if(EXISTS "${wurzel}/${name}" AND NOT IS_DIRECTORY "${wurzel}/${name}")
          file(REAL_PATH "${wurzel}/${name}" ziel)
          break()
        endif()
      endforeach()
      file(RELATIVE_PATH von "${QUELLE}" "${datei}")
      set(von "${von}:${nummer}")
      if(ziel STREQUAL "")
        list(APPEND verstoesse "${von}: #include \"${name}\" is found nowhere in the tree")
        continue()
      endif()
      file(RELATIVE_PATH nach "${QUELLE}" "${ziel}")
      set(zulaessig FALSE)
      foreach(erlaubt IN LISTS erlaubt_${schicht})
        if(nach STREQUAL erlaubt OR nach MATCHES "^${erlaubt}/")
          set(zulaessig TRUE)
          break()
        endif()
      endforeach()
      if(NOT zulaessig)
        list(JOIN erlaubt_${schicht} ", " erlaubt_text)
        list(APPEND verstoesse
          "${von}: #include \"${name}\" reaches ${nach}; ${schicht}/ may include only ${erlaubt_text}")
      endif()
    endforeach()
  endforeach()
endforeach()

# A source of numerik outside every room would escape the rules above.
file(GLOB lose LIST_DIRECTORIES false "${QUELLE}/${numerik}/*")
foreach(datei IN LISTS lose)
  file(RELATIVE_PATH von "${QUELLE}" "${datei}")
  list(JOIN raeume ", " raeume_text)
  list(APPEND verstoesse "${von}: lies in ${numerik}/ outside its rooms (${raeume_text})")
endforeach()

if(gelesen EQUAL 0)
  message(FATAL_ERROR "no sources found below ${QUELLE}")
endif()
if(verstoesse)
  list(JOIN verstoesse "\n  " text)
  message(FATAL_ERROR "includes against the layers:\n  ${text}")
endif()
message(STATUS "${gelesen} sources, every include within its layer")
