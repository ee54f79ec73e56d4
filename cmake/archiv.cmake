# The archive a user downloads: cpack in the build tree packs what
# cmake --install installs, ZIP for Windows, TGZ for Linux, and adds for the
# user the C examples, the manual (README and docs/), the licence and the
# changes and, on Windows, the import library for MSVC, the short answers of
# README-Windows.txt and a toolchain file for cross builds.
if(WIN32)
  # MSVC's linker takes an import library of its own format; dlltool makes
  # one from the module-definition file, with the same names and ordinals.
  # It goes into lib/ of the tree's build folder, which only the tree's
  # own output folders make when it is the top-level project.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/lib/Kavrex.lib
    COMMAND ${CMAKE_DLLTOOL} -d ${kavrex_def} -D Kavrex.dll -l Kavrex.lib
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    DEPENDS ${kavrex_def}
    COMMENT "Making the MSVC import library Kavrex.lib")
  add_custom_target(kavrex_msvc_importbibliothek ALL DEPENDS ${PROJECT_BINARY_DIR}/lib/Kavrex.lib)
  install(FILES ${PROJECT_BINARY_DIR}/lib/Kavrex.lib DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The rest belongs to the archive, which only the tree on its own makes: a
# parent project installs the library with its own documents.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

if(WIN32)
  set(kavrex_beigaben .)
else()
  set(kavrex_beigaben ${CMAKE_INSTALL_DOCDIR})
endif()
# wrap_Zeilen(ERGEBNIS TEXT EINZUG): TEXT in lines of at most 76 columns,
# each begun with EINZUG, broken at spaces.
function(wrap_Zeilen ergebnis text einzug)
  string(REPLACE " " ";" woerter "${text}")
  set(aus "")
  set(zeile "${einzug}")
  foreach(wort IN LISTS woerter)
    string(LENGTH "${zeile} ${wort}" laenge)
    if(laenge GREATER 76 AND NOT zeile STREQUAL einzug)
      string(APPEND aus "${zeile}\n")
      set(zeile "${einzug}")
    endif()
    if(zeile STREQUAL einzug)
      string(APPEND zeile "${wort}")
    else()
      string(APPEND zeile " ${wort}")
    endif()
  endforeach()
  set(${ergebnis} "${aus}${zeile}" PARENT_SCOPE)
endfunction()

# The C hosts of examples/, each named with the first words of its comment
# (up to the colon) in the lists of the archive's pages.
file(GLOB kavrex_beispieldateien CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.c)
set(kavrex_beispiele_txt "")
set(kavrex_beispiele_md "")
foreach(datei IN LISTS kavrex_beispieldateien)
  file(STRINGS ${datei} erste LIMIT_COUNT 1)
  string(REGEX REPLACE "^/\\* *([^:]*).*$" "\\1" erste "${erste}")
  get_filename_component(name ${datei} NAME)
  wrap_Zeilen(zeilen "${name}: ${erste}" "                             ")
  string(APPEND kavrex_beispiele_txt "${zeilen}\n")
  list(APPEND kavrex_beispiele_md "`${name}` (${erste})")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${datei})
endforeach()
string(REGEX REPLACE "\n$" "" kavrex_beispiele_txt "${kavrex_beispiele_txt}")
list(JOIN kavrex_beispiele_md ", " kavrex_beispiele_md)
install(FILES ${kavrex_beispieldateien} ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
  DESTINATION ${kavrex_beigaben}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/ARCHITECTURE.md DESTINATION ${kavrex_beigaben})

