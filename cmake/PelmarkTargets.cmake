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

# pelmark_add_listed_subdirectories(<label> <folder>...): adds the listed folders of the
# current source folder, and stops when a folder with a CMakeLists.txt is missing from the
# list, which would otherwise be left out silently.
function(pelmark_add_listed_subdirectories label)
  set(listed ${ARGN})
  file(GLOB found RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(file IN LISTS found)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder IN_LIST listed)
      message(FATAL_ERROR "${label}/${folder} has a CMakeLists.txt but is missing from the list in ${label}/CMakeLists.txt")
    endif()
  endforeach()
  foreach(folder IN LISTS listed)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# Precompiled Qt headers and unity builds, so that a build on few cores does not parse the
# Qt headers again in every unit. Two headers are precompiled once each: one for the
# libraries and plug-ins (position-independent code, no casts from and to ASCII), one for
# the executables (tests, benchmarks, fuzz drivers, programs); every target reuses the one
# whose flags it shares. Where a unit's flags differ in a way that matters to the Qt headers,
# the compiler ignores the precompiled header and reads the headers as before, so the result
# never depends on it. Unity builds join the units of each library in batches. The fuzz
# build (clang, sanitizers) and other compilers keep plain builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT PELMARK_FUZZ)
  set(pelmark_fast_default ON)
else()
  set(pelmark_fast_default OFF)
endif()
option(PELMARK_PCH "Precompile the Qt headers once for the libraries and once for the executables"
       ${pelmark_fast_default})
option(PELMARK_UNITY "Build each library's units in unity batches" ${pelmark_fast_default})
set(PELMARK_UNITY_BATCH 8 CACHE STRING "Units per unity batch")
# Units whose file-local names clash with a neighbour's: built alone.
set(PELMARK_UNITY_ALONE
  commonwidgets/src/formprojectpackages.cpp
  commonwidgets/src/formprojectscreens.cpp
  qtextlibs/qt5/zip/ziparchive.cpp
  src/db/implementation/formprofilesupdate.cpp
  src/profiles/formprofileeditor.cpp
  src/settings/usercachesettings.cpp
  terminalgui/src/models/providersselectmodelbase.cpp)
# Libraries whose units each name their format keys alike: built unit by unit.
set(PELMARK_UNITY_NONE boxcoredata boxcoredata_plugin)

# Whole modules where their headers test no module macros, single headers elsewhere.
set(PELMARK_PCH_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <QtNetwork/QtNetwork>
                        <QtSql/QSqlDatabase> <QtSql/QSqlError> <QtSql/QSqlQuery> <QtSql/QSqlRecord>
                        <QtXml/QDomDocument>)

# The fastest linker that links here, lld then gold, else the compiler's default: most of
# the link time goes to the many test programs linked against the static libraries.
option(PELMARK_FAST_LINKER "Link with ld.lld or ld.gold where one works" ON)
if(PELMARK_FAST_LINKER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXSourceCompiles)
  foreach(linker lld gold)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker})
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("int main() { return 0; }" PELMARK_LINKS_WITH_${linker})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_QUIET)
    if(PELMARK_LINKS_WITH_${linker})
      message(STATUS "Linking with ld.${linker}")
      add_link_options(-fuse-ld=${linker})
      break()
    endif()
  endforeach()
endif()

