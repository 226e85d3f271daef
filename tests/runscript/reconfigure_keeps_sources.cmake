# A configure of the build folder again, with its cache as it is: the sources that the
# configure generates keep their times, so the build that follows compiles nothing.
#
#   cmake -DSOURCE_DIR=<source folder> -DBUILD_DIR=<build folder> -P reconfigure_keeps_sources.cmake
#
# The sources are first given a time long past; a configure that writes them again gives
# them the present time.
file(GLOB generated "${BUILD_DIR}/pelmark_pch/*.cpp")
if(NOT generated)
  message("SKIP: this build precompiles no headers (PELMARK_PCH is off): it generates no sources")
  return()
endif()
set(past 946684800)
execute_process(COMMAND touch -d "@${past}" ${generated} RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "the generated sources could not be given a past time")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}"
  RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the configure failed: ${errors}")
endif()
set(rewritten "")
foreach(file IN LISTS generated)
  file(TIMESTAMP "${file}" time "%s" UTC)
  if(NOT time STREQUAL past)
    list(APPEND rewritten "${file}")
  endif()
endforeach()
if(rewritten)
  message(FATAL_ERROR "a configure that changes nothing wrote again: ${rewritten}")
endif()
message(STATUS "a configure that changes nothing keeps ${generated}")
