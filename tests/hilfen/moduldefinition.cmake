# The functions a module-definition file exports: sets <praefix>_namen,
# in the file's order, and <praefix>_ordinal_<name> for each.
function(lies_Moduldefinition datei praefix)
  file(STRINGS ${datei} zeilen REGEX "^[ \t]+[A-Za-z_]+[ \t]+@[0-9]+")
  set(namen "")
  foreach(zeile IN LISTS zeilen)
    string(REGEX MATCH "([A-Za-z_]+)[ \t]+@([0-9]+)" _ "${zeile}")
    list(APPEND namen ${CMAKE_MATCH_1})
    set(${praefix}_ordinal_${CMAKE_MATCH_1} ${CMAKE_MATCH_2} PARENT_SCOPE)
  endforeach()
  set(${praefix}_namen ${namen} PARENT_SCOPE)
endfunction()
