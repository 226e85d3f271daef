# Helpers that keep each folder's CMakeLists short and loud: every library lists its
# sources, a missing file or an unknown argument stops the configuration, and every
# target gets a Pelmark::<name> alias.

# Warnings for our own code; the libraries keep free of them.
set(PELMARK_WARNING_FLAGS -Wall -Wextra -Wshadow -Wsuggest-override)

# pelmark_add_library(<name>
#     [SOURCES <file>...]          .cpp/.h/.ui/.qrc files, relative to the current folder
#     [INCLUDE_DIRS <dir>...]      public include folders (default: the current folder)
#     [PUBLIC_LIBS <target>...]    dependencies that the library's headers need
#     [PRIVATE_LIBS <target>...]   dependencies of the implementation only
#     [DEFINES <def>...])          public compile definitions
# A library without a .cpp source is an interface library, so that dependants can
# already name it.
function(pelmark_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE_DIRS;PUBLIC_LIBS;PRIVATE_LIBS;DEFINES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pelmark_add_library(${name}): unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_INCLUDE_DIRS)
    set(ARG_INCLUDE_DIRS .)
  endif()
  set(includes "")
  foreach(dir IN LISTS ARG_INCLUDE_DIRS)
    get_filename_component(abs "${dir}" ABSOLUTE)
    if(NOT IS_DIRECTORY "${abs}")
      message(FATAL_ERROR "pelmark_add_library(${name}): include folder ${abs} does not exist")
    endif()
    list(APPEND includes "${abs}")
  endforeach()
  set(sources "")
  set(has_cpp FALSE)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE)
    if(NOT EXISTS "${abs}")
      message(FATAL_ERROR "pelmark_add_library(${name}): source ${abs} does not exist")
    endif()
    list(APPEND sources "${abs}")
    if(abs MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${includes})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(ARG_DEFINES)
      target_compile_definitions(${name} PUBLIC ${ARG_DEFINES})
    endif()
    target_compile_options(${name} PRIVATE ${PELMARK_WARNING_FLAGS})
    target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
    # Each build of a shared source file has its own ui headers.
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${includes}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
    if(ARG_DEFINES)
      target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
    endif()
  endif()
  add_library(Pelmark::${name} ALIAS ${name})
endfunction()

# pelmark_add_test(<name> SOURCES <file>... [LIBS <target>...] [ENV <VAR=value>...] [TIMEOUT <s>])
# One Qt Test executable, registered with ctest under <name>, run on the offscreen
# platform in a UTF-8 locale, a non-UTC time zone and a home of its own for settings
# (user and system scope both, so that nothing on the machine leaks in).
function(pelmark_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pelmark_add_test(${name}): unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE)
    if(NOT EXISTS "${abs}")
      message(FATAL_ERROR "pelmark_add_test(${name}): source ${abs} does not exist")
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${PELMARK_WARNING_FLAGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set(home "${CMAKE_BINARY_DIR}/testhome/${name}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=Europe/Berlin;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_CONFIG_DIRS=${home}/xdg;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;PELMARK_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};${ARG_ENV}")
  file(MAKE_DIRECTORY "${home}")
endfunction()
