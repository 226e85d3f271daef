# The check that every library unit compiles on its own. The precompiled Qt headers and the
# unity batches of the normal build can give a unit declarations that it does not include;
# the target pelmark_check_units compiles (-fsyntax-only) each unit of the libraries alone,
# without either, and each header that the libraries list and no unit includes first. Each
# source is compiled once, in the first library that lists it. The units of a library with
# the property PELMARK_UNIT_CHECK_REFUSES (tests/unitcheck) compile only behind the
# precompiled headers: the check must refuse each of them. The test command runs the target
# beside the tests (scripts/run-tests.sh).
#
# A unit alone parses every Qt header it includes. To keep that cheap, a unit is compiled
# behind a small precompiled header of one of three tiers (<QWidget>, <QObject>, <QString>)
# when its first include, or the first include of that in turn, itself includes a header that
# brings the tier's header (the lists below, as Qt 5.15 includes them). The tier's
# declarations then come before any code of the unit's own files, with or without the
# precompiled header, so it hides nothing: what such a first include includes before the
# tier header is a header of ours, which the check compiles as the first include of its own
# unit or alone.

# Qt headers that include <QtWidgets/qwidget.h>, <QtCore/qobject.h> or <QtCore/qstring.h>.
set(PELMARK_CHECK_WIDGET_HEADERS
  QAbstractButton QAction QCalendarWidget QCheckBox QColorDialog QComboBox QDesktopWidget QDialog
  QDialogButtonBox QDockWidget QDoubleSpinBox QFileDialog QFontDialog QFrame QGraphicsView QGroupBox
  QHeaderView QInputDialog QLabel QLineEdit QListWidget QMainWindow QMenu QMessageBox QPushButton
  QScrollBar QStackedWidget QStyledItemDelegate QTabBar QTableView QTableWidget QTextBrowser QToolBar
  QToolButton QTreeView QWebPage QWebView QWidget qwidget.h)
set(PELMARK_CHECK_OBJECT_HEADERS ${PELMARK_CHECK_WIDGET_HEADERS}
  QAbstractItemModel QAbstractTableModel QApplication QBuffer QCoreApplication QDataStream QDebug QDir
  QFile QFileDevice QFileInfo QFont QFontMetrics QFormLayout QGraphicsScene QGridLayout QGuiApplication
  QHBoxLayout QIODevice QIcon QImage QItemSelectionModel QJsonArray QJsonDocument QJsonObject QJsonValue
  QLayoutItem QLocale QModelIndex QMovie QNetworkAccessManager QNetworkReply QNetworkRequest QObject
  QPainter QPixmap QPointer QProcess QPropertyAnimation QRegExpValidator QRegularExpression QSaveFile
  QSettings QSharedPointer QSpacerItem QStandardItem QStandardItemModel QStyle QTextStream QThread QTimer
  QTranslator QVBoxLayout QVariant QVariantList QVariantMap qobject.h)
set(PELMARK_CHECK_STRING_HEADERS ${PELMARK_CHECK_OBJECT_HEADERS}
  QByteArray QDate QDateTime QHash QList QMap QSet QString QStringList QUrl QUuid QVector qstring.h)
set(PELMARK_CHECK_TIERS widget object string)
set(PELMARK_CHECK_REFUSED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/PelmarkCheckRefused.cmake")
set(PELMARK_CHECK_widget_PCH <QtWidgets/QWidget>)
set(PELMARK_CHECK_object_PCH <QtCore/QObject>)
set(PELMARK_CHECK_string_PCH <QtCore/QString>)

# _pelmark_check_includes(<file> <out>): the includes of the file up to its first conditional,
# in order, as "<name>" or "\"name\"".
function(_pelmark_check_includes file out)
  string(MD5 key "${file}")
  get_property(known GLOBAL PROPERTY pelmark_check_includes_${key} SET)
  if(known)
    get_property(includes GLOBAL PROPERTY pelmark_check_includes_${key})
  else()
    set(includes "")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*(include|if|elif|else|endif)")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")
        break()
      endif()
      list(APPEND includes "${CMAKE_MATCH_1}")
    endforeach()
    set_property(GLOBAL PROPERTY pelmark_check_includes_${key} "${includes}")
  endif()
  set(${out} "${includes}" PARENT_SCOPE)
endfunction()