# The pages of docs/ beside the archive's own front page, as in the tree;
# their links to the header are made to lead to where it is installed.
file(RELATIVE_PATH kavrex_header_link /kavrex/${kavrex_beigaben} /kavrex/${CMAKE_INSTALL_INCLUDEDIR}/kavrex.h)
file(GLOB kavrex_seiten CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
foreach(seite IN LISTS kavrex_seiten)
  file(READ ${seite} text)
  string(REPLACE "](../include/kavrex.h)" "](../${kavrex_header_link})" text "${text}")
  get_filename_component(name ${seite} NAME)
  file(WRITE ${PROJECT_BINARY_DIR}/paket/docs/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${seite})
  install(FILES ${PROJECT_BINARY_DIR}/paket/docs/${name} DESTINATION ${kavrex_beigaben}/docs)
endforeach()

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(kavrex_archivart win32)
elseif(WIN32)
  set(kavrex_archivart win64)
else()
  set(kavrex_archivart linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

# The archive's front page: what is inside, how a host is built from it,
# where the manual is.  Its shell block is run by the test paket_archiv as
# it stands.
if(kavrex_beigaben STREQUAL ".")
  set(kavrex_beispiele examples)
else()
  set(kavrex_beispiele ${kavrex_beigaben}/examples)
endif()
set(kavrex_lib ${CMAKE_INSTALL_LIBDIR})
if(WIN32)
  set(kavrex_inhalt "| `bin/Kavrex.dll` | the library |")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    string(APPEND kavrex_inhalt "\n| `bin/KavrexStdcall.dll` | the same functions as stdcall, for hosts that can call nothing else |")
  endif()
  string(APPEND kavrex_inhalt "
| `${kavrex_lib}/Kavrex.lib` | import library for Microsoft's linker (MSVC) |
| `${kavrex_lib}/libKavrex.dll.a` | import library for MinGW-w64 (gcc, clang) |
| `${kavrex_lib}/Kavrex.def` | module-definition file: names and ordinals |")
  set(kavrex_windows_hinweis "; `README-Windows.txt` answers the usual questions in short")
  set(kavrex_bauen "On Windows: `gcc examples\\host.c -I include -L lib -lKavrex -o host.exe`
(MinGW-w64) or `cl /I include examples\\host.c lib\\Kavrex.lib` (MSVC), then
`bin\\Kavrex.dll` beside the program. Cross-built on Linux with MinGW-w64
(Debian: `g++-mingw-w64`) and run under Wine, in a shell in the archive's
folder:

    cmake -S examples -B build -DCMAKE_TOOLCHAIN_FILE=$PWD/examples/mingw-toolchain.cmake \\
          -DKavrex_DIR=$PWD/${kavrex_lib}/cmake/Kavrex
    cmake --build build
    cp bin/Kavrex.dll build/ && wine build/kavrex_example_host.exe")
else()
  set(kavrex_inhalt "| `${kavrex_lib}/libKavrex.so.${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}`, `${kavrex_lib}/libKavrex.so.${PROJECT_VERSION_MAJOR}`, `${kavrex_lib}/libKavrex.so` | the library and its links |")
  set(kavrex_windows_hinweis "")
  set(kavrex_bauen "With the compiler, then with CMake (which records the library's folder in
the program), in a shell in the archive's folder:

    cc -std=c99 -Wall ${kavrex_beispiele}/host.c -Iinclude -L${kavrex_lib} -lKavrex -o host
    LD_LIBRARY_PATH=$PWD/${kavrex_lib} ./host
    cmake -S ${kavrex_beispiele} -B build -DCMAKE_PREFIX_PATH=$PWD && cmake --build build
    build/kavrex_example_host")
endif()
string(APPEND kavrex_inhalt "
| `include/kavrex.h` | the header, plain C, usable from C and C++: the manual of the C API |
| `${kavrex_lib}/cmake/Kavrex/` | CMake package: `find_package(Kavrex CONFIG)` gives `Kavrex::Kavrex` |
| `${kavrex_lib}/pkgconfig/kavrex.pc` | pkg-config file |
| `${kavrex_beispiele}/` | the C hosts ${kavrex_beispiele_md}, and their `CMakeLists.txt` |")
if(WIN32)
  string(APPEND kavrex_inhalt "\n| `examples/mingw-toolchain.cmake` | the toolchain of cross builds for this processor |
| `README-Windows.txt` | questions and answers for Windows hosts |")
endif()
string(APPEND kavrex_inhalt "\n| `${kavrex_beigaben}/README.md` | this page |
| `${kavrex_beigaben}/docs/` | the rest of the documentation |
| `${kavrex_beigaben}/LICENSE`, `CHANGELOG.md`, `ARCHITECTURE.md` | the licence (MIT), what each addition brought, how the source tree is built |")
string(REPLACE "`./" "`" kavrex_inhalt "${kavrex_inhalt}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/README-Archiv.md.in ${PROJECT_BINARY_DIR}/paket/README.md @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/paket/README.md DESTINATION ${kavrex_beigaben})

if(WIN32)
  # README-Windows.txt's lists come from the tree, so that they cannot go
  # stale: the ordinals from Kavrex.def, the examples from the first line
  # of each one's comment.
  file(STRINGS ${kavrex_def} kavrex_exporte REGEX "^ +[A-Za-z_0-9]+ +@[0-9]+$")
  list(LENGTH kavrex_exporte kavrex_anzahl)
  # A name and its number stay on one line.
  string(ASCII 2 kavrex_fest)
  list(TRANSFORM kavrex_exporte REPLACE "^ +([A-Za-z_0-9]+) +@([0-9]+)$" "\\1${kavrex_fest}\\2")
  list(JOIN kavrex_exporte ", " kavrex_ordinale)
  wrap_Zeilen(kavrex_ordinale "${kavrex_ordinale}." "   ")
  string(REPLACE "${kavrex_fest}" " " kavrex_ordinale "${kavrex_ordinale}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kavrex_def})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/README-Windows.txt.in ${PROJECT_BINARY_DIR}/paket/README-Windows.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/paket/README-Windows.txt DESTINATION .)
  # The project's own MinGW toolchain for this processor, as one file a
  # user can name with CMAKE_TOOLCHAIN_FILE.
  file(READ ${CMAKE_CURRENT_LIST_DIR}/mingw.cmake kavrex_mingw)
  file(WRITE ${PROJECT_BINARY_DIR}/paket/mingw-toolchain.cmake
"# Cross build for Windows on Linux with MinGW-w64 (Debian: g++-mingw-w64),
# for the processor of this archive.  A cross toolchain looks for packages
# only below its own root, so CMAKE_PREFIX_PATH does not find this
# archive's package there; name the package's folder instead:
# from the archive's folder:
#   cmake -S examples -B build -DCMAKE_TOOLCHAIN_FILE=$PWD/examples/mingw-toolchain.cmake \\
#         -DKavrex_DIR=$PWD/lib/cmake/Kavrex
set(KAVREX_MINGW_ARCH ${CMAKE_SYSTEM_PROCESSOR})
${kavrex_mingw}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
  install(FILES ${PROJECT_BINARY_DIR}/paket/mingw-toolchain.cmake DESTINATION examples)
endif()

set(CPACK_PACKAGE_NAME Kavrex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Kavrex-${PROJECT_VERSION}-${kavrex_archivart})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/archiv)
# Without the symbol tables the DLLs are a third of their size.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(kavrex_archiv ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
else()
  set(CPACK_GENERATOR TGZ)
  set(kavrex_archiv ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.tar.gz)
endif()
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
