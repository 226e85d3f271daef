# cmake -P PelmarkCheckRefused.cmake -- <compiler> <argument>...
#
# Runs a compile of the unit check that must fail: a fixture unit that compiles only behind
# the precompiled headers. Fails when the unit compiles, so that the check shows it sees such
# a unit.
set(command "")
set(take FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  if(take)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "--")
    set(take TRUE)
  endif()
endforeach()
list(GET command -1 unit)
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "${unit} compiles on its own, yet the unit check must refuse it: the check "
                      "no longer sees a unit that compiles only thanks to the precompiled headers")
endif()
