# cmake -DHEADER_LIST=<file> -DOUTPUT=<header> -P listclasses.cmake
#
# Writes OUTPUT from the headers that HEADER_LIST names, one a line: an include of each header
# that declares a class with Q_OBJECT, and PELMARK_PLUGIN_CLASSES(X), which applies X to the
# name of every such class. A header with more Q_OBJECT lines than classes read here stops
# the build, so that no class is left out unseen.
file(STRINGS "${HEADER_LIST}" headers)
set(includes "")
set(classes "")
foreach(header IN LISTS headers)
  file(READ "${header}" text)
  set(text "\n${text}")
  string(REGEX MATCHALL "\n[ \t]*Q_OBJECT[ \t]*\r?\n" objects "${text}")
  if(NOT objects)
    continue()
  endif()
  string(REGEX MATCHALL "\nclass [A-Za-z0-9_]+[^;{]*[{][ \t\r\n]*Q_OBJECT" found "${text}")
  list(LENGTH objects objectCount)
  list(LENGTH found classCount)
  if(NOT objectCount EQUAL classCount)
    message(FATAL_ERROR "${header}: ${objectCount} Q_OBJECT lines but ${classCount} classes found; "
                        "declare each such class as \"class Name : public Base\" at the start of a line")
  endif()
  string(APPEND includes "#include \"${header}\"\n")
  foreach(match IN LISTS found)
    string(REGEX REPLACE "^\nclass ([A-Za-z0-9_]+).*$" "\\1" name "${match}")
    string(APPEND classes " \\\n    X(${name})")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}"
     "#pragma once\n\n// Made by listclasses.cmake: every meta-object class of the plug-in build's libraries.\n\n"
     "${includes}\n#define PELMARK_PLUGIN_CLASSES(X)${classes}\n")
