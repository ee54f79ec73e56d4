# The last step of cmake --install on Linux.  The dynamic loader finds a
# library in its system folders through its cache, /etc/ld.so.cache, which
# only ldconfig renews: a host built against a fresh installation there
# fails with "libKavrex.so.1: cannot open shared object file" until it has
# run.  So into a system folder as root this runs ldconfig, without root it
# says to; into any other folder it says how a program finds the library.
# A staged installation (DESTDIR, as a package build makes) is left to the
# package's own trigger.
#
# Input: kavrex_libdir, the library folder relative to the prefix (or
# absolute).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
if(IS_ABSOLUTE "${kavrex_libdir}")
  set(kavrex_ordner "${kavrex_libdir}")
else()
  set(kavrex_ordner "${CMAKE_INSTALL_PREFIX}/${kavrex_libdir}")
endif()
file(REAL_PATH "${kavrex_ordner}" kavrex_ordner_echt)
find_program(kavrex_ldconfig ldconfig PATHS /sbin /usr/sbin NO_DEFAULT_PATH)
find_program(kavrex_ldconfig ldconfig)

# The loader's folders as ldconfig reads them (-N -X: it changes nothing).
set(kavrex_im_system FALSE)
if(kavrex_ldconfig)
  execute_process(COMMAND ${kavrex_ldconfig} -v -N -X OUTPUT_VARIABLE kavrex_liste ERROR_QUIET
    RESULT_VARIABLE kavrex_status)
  string(REGEX MATCHALL "(^|\n)/[^:\n]*:" kavrex_systemordner "${kavrex_liste}")
  foreach(ordner IN LISTS kavrex_systemordner)
    string(REGEX REPLACE "^\n?(.*):$" "\\1" ordner "${ordner}")
    file(REAL_PATH "${ordner}" ordner)
    if(ordner STREQUAL kavrex_ordner_echt)
      set(kavrex_im_system TRUE)
    endif()
  endforeach()
endif()

if(kavrex_im_system)
  execute_process(COMMAND id -u OUTPUT_VARIABLE kavrex_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(kavrex_uid STREQUAL "0")
    execute_process(COMMAND ${kavrex_ldconfig} RESULT_VARIABLE kavrex_status)
    if(kavrex_status EQUAL 0)
      message(STATUS "Ran ldconfig: programs find libKavrex.so.1 in ${kavrex_ordner}")
      return()
    endif()
  endif()
  message(NOTICE "-- ${kavrex_ordner} is a system library folder: run 'sudo ldconfig' "
    "(as root: ldconfig) before the first program that uses libKavrex.so.1")
else()
  message(NOTICE "-- ${kavrex_ordner} is not a folder the dynamic loader searches: run a "
    "program built against it with LD_LIBRARY_PATH=${kavrex_ordner}, or link it with "
    "-Wl,-rpath,${kavrex_ordner}")
endif()
