# Reads the machine code of built images and fails where one calls a C
# run-time's square root: the library takes every root with the processor's
# instruction (numerik/genau/wurzel.h), so that each is correctly rounded in
# every build; a call left behind (an unoptimised build's std::sqrt, say)
# would be MinGW's, which rounds twice.  fabs, the other exact function the
# library uses, must be the instruction too.  A call by name, through the
# import table or the PLT, and a tail call's jump count alike, and so does
# an import of either.
#
# Input: OBJDUMP, BILDER (the images, separated by ";").
if(NOT BILDER)
  message(FATAL_ERROR "BILDER (the images to read) is not set")
endif()

set(fehler "")
foreach(bild IN LISTS BILDER)
  get_filename_component(name ${bild} NAME)
  set(liste ${CMAKE_CURRENT_BINARY_DIR}/wurzel_${name}.txt)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${bild} OUTPUT_FILE ${liste} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -d ${bild} failed: ${rc}")
  endif()
  file(STRINGS ${liste} befehle LIMIT_COUNT 1 REGEX "\t(call|jmp)")
  if(NOT befehle)
    message(FATAL_ERROR "${bild}: ${OBJDUMP} shows no calls at all, so it cannot show one to sqrt")
  endif()
  file(STRINGS ${liste} aufrufe REGEX "\t(call|jmp)[a-z]* [^<]*<_*(imp_)?_*(sqrt|fabs)[fl]?(@plt)?(\\+0x[0-9a-f]+)?>")
  foreach(zeile IN LISTS aufrufe)
    string(APPEND fehler "  ${name}: ${zeile}\n")
  endforeach()
  execute_process(COMMAND ${OBJDUMP} -p -T ${bild} OUTPUT_VARIABLE tafeln ERROR_QUIET)
  string(REGEX MATCHALL "[ \t]_*(sqrt|fabs)[fl]?(@[A-Za-z0-9_.]+)?\n" importe "${tafeln}")
  foreach(import IN LISTS importe)
    string(STRIP "${import}" import)
    string(APPEND fehler "  ${name}: imports ${import}\n")
  endforeach()
endforeach()

if(fehler)
  message(FATAL_ERROR "a C run-time's sqrt or fabs is called:\n${fehler}")
endif()
list(LENGTH BILDER anzahl)
message(STATUS "${anzahl} images, no call to sqrt or fabs")
