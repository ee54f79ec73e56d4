# Runs kavrex-demo as a user does and checks what it prints, writes and
# returns.  -DDEMO=<program> -DEMULATOR=<wine or empty> -DFALL=<case>
# -DARBEIT=<scratch folder> -DQUELLE=<source tree> -DBAU=<build tree>
cmake_minimum_required(VERSION 3.25)

set(fehler "")
macro(melde text)
  string(APPEND fehler "  ${text}\n")
endmacro()

# demo(<args>...): runs the program; sets status, aus (stdout), err (stderr).
function(demo)
  execute_process(COMMAND ${EMULATOR} ${DEMO} ${ARGN}
    RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e TIMEOUT 120)
  string(REPLACE "\r" "" o "${o}")
  string(REPLACE "\r" "" e "${e}")
  # Wine's own complaints (no display for its desktop, say) are not the
  # program's.
  string(REGEX REPLACE "[0-9a-f]+:(err|fixme|warn):[^\n]*\n" "" e "${e}")
  set(status "${s}" PARENT_SCOPE)
  set(aus "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

# The value after "<label>:" in the summary.
function(lies_Zusammenfassung label ergebnis)
  string(REGEX MATCH "\n${label}: +([^\n]*)" treffer "\n${aus}")
  set(${ergebnis} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Checks a finished run that should have reached its target and the trace
# it wrote: the documented columns, one row per generation, evaluations
# lambda per generation, best so far never rising.
function(pruefe_Spur datei n lambda)
  lies_Zusammenfassung(generations generationen)
  if(NOT EXISTS "${datei}")
    set(fehler "${fehler}  no trace ${datei}\n" PARENT_SCOPE)
    return()
  endif()
  file(STRINGS "${datei}" zeilen)
  list(POP_FRONT zeilen titel kopf)
  lies_Zusammenfassung(seed saatwert)
  if(NOT titel MATCHES "^# Kavrex [0-9.]+, seed ${saatwert}$" OR saatwert STREQUAL "")
    set(fehler "${fehler}  trace title '${titel}', the summary gives seed '${saatwert}'\n" PARENT_SCOPE)
  endif()
  set(erwartet "generation,evaluations,best_of_generation,best_so_far,sigma")
  math(EXPR letzte "${n} - 1")
  foreach(i RANGE ${letzte})
    string(APPEND erwartet ",x${i}")
  endforeach()
  set(f "")
  if(NOT kopf STREQUAL erwartet)
    string(APPEND f "  trace header '${kopf}', expected '${erwartet}'\n")
  endif()
  list(LENGTH zeilen anzahl)
  if(NOT anzahl EQUAL generationen)
    string(APPEND f "  ${anzahl} trace rows for ${generationen} generations\n")
  endif()
  math(EXPR spalten "${n} + 5")
  set(g 0)
  set(vorige "")
  foreach(zeile IN LISTS zeilen)
    math(EXPR g "${g} + 1")
    string(REPLACE "," ";" felder "${zeile}")
    list(LENGTH felder l)
    list(GET felder 0 generation)
    list(GET felder 1 bewertungen)
    list(GET felder 2 beste_hier)
    list(GET felder 3 beste)
    list(GET felder 4 sigma)
    math(EXPR soll "${g} * ${lambda}")
    if(NOT l EQUAL spalten OR NOT generation EQUAL g OR NOT bewertungen EQUAL soll)
      string(APPEND f "  trace row ${g} is '${zeile}'\n")
      break()
    endif()
    if(beste GREATER beste_hier OR (NOT vorige STREQUAL "" AND beste GREATER vorige))
      string(APPEND f "  trace row ${g}: best so far ${beste} after ${vorige}, of generation ${beste_hier}\n")
      break()
    endif()
    if(g EQUAL 1 AND NOT sigma EQUAL 0.01)
      string(APPEND f "  trace row 1: sigma ${sigma}, the library starts at 0.01\n")
    endif()
    set(vorige "${beste}")
  endforeach()
  set(fehler "${fehler}${f}" PARENT_SCOPE)
endfunction()

macro(erwarte_Ziel was)
  if(NOT status EQUAL 0 OR NOT aus MATCHES "\nstopped: +target reached")
    melde("${was}: status ${status}, expected 0 and 'stopped: target reached'\n${aus}${err}")
  endif()
endmacro()

file(REMOVE_RECURSE "${ARBEIT}")
file(MAKE_DIRECTORY "${ARBEIT}")

if(FALL STREQUAL "optionen")
  # Bad options: exit status 2, one line on standard error that names the
  # option and what it accepts, nothing else.
  set(faelle
    "--dim|0|^kavrex-demo: --dim: expected an integer from 1 to 1000, got '0'\n$"
    "--function|cube|^kavrex-demo: --function: expected sphere, ellipsoid, rotated-ellipsoid, rosenbrock, rastrigin, got 'cube'\n$"
    "--jobs|^kavrex-demo: --jobs needs a value: an integer from 1 to 256\n$"
    "--plot|x.jpg|^kavrex-demo: --plot: expected a file name ending in .png, .svg or .pdf, got 'x.jpg'\n$"
    "--seed|4294967296|^kavrex-demo: --seed: expected an integer from 0 to 4294967295, got '4294967296'\n$"
    "--verbose|^kavrex-demo: unknown option '--verbose' \\(accepted: --function, --dim, [^\n]*--version, --help\\)\n$")
  foreach(fall IN LISTS faelle)
    string(REPLACE "|" ";" teile "${fall}")
    list(POP_BACK teile muster)
    demo(${teile})
    if(NOT status EQUAL 2 OR NOT err MATCHES "${muster}" OR NOT aus STREQUAL "")
      melde("${teile}: status ${status}, stderr '${err}', stdout '${aus}'")
    endif()
  endforeach()
  foreach(hilfe --help -h)
    demo(${hilfe})
    if(NOT status EQUAL 0 OR NOT aus MATCHES "^usage: kavrex-demo" OR NOT err STREQUAL "")
      melde("${hilfe}: status ${status}, '${aus}${err}'")
    endif()
  endforeach()
  demo(--version)
  if(NOT status EQUAL 0 OR NOT aus STREQUAL "kavrex-demo with Kavrex 1.1.3.43\n" OR NOT err STREQUAL "")
    melde("--version: status ${status}, '${aus}${err}'")
  endif()

elseif(FALL STREQUAL "ziel")
  # The defaults: 10 parameters, reached within the generation limit.
  demo()
  erwarte_Ziel("the defaults")
  lies_Zusammenfassung("best point" punkt)
  string(REPLACE ", " ";" punkt "${punkt}")
  list(LENGTH punkt n)
  if(NOT n EQUAL 10)
    melde("the best point has ${n} coordinates: ${punkt}")
  endif()
  # Off a terminal the progress comes as plain lines.
  if(NOT err MATCHES "^generation +1  evaluations +10  best [^\n]+sigma 0.01\n")
    melde("progress off a terminal: '${err}'")
  endif()

elseif(FALL STREQUAL "spur")
  demo(--dim 3 --trace ${ARBEIT}/spur.csv --quiet)
  erwarte_Ziel("--dim 3 --trace")
  if(err MATCHES "generation +[0-9]")
    melde("--quiet printed progress: '${err}'")
  endif()
  pruefe_Spur(${ARBEIT}/spur.csv 3 10)
  # The seed the summary gives replays the clock-seeded run, trace and all.
  lies_Zusammenfassung(seed saatwert)
  demo(--dim 3 --trace ${ARBEIT}/wieder.csv --quiet --seed ${saatwert})
  erwarte_Ziel("--seed ${saatwert}")
  file(READ ${ARBEIT}/spur.csv erster)
  file(READ ${ARBEIT}/wieder.csv zweiter)
  if(NOT erster STREQUAL zweiter)
    melde("--seed ${saatwert} did not replay the run of that seed")
  endif()
  lies_Zusammenfassung(seed wieder)
  if(NOT wieder STREQUAL saatwert)
    melde("--seed ${saatwert}: the summary gives seed ${wieder}")
  endif()

elseif(FALL STREQUAL "jobs")
  # More offspring than the row accessors serve, evaluated on 4 threads.
  demo(--jobs 4 --lambda 16 --dim 6 --function ellipsoid --trace ${ARBEIT}/spur.csv --quiet)
  erwarte_Ziel("--jobs 4 --lambda 16")
  pruefe_Spur(${ARBEIT}/spur.csv 6 16)

elseif(FALL STREQUAL "bild")
  # Without a working plot module the run still succeeds, keeps the trace
  # beside the plot and says how to draw it.
  set(ENV{KAVREX_DEMO_PYTHON} "${ARBEIT}/kein-python")
  demo(--dim 2 --plot ${ARBEIT}/ohne.png --quiet)
  unset(ENV{KAVREX_DEMO_PYTHON})
  erwarte_Ziel("--plot without Python")
  if(NOT aus MATCHES "\nplot: +not drawn: there is no Python interpreter [^\n]+\n +to draw it later: [^\n]*kavrex.plot[^\n]*ohne.csv[^\n]*ohne.png")
    melde("--plot without Python says '${aus}'")
  endif()
  if(NOT EXISTS ${ARBEIT}/ohne.csv)
    melde("--plot without --trace left no trace beside the plot")
  endif()
  # The command is one for the platform's shell, with the binding the build
  # copied beside bin/ on PYTHONPATH.
  string(REGEX MATCH "to draw it later: ([^\n]*)" _ "${aus}")
  set(hinweis "${CMAKE_MATCH_1}")
  if(EMULATOR)
    set(zeichnen "\"${ARBEIT}/kein-python\" -m kavrex.plot \"${ARBEIT}/ohne.csv\" \"${ARBEIT}/ohne.png\"")
    set(setzen "")
    if(hinweis MATCHES "^set \"PYTHONPATH=[A-Z]:\\\\[^\"]+\\\\python\" && ")
      set(setzen "${CMAKE_MATCH_0}")
    endif()
    if(setzen STREQUAL "" OR NOT hinweis STREQUAL "${setzen}${zeichnen}")
      string(APPEND fehler "  the command for cmd.exe is '${hinweis}'\n")
    endif()
  else()
    set(soll "PYTHONPATH='${BAU}/python' '${ARBEIT}/kein-python' -m kavrex.plot '${ARBEIT}/ohne.csv' '${ARBEIT}/ohne.png'")
    if(NOT hinweis STREQUAL soll)
      melde("the command for the shell is '${hinweis}', expected '${soll}'")
    endif()
  endif()
  # The binding's folder is found when the program runs: neither the source
  # tree's nor the build tree's is compiled in.
  file(READ ${DEMO} programm HEX)
  foreach(pfad ${QUELLE}/python ${BAU}/python)
    string(HEX "${pfad}" pfad_hex)
    string(FIND "${programm}" "${pfad_hex}" stelle)
    if(NOT stelle EQUAL -1)
      melde("the program holds the path ${pfad}")
    endif()
  endforeach()
  # With Debian's Python and matplotlib the binding draws the picture.
  if(NOT EMULATOR AND EXISTS /usr/bin/python3)
    execute_process(COMMAND /usr/bin/python3 -c "import matplotlib" RESULT_VARIABLE ohne_matplotlib
      OUTPUT_QUIET ERROR_QUIET)
    if(ohne_matplotlib EQUAL 0)
      foreach(art png svg PDF)
        demo(--dim 2 --plot ${ARBEIT}/bild.${art} --trace ${ARBEIT}/bild.csv --quiet)
        erwarte_Ziel("--plot bild.${art}")
        if(NOT aus MATCHES "\nplot: +[^\n]*bild.${art}\n")
          melde("--plot bild.${art} says '${aus}${err}'")
        endif()
        if(EXISTS ${ARBEIT}/bild.${art})
          file(READ ${ARBEIT}/bild.${art} anfang LIMIT 8 HEX)
          file(READ ${ARBEIT}/bild.${art} text LIMIT 400)
          if(art STREQUAL png AND NOT anfang STREQUAL "89504e470d0a1a0a")
            melde("bild.png does not start like a PNG: ${anfang}")
          elseif(art STREQUAL svg AND NOT text MATCHES "<svg")
            melde("bild.svg holds no <svg element")
          elseif(art STREQUAL PDF AND NOT text MATCHES "^%PDF-")
            melde("bild.PDF does not start like a PDF")
          endif()
        else()
          melde("no bild.${art}")
        endif()
      endforeach()
    else()
      message(STATUS "matplotlib missing: the drawn picture is not checked")
    endif()
  endif()
elseif(FALL STREQUAL "neustart")
  # A target below the minimum: every run stops at the step-size floor.
  # Each restart doubles lambda (records past the ten rows) and takes the
  # next seed; the first seed replays them all.
  set(aufruf --function rastrigin --dim 3 --min-sigma 1e-6 --target -1 --restarts 3 --quiet)
  demo(${aufruf} --seed 7 --trace ${ARBEIT}/neustart.csv)
  if(NOT status EQUAL 3)
    melde("--restarts 3: status ${status}\n${aus}${err}")
  endif()
  string(REGEX MATCHALL "\nrun [0-9]: +seed [0-9]+, lambda [0-9]+" laeufe "${aus}")
  set(erwartet "\nrun 0:         seed 7, lambda 10" "\nrun 1:         seed 2654435776, lambda 20"
    "\nrun 2:         seed 1013904249, lambda 40" "\nrun 3:         seed 3668340018, lambda 80")
  if(NOT laeufe STREQUAL erwartet)
    melde("--restarts 3 --seed 7: runs '${laeufe}', expected '${erwartet}'\n${aus}")
  endif()
  file(STRINGS ${ARBEIT}/neustart.csv kommentare REGEX "^#")
  set(erwartet "# Kavrex 1.1.3.43, seed 7" "# restart 1, seed 2654435776, popsize 20"
    "# restart 2, seed 1013904249, popsize 40" "# restart 3, seed 3668340018, popsize 80")
  if(NOT kommentare STREQUAL erwartet)
    melde("--restarts 3 --seed 7: trace comments '${kommentare}', expected '${erwartet}'")
  endif()
  # Generations and evaluations count on over the runs.
  file(STRINGS ${ARBEIT}/neustart.csv zeilen REGEX "^[0-9]")
  list(LENGTH zeilen anzahl)
  list(GET zeilen -1 letzte)
  lies_Zusammenfassung(generations generationen)
  lies_Zusammenfassung(evaluations bewertungen)
  if(NOT anzahl EQUAL generationen OR NOT letzte MATCHES "^${generationen},${bewertungen},")
    melde("${anzahl} trace rows, the last '${letzte}', for ${generationen} generations, ${bewertungen} evaluations")
  endif()
  file(READ ${ARBEIT}/neustart.csv erster)
  demo(${aufruf} --seed 7 --trace ${ARBEIT}/wieder.csv)
  file(READ ${ARBEIT}/wieder.csv zweiter)
  if(NOT erster STREQUAL zweiter)
    melde("--restarts 3 --seed 7 did not replay the runs")
  endif()
elseif(FALL STREQUAL "sicherung")
  # Restarts, so that checkpoints fall into a later run, one with more
  # offspring than the ten rows among them.
  set(aufruf --function rastrigin --dim 3 --min-sigma 1e-6 --target -1 --restarts 2 --seed 7 --quiet)
  demo(${aufruf} --trace ${ARBEIT}/ganz.csv)
  # The summary without the lines that name files or take time.
  macro(lies_Ergebnis ergebnis)
    string(REGEX REPLACE "(resumed|wall time|trace|checkpoint): [^\n]*\n" "" ${ergebnis} "${aus}")
  endmacro()
  lies_Ergebnis(ganz)
  set(ganz_status "${status}")
  file(READ ${ARBEIT}/ganz.csv ganz_spur)
  # A resumed call ends as the call that was never stopped: status,
  # summary, and the trace to the byte.
  macro(erwarte_Ganz was spur)
    lies_Ergebnis(ergebnis)
    if(NOT status EQUAL ganz_status OR NOT ergebnis STREQUAL ganz)
      melde("${was}: status ${status}, summary\n${aus}${err}\nexpected status ${ganz_status}, summary\n${ganz}")
    endif()
    file(READ ${spur} ergebnis_spur)
    if(NOT ergebnis_spur STREQUAL ganz_spur)
      melde("${was}: the trace ${spur} differs from the uninterrupted call's")
    endif()
  endmacro()

  # Stopped by the generation limit in the middle of restart 1, then
  # started again with no limit.
  set(datei ${ARBEIT}/lauf.ckpt)
  set(weiter ${aufruf} --trace ${ARBEIT}/teil.csv --checkpoint ${datei} --checkpoint-every 10)
  demo(${weiter} --max-generations 45)
  if(NOT status EQUAL 3 OR NOT EXISTS ${datei})
    melde("--max-generations 45 --checkpoint: status ${status}, checkpoint written: ${datei}\n${aus}${err}")
  endif()
  # As a call killed while writing a row leaves it.
  file(APPEND ${ARBEIT}/teil.csv "46,930,4.0")
  demo(${weiter})
  erwarte_Ganz("resumed after the generation limit" ${ARBEIT}/teil.csv)
  if(NOT aus MATCHES "\nresumed: +[^\n]*lauf.ckpt, after generation 45\n")
    melde("the resumed call does not say where it went on from:\n${aus}")
  endif()
  # The checkpoint at the end: the finished call, started again, ends at once.
  demo(${weiter})
  erwarte_Ganz("the finished call started again" ${ARBEIT}/teil.csv)
  lies_Zusammenfassung(generations generationen)
  if(NOT aus MATCHES "after generation ${generationen}\n")
    melde("the finished call started again did not go on from its end:\n${aus}")
  endif()

  # Killed hard once a checkpoint is there: what the trace got after it is
  # cut away, and the run goes on as if never stopped.
  if(NOT EMULATOR)
    set(abbruch ${ARBEIT}/abbruch.ckpt)
    file(WRITE ${ARBEIT}/abbruch.sh [=[
datei=$1; shift
"$@" & pid=$!
while [ ! -f "$datei" ]; do kill -0 $pid 2>/dev/null || exit 1; sleep 0.02; done
sleep 0.2
kill -9 $pid
wait $pid
]=])
    execute_process(COMMAND sh ${ARBEIT}/abbruch.sh ${abbruch} ${DEMO} ${aufruf} --eval-delay 1
      --trace ${ARBEIT}/abbruch.csv --checkpoint ${abbruch} --checkpoint-every 10
      RESULT_VARIABLE getoetet OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
    if(NOT getoetet EQUAL 137)
      melde("the call to be killed ended with ${getoetet}, not by SIGKILL (137)")
    endif()
    file(APPEND ${ARBEIT}/abbruch.csv "99,")
    demo(${aufruf} --trace ${ARBEIT}/abbruch.csv --checkpoint ${abbruch} --checkpoint-every 10)
    erwarte_Ganz("resumed after kill -9" ${ARBEIT}/abbruch.csv)
  endif()

  # Refused before anything is written: a checkpoint of another problem,
  # a trace setting other than the checkpoint's, a damaged file.
  file(READ ${datei} sicherung_vorher HEX)
  file(READ ${ARBEIT}/teil.csv spur_vorher)
  file(WRITE ${ARBEIT}/kein.ckpt "generation,evaluations\n")
  execute_process(COMMAND head -c 100 ${datei} OUTPUT_FILE ${ARBEIT}/kurz.ckpt)
  file(COPY_FILE ${datei} ${ARBEIT}/gekippt.ckpt)
  file(READ ${datei} byte OFFSET 300 LIMIT 1 HEX)
  set(anders X)
  if(byte STREQUAL "58")
    set(anders Y)
  endif()
  execute_process(COMMAND sh -c "printf ${anders} | dd of='${ARBEIT}/gekippt.ckpt' bs=1 seek=300 conv=notrunc 2>/dev/null")
  set(vor "kavrex-demo: --checkpoint: ${datei}")
  set(faelle
    "--dim|4|${vor} holds a run with --dim 3, not --dim 4"
    "--function|sphere|${vor} holds a run with --function rastrigin, not --function sphere"
    "--seed|8|${vor} holds a run with --seed 7, not --seed 8"
    "--checkpoint|${ARBEIT}/kein.ckpt|kavrex-demo: --checkpoint: ${ARBEIT}/kein.ckpt is not a checkpoint of kavrex-demo"
    "--checkpoint|${ARBEIT}/kurz.ckpt|kavrex-demo: --checkpoint: ${ARBEIT}/kurz.ckpt is damaged: it has 100 bytes, its header says "
    "--checkpoint|${ARBEIT}/gekippt.ckpt|kavrex-demo: --checkpoint: ${ARBEIT}/gekippt.ckpt is damaged: its CRC-32 does not match")
  foreach(fall IN LISTS faelle)
    string(REPLACE "|" ";" teile "${fall}")
    list(POP_BACK teile meldung)
    demo(${weiter} ${teile})
    string(FIND "${err}" "${meldung}" stelle)
    string(REGEX MATCHALL "\n" zeilen "${err}")
    list(LENGTH zeilen zeilen)
    if(NOT status EQUAL 2 OR NOT stelle EQUAL 0 OR NOT zeilen EQUAL 1 OR NOT aus STREQUAL "")
      melde("${teile}: status ${status}, stderr '${err}', stdout '${aus}', expected status 2 and '${meldung}'")
    endif()
  endforeach()
  demo(${aufruf} --checkpoint ${datei})
  if(NOT status EQUAL 2 OR NOT err STREQUAL "${vor} holds a run with a trace; go on with its --trace or --plot\n")
    melde("without the checkpoint's trace: status ${status}, stderr '${err}'")
  endif()
  file(READ ${datei} sicherung_nachher HEX)
  file(READ ${ARBEIT}/teil.csv spur_nachher)
  if(NOT sicherung_nachher STREQUAL sicherung_vorher OR NOT spur_nachher STREQUAL spur_vorher)
    melde("a refused call changed the checkpoint or the trace")
  endif()
else()
  message(FATAL_ERROR "unknown case ${FALL}")
endif()

if(NOT fehler STREQUAL "")
  message(FATAL_ERROR "kavrex-demo, ${FALL}:\n${fehler}")
endif()
