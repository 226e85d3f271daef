# Helpers that keep each folder's CMakeLists short: a folder is one static library whose
# sources are found by glob, so that adding a file needs no build change.

# pelmark_add_library(<name> DIRS <dir>... [LIBS <target>...] [DEFINES <def>...])
# Sources are the .cpp/.h/.ui/.qrc files directly in each DIR (relative to the current
# folder). Every DIR is a public include folder. Until a folder holds a .cpp file the
# library is an interface library, so that dependants can already name it.
function(pelmark_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;DEFINES" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources "")
  set(includes "")
  foreach(dir IN LISTS ARG_DIRS)
    get_filename_component(abs "${dir}" ABSOLUTE)
    list(APPEND includes "${abs}")
    file(GLOB found CONFIGURE_DEPENDS
      "${abs}/*.cpp" "${abs}/*.h" "${abs}/*.ui" "${abs}/*.qrc")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${includes})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_DEFINES)
      target_compile_definitions(${name} PUBLIC ${ARG_DEFINES})
    endif()
    # Each build of a shared source file has its own ui headers.
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${includes}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    if(ARG_DEFINES)
      target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
    endif()
  endif()
endfunction()

# pelmark_add_test(<name> SOURCES <file>... [LIBS <target>...] [ENV <VAR=value>...])
# One Qt Test executable, registered with ctest under <name>, run on the offscreen
# platform in a UTF-8 locale, a non-UTC time zone and a home of its own for settings.
function(pelmark_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set(home "${CMAKE_BINARY_DIR}/testhome/${name}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=Europe/Berlin;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;PELMARK_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};${ARG_ENV}")
  file(MAKE_DIRECTORY "${home}")
endfunction()
