# Reads the machine code of the built library and checks what its kernel
# sets rely on:
# - the AVX and the AVX-512 set are there (256- and 512-bit registers
#   used), in a build the compiler optimises freely (a sanitized build's
#   checks of every access leave it little to vectorise);
# - no fused multiply-add anywhere: it rounds once where the baseline rounds
#   twice, so a set with one would give other bits;
# - on Windows no aligned vector move and no non-temporal one with a memory
#   operand.  Those are the only vector instructions that fault on an
#   address that is not aligned (every other VEX or EVEX instruction takes
#   any address), and GCC does not realign the Windows stack for 32- and
#   64-byte spills; without them no stack slot can fault, whatever its
#   alignment.
#
# Input: BIBLIOTHEK, OBJDUMP, WINDOWS (true or false), SANITIZER (empty
# for none).

set(liste ${CMAKE_CURRENT_BINARY_DIR}/vektorbefehle.txt)
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${BIBLIOTHEK}
  OUTPUT_FILE ${liste} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${BIBLIOTHEK} failed: ${rc}")
endif()

set(fehler "")
file(STRINGS ${liste} breit REGEX "%ymm" LIMIT_COUNT 1)
file(STRINGS ${liste} breiter REGEX "%zmm" LIMIT_COUNT 1)
if(NOT breit AND NOT SANITIZER)
  string(APPEND fehler "  no AVX code (no instruction on a 256-bit register)\n")
endif()
if(NOT breiter AND NOT SANITIZER)
  string(APPEND fehler "  no AVX-512 code (no instruction on a 512-bit register)\n")
endif()
file(STRINGS ${liste} fma REGEX "\tvfn?m(add|sub)")
foreach(zeile IN LISTS fma)
  string(APPEND fehler "  fused multiply-add: ${zeile}\n")
endforeach()
if(WINDOWS)
  file(STRINGS ${liste} ausgerichtet REGEX "\tv?(movap[sd]|movdqa(32|64)?|movnt[a-z]*) [^\t]*\\(")
  foreach(zeile IN LISTS ausgerichtet)
    string(APPEND fehler "  aligned vector access: ${zeile}\n")
  endforeach()
endif()

if(fehler)
  message(FATAL_ERROR "${BIBLIOTHEK}:\n${fehler}")
endif()
