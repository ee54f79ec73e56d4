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
install(FILES ${PROJECT_SOURCE_DIR}/examples/host.c ${PROJECT_SOURCE_DIR}/examples/laeufe.c
  ${PROJECT_SOURCE_DIR}/examples/fortsetzen.c
  ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
  DESTINATION ${kavrex_beigaben}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${kavrex_beigaben})
# The pages the front page links to, in docs/ beside it as in the tree.
file(GLOB kavrex_seiten CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${kavrex_seiten} DESTINATION ${kavrex_beigaben}/docs)

if(WIN32)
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
#   cmake -S examples -B build -DCMAKE_TOOLCHAIN_FILE=examples/mingw-toolchain.cmake
#         -DKavrex_DIR=<this folder>/lib/cmake/Kavrex
set(KAVREX_MINGW_ARCH ${CMAKE_SYSTEM_PROCESSOR})
${kavrex_mingw}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
  install(FILES ${PROJECT_BINARY_DIR}/paket/mingw-toolchain.cmake DESTINATION examples)
endif()

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(kavrex_archivart win32)
elseif(WIN32)
  set(kavrex_archivart win64)
else()
  set(kavrex_archivart linux-${CMAKE_SYSTEM_PROCESSOR})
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
