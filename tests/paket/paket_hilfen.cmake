# What the checks of an installation and of an archive share.  They set
# prefix (the installed or unpacked tree), WINDOWS, EMULATOR, LIBDIR and
# VERSION before they call these.

# laufe(WAS COMMAND...): runs the command, ends the check with its output if
# it fails; its output in ausgabe.
function(laufe was)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE aus ERROR_VARIABLE aus
    TIMEOUT 300)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${was} failed (${status}):\n${aus}")
  endif()
  set(ausgabe "${aus}" PARENT_SCOPE)
endfunction()

# Runs a built host; on Windows beside a copy of the DLL, as an
# application ships it.
function(starte_Host programm was)
  if(WINDOWS)
    get_filename_component(ordner ${programm} DIRECTORY)
    file(COPY ${prefix}/bin/Kavrex.dll DESTINATION ${ordner})
    laufe("${was}" ${EMULATOR} ${programm})
  else()
    laufe("${was}" ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/${LIBDIR} ${programm})
  endif()
  if(NOT ausgabe MATCHES "Kavrex ${VERSION}: [0-9]+ generations")
    message(FATAL_ERROR "${was} printed:\n${ausgabe}")
  endif()
endfunction()
