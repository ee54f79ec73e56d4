# Every shell script of scripts/ and .ci/run: shellcheck finds nothing in
# it, and its first command is "set -euo pipefail", so that a failing
# command, an unset variable or a failing stage of a pipe stops it unless
# the script says what to do instead.
#   cmake -DQUELLE=<source tree> -DSHELLCHECK=<program> -P pruefe_shellcheck.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SHELLCHECK)
  message(FATAL_ERROR "shellcheck was not found (on Debian: scripts/installiere build, or"
    " apt-get install shellcheck; then configure again)")
endif()

file(GLOB kandidaten LIST_DIRECTORIES false ${QUELLE}/scripts/*)
list(APPEND kandidaten ${QUELLE}/.ci/run)
set(skripte "")
set(fehler "")
foreach(datei IN LISTS kandidaten)
  file(STRINGS ${datei} erste LIMIT_COUNT 1)
  if(NOT erste MATCHES "^#! */(usr/)?bin/(env +)?(ba)?sh$")
    continue()
  endif()
  file(RELATIVE_PATH name ${QUELLE} ${datei})
  list(APPEND skripte ${name})
  # The first line that is neither blank nor a comment, read from the
  # whole text: as a CMake list, lines would part at semicolons and join
  # at brackets.
  file(READ ${datei} text)
  string(REGEX MATCH "\n[ \t]*[^ \t#\n][^\n]*" befehl "${text}")
  string(STRIP "${befehl}" befehl)
  if(NOT befehl STREQUAL "set -euo pipefail")
    string(APPEND fehler "  ${name} starts with '${befehl}', not 'set -euo pipefail'\n")
  endif()
endforeach()
list(LENGTH skripte anzahl)
if(anzahl LESS 7)
  message(FATAL_ERROR "only ${anzahl} shell scripts found in ${QUELLE}/scripts and .ci: ${skripte}")
endif()

execute_process(COMMAND ${SHELLCHECK} --norc ${skripte} WORKING_DIRECTORY ${QUELLE}
  RESULT_VARIABLE status OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
if(NOT status EQUAL 0)
  string(APPEND fehler "shellcheck (exit status ${status}):\n${aus}")
endif()
if(fehler)
  message(FATAL_ERROR "${fehler}")
endif()
message(STATUS "${anzahl} scripts: shellcheck clean, each starts with set -euo pipefail")