# AUTOMOC compiles the mocs of a target's headers in one unit of their own; when no header
# that AUTOMOC reads declares a meta-object, that unit is empty, and loading the precompiled
# header would cost more than the unit. Such a target's unit is built without it (a header
# that only mentions the macros keeps the precompiled header: the guess errs on that side).
function(pelmark_skip_pch_of_empty_moc_unit target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(headers "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      return()
    endif()
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    if(source MATCHES "\\.(h|hh|hpp|hxx)$")
      list(APPEND headers "${source}")
    elseif(source MATCHES "\\.(cpp|cc|cxx)$")
      # AUTOMOC also reads the header of a unit's own name, and its private one.
      get_filename_component(folder "${source}" DIRECTORY)
      get_filename_component(base "${source}" NAME_WE)
      foreach(ext h hh hpp hxx)
        list(APPEND headers "${folder}/${base}.${ext}" "${folder}/${base}_p.${ext}")
      endforeach()
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    if(EXISTS "${header}")
      file(STRINGS "${header}" declares REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
      if(declares)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen_dir "${binary_dir}/${target}_autogen")
  endif()
  set_source_files_properties("${autogen_dir}/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# pelmark_write_file_if_changed(<path> <content>): writes the file only when it is missing
# or holds other text, so that a configure that changes nothing leaves its time alone and
# the build compiles nothing for it.
function(pelmark_write_file_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" present)
    if(present STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

# pelmark_all_targets(<out>): the targets of every folder, folder by folder from the top,
# each folder's in the order they are defined.
function(pelmark_all_targets out)
  set(all "")
  set(pending "${CMAKE_SOURCE_DIR}")
  while(pending)
    list(POP_FRONT pending folder)
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endwhile()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# pelmark_absolute_sources(<target> <out>): the target's sources as absolute paths, without
# those that generator expressions name.
function(pelmark_absolute_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(absolute "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\$<")
      get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
      list(APPEND absolute "${source}")
    endif()
  endforeach()
  set(${out} "${absolute}" PARENT_SCOPE)
endfunction()

# pelmark_precompile_qt_headers(<host> <header>...): makes the target a host of a precompiled
# header of the Qt headers given. The hosts see the Qt include folders but define no module
# macros: a precompiled header is used only where every macro it was made with is defined
# the same way, and every Qt user defines these few.
function(pelmark_precompile_qt_headers host)
  set(includes "")
  foreach(lib Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Sql Qt5::Xml)
    list(APPEND includes "$<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>")
  endforeach()
  target_include_directories(${host} SYSTEM PRIVATE ${includes})
  target_compile_definitions(${host} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  target_compile_options(${host} PRIVATE "$<TARGET_PROPERTY:Qt5::Core,INTERFACE_COMPILE_OPTIONS>")
  target_precompile_headers(${host} PRIVATE ${ARGN})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# pelmark_speed_up_build(): called once after every target is defined.
function(pelmark_speed_up_build)
  if(PELMARK_PCH)
    set(dir "${CMAKE_BINARY_DIR}/pelmark_pch")
    pelmark_write_file_if_changed("${dir}/pchlib.cpp" "// The host of the libraries' precompiled Qt headers.\n")
    pelmark_write_file_if_changed("${dir}/pchexe.cpp"
                                  "// The host of the executables' precompiled Qt headers.\nint main() { return 0; }\n")
    add_library(pelmark_pch_lib STATIC "${dir}/pchlib.cpp")
    target_compile_definitions(pelmark_pch_lib PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
    add_executable(pelmark_pch_exe "${dir}/pchexe.cpp")
    target_link_libraries(pelmark_pch_exe PRIVATE "$<TARGET_FILE:Qt5::Core>")
    foreach(host pelmark_pch_lib pelmark_pch_exe)
      pelmark_precompile_qt_headers(${host} ${PELMARK_PCH_HEADERS})
    endforeach()
  endif()
  pelmark_all_targets(targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^pelmark_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(host pelmark_pch_exe)
    elseif(type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$")
      set(host pelmark_pch_lib)
    else()
      continue()
    endif()
    # The libraries' header is made without casts from and to ASCII, the executables'
    # with them: a target whose choice differs keeps reading the headers.
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
      set(definitions "")
    endif()
    if("QT_NO_CAST_FROM_ASCII" IN_LIST definitions)
      set(fits_host pelmark_pch_lib)
    else()
      set(fits_host pelmark_pch_exe)
    endif()
    # The headers' inline functions take the visibility of the header's build: a target
    # that hides its symbols keeps reading the headers.
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(inlines_hidden ${target} VISIBILITY_INLINES_HIDDEN)
    if(visibility OR inlines_hidden)
      set(fits_host "")
    endif()
    if(PELMARK_PCH AND host STREQUAL fits_host)
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${host})
      pelmark_skip_pch_of_empty_moc_unit(${target})
    endif()
    if(PELMARK_UNITY AND type STREQUAL "STATIC_LIBRARY" AND NOT target IN_LIST PELMARK_UNITY_NONE)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELMARK_UNITY_BATCH})
      pelmark_absolute_sources(${target} sources)
      foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
        if(relative IN_LIST PELMARK_UNITY_ALONE)
          set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