# _pelmark_check_resolve(<include> <from> <dirs> <out>): the file that a quoted include names,
# searched as the compiler does (beside the including file, then the include folders); empty
# when not found.
function(_pelmark_check_resolve include from dirs out)
  get_filename_component(here "${from}" DIRECTORY)
  foreach(dir IN ITEMS "${here}" LISTS dirs)
    if(EXISTS "${dir}/${include}" AND NOT IS_DIRECTORY "${dir}/${include}")
      get_filename_component(found "${dir}/${include}" ABSOLUTE)
      set(${out} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# _pelmark_check_ours(<path> <out>): whether the path lies in the source tree and outside the
# build folder.
function(_pelmark_check_ours path out)
  string(FIND "${path}/" "${CMAKE_SOURCE_DIR}/" in_source)
  string(FIND "${path}/" "${CMAKE_BINARY_DIR}/" in_build)
  if(in_source EQUAL 0 AND NOT in_build EQUAL 0 AND NOT path MATCHES "\\$<")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# _pelmark_check_project_dirs(<target> <out>): the target's include folders inside the
# source tree, with those of the libraries it links, in the order the compiler sees them.
function(_pelmark_check_project_dirs target out)
  set(dirs "")
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    if(lib MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(lib "${CMAKE_MATCH_1}")
    endif()
    if(NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(properties INTERFACE_INCLUDE_DIRECTORIES INTERFACE_LINK_LIBRARIES)
    elseif(lib STREQUAL target)
      set(properties INCLUDE_DIRECTORIES LINK_LIBRARIES)
    else()
      set(properties INTERFACE_INCLUDE_DIRECTORIES INTERFACE_LINK_LIBRARIES)
    endif()
    list(GET properties 0 include_property)
    list(GET properties 1 link_property)
    get_target_property(own ${lib} ${include_property})
    foreach(dir IN LISTS own)
      _pelmark_check_ours("${dir}" ours)
      if(ours)
        list(APPEND dirs "${dir}")
      endif()
    endforeach()
    get_target_property(links ${lib} ${link_property})
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES dirs)
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# _pelmark_check_tier(<file> <dirs> <out>): the largest tier that the includes of the file,
# of its first include, of the first include of that and so on bring; empty for none. For a
# unit whose first include is a header of ours, <file> is that header.
function(_pelmark_check_tier file dirs out)
  set(current "${file}")
  set(depth 0)
  set(directs "")
  while(current AND depth LESS 16)
    _pelmark_check_includes("${current}" includes)
    list(APPEND directs ${includes})
    list(LENGTH includes count)
    if(count EQUAL 0)
      break()
    endif()
    list(GET includes 0 first)
    if(NOT first MATCHES "^\"(.*)\"$")
      break()
    endif()
    _pelmark_check_resolve("${CMAKE_MATCH_1}" "${current}" "${dirs}" current)
    math(EXPR depth "${depth} + 1")
  endwhile()
  set(names "")
  foreach(include IN LISTS directs)
    if(include MATCHES "^<(Qt[A-Za-z]+/)?([A-Za-z.]+)>$")
      list(APPEND names "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  foreach(candidate IN LISTS PELMARK_CHECK_TIERS)
    string(TOUPPER "${candidate}" upper)
    foreach(name IN LISTS names)
      if(name IN_LIST PELMARK_CHECK_${upper}_HEADERS)
        set(${out} "${candidate}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# pelmark_add_unit_check(): called once after every target is defined.
function(pelmark_add_unit_check)
  add_custom_target(pelmark_check_units)
  if(NOT PELMARK_PCH AND NOT PELMARK_UNITY)
    return()  # the build itself compiles every unit on its own
  endif()
  set(dir "${CMAKE_BINARY_DIR}/pelmark_check")
  set(stamps "")
  set(autogen_targets "")

  # The precompiled header of each tier, made as the libraries' precompiled header is, so
  # that every library unit can use it.
  set(use_pch FALSE)
  set(hosts "")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(use_pch TRUE)
    pelmark_write_file_if_changed("${dir}/tier.cpp" "// The host of a precompiled header of the unit check.\n")
    foreach(tier IN LISTS PELMARK_CHECK_TIERS)
      set(host pelmark_check_pch_${tier})
      add_library(${host} STATIC EXCLUDE_FROM_ALL "${dir}/tier.cpp")
      target_compile_definitions(${host} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
      pelmark_precompile_qt_headers(${host} ${PELMARK_CHECK_${tier}_PCH})
      list(APPEND hosts ${host})
      get_target_property(host_dir ${host} BINARY_DIR)
      set(pch_${tier} "${host_dir}/CMakeFiles/${host}.dir/cmake_pch.hxx")
    endforeach()
  endif()

  # The libraries, in the order they are defined; their units and listed headers.
  set(libraries "")
  pelmark_all_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$" AND NOT target MATCHES "^pelmark_(pch|check)_")
      list(APPEND libraries ${target})
    endif()
  endforeach()

  set(done "")
  set(first_includes "")
  set(headers "")
  foreach(target IN LISTS libraries)
    pelmark_absolute_sources(${target} sources)
    _pelmark_check_project_dirs(${target} dirs)
    get_target_property(refuses ${target} PELMARK_UNIT_CHECK_REFUSES)
    set(units "")
    foreach(source IN LISTS sources)
      _pelmark_check_ours("${source}" ours)
      if(NOT ours OR source IN_LIST done)
        continue()
      endif()
      if(source MATCHES "\\.cpp$")
        list(APPEND done "${source}")
        list(APPEND units "${source}")
      elseif(source MATCHES "\\.h$" AND NOT refuses)
        list(APPEND headers "${target}|${source}")
      endif()
    endforeach()
    foreach(unit IN LISTS units)
      _pelmark_check_includes("${unit}" includes)
      set(tier "")
      list(LENGTH includes count)
      if(count GREATER 0)
        list(GET includes 0 first)
        if(first MATCHES "^\"(.*)\"$")
          _pelmark_check_resolve("${CMAKE_MATCH_1}" "${unit}" "${dirs}" first_file)
          if(first_file)
            list(APPEND first_includes "${first_file}")
            _pelmark_check_tier("${first_file}" "${dirs}" tier)
          endif()
        else()
          # A Qt header first: the unit's own includes are its chain.
          _pelmark_check_tier("${unit}" "${dirs}" tier)
        endif()
      endif()
      _pelmark_check_add(${target} "${unit}" "${tier}" "${refuses}")
    endforeach()
  endforeach()
  foreach(entry IN LISTS headers)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 header)
    if(header IN_LIST first_includes OR header IN_LIST done)
      continue()
    endif()
    list(APPEND done "${header}")
    _pelmark_check_project_dirs(${target} dirs)
    _pelmark_check_tier("${header}" "${dirs}" tier)
    _pelmark_check_add(${target} "${header}" "${tier}" FALSE)
  endforeach()
  # The units read the forms that AUTOUIC makes for their library.
  add_custom_target(pelmark_check_unit_stamps DEPENDS ${stamps})
  list(REMOVE_DUPLICATES autogen_targets)
  if(autogen_targets OR hosts)
    add_dependencies(pelmark_check_unit_stamps ${autogen_targets} ${hosts})
  endif()
  add_dependencies(pelmark_check_units pelmark_check_unit_stamps)
endfunction()

# _pelmark_check_add(<target> <file> <tier> <refused>): the command that compiles the file
# alone with the target's flags (a header as a unit of its own), behind the tier's
# precompiled header; with <refused> the compile must fail. Runs in the scope of
# pelmark_add_unit_check, whose stamps it extends.
macro(_pelmark_check_add target file tier refused)
  file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${file}")
  string(MAKE_C_IDENTIFIER "${relative}" id)
  set(stamp "${dir}/${id}.stamp")
  set(incs "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(defs "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(config_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(language "")
  if("${file}" MATCHES "\\.h$")
    set(language -x c++)
  endif()
  set(prefix "")
  set(prefix_depends "")
  if(use_pch AND NOT "${tier}" STREQUAL "")
    set(prefix -include "${pch_${tier}}")
    set(prefix_depends "${pch_${tier}}.gch")
  endif()
  set(runner "")
  set(depfile "")
  set(dependencies "")
  set(runner_depends "")
  if("${refused}")
    set(runner "${CMAKE_COMMAND}" -P "${PELMARK_CHECK_REFUSED_SCRIPT}" --)
    set(runner_depends "${PELMARK_CHECK_REFUSED_SCRIPT}")
    set(comment "Refusing ${relative} on its own")
  else()
    set(dependencies -MD -MT "${stamp}" -MF "${stamp}.d")
    if(CMAKE_GENERATOR MATCHES "Ninja" OR NOT CMAKE_VERSION VERSION_LESS 3.20)
      set(depfile DEPFILE "${stamp}.d")
    endif()
    set(comment "Compiling ${relative} on its own")
  endif()
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${runner} "${CMAKE_CXX_COMPILER}" ${config_flags} ${CMAKE_CXX17_STANDARD_COMPILE_OPTION}
            ${CMAKE_CXX_COMPILE_OPTIONS_PIC} "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>"
            "$<$<BOOL:${incs}>:-I$<JOIN:${incs},;-I>>"
            "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>" -w ${prefix} -fsyntax-only ${dependencies}
            ${language} "${file}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${file}" ${prefix_depends} ${runner_depends}
    ${depfile}
    COMMENT "${comment}"
    COMMAND_EXPAND_LISTS VERBATIM)
  list(APPEND stamps "${stamp}")
  if(TARGET ${target}_autogen)
    list(APPEND autogen_targets ${target}_autogen)
  endif()
endmacro()
