# The cases of the layers check: each one is a tree of a single file with a
# single include, checked against the real layers.txt; refused cases must fail
# the check and be named in its message, allowed ones must pass.
#
#   cmake -DSOURCE_DIR=<source root> -DWORK_DIR=<scratch folder> -P cmake/CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

# <file>|<include as written>
set(refused
    "app/X.cpp|\"runtime/qt/QtWindow.h\""
    "app/X.cpp|\"driver/Sql.h\""
    "app/X.cpp|\"driver/SqlFaults.h\""
    "app/X.cpp|<QString>"
    "app/X.cpp|<QtWidgets/QWidget>"
    "app/X.cpp|<sqlite3.h>"
    "classlib/X.h|\"runtime/qt/QtModules.h\""
    "classlib/X.cpp|\"driver/Instance.h\""
    "classlib/X.cpp|\"app/Globals.h\""
    "classlib/X.cpp|<sqlcipher/sqlite3.h>"
    "driver/X.cpp|\"classlib/FileAccess.h\""
    "driver/X.cpp|<QByteArray>"
    "runtime/X.cpp|\"driver/Driver.h\""
    "runtime/X.cpp|\"runtime/qt/QtText.h\""
    "runtime/X.h|<QObject>"
    "runtime/qt/X.cpp|\"driver/Table.h\""
    "runtime/qt/X.cpp|<sqlite3.h>"
    "tests/fakes/X.h|<QWidget>")
set(allowed
    "app/X.cpp|\"driver/Table.h\""
    "app/X.cpp|\"runtime/qt/QtModules.h\""
    "app/X.cpp|\"classlib/FileAccess.h\""
    "app/X.cpp|<vector>"
    "classlib/X.cpp|\"driver/Driver.h\""
    "driver/X.cpp|<sqlite3.h>"
    "driver/X.cpp|\"Sql.h\""
    "runtime/X.cpp|\"runtime/Text.h\""
    "runtime/qt/X.cpp|<QWidget>"
    "runtime/qt/X.cpp|\"runtime/WindowBackend.h\""
    "tests/driver/X.cpp|\"driver/SqlFaults.h\""
    "tests/runtime/X.cpp|\"runtime/qt/QtWindow.h\"")

set(failures)
set(index 0)
foreach(kind refused allowed)
  foreach(case ${${kind}})
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 include)
    math(EXPR index "${index} + 1")
    set(tree ${WORK_DIR}/case${index})
    file(REMOVE_RECURSE ${tree})
    file(WRITE ${tree}/${file} "#include ${include}\n")
    get_filename_component(dir ${tree}/${file} DIRECTORY)
    file(WRITE ${dir}/Sql.h "")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DLAYERS=${SOURCE_DIR}/layers.txt -P
              ${SOURCE_DIR}/cmake/CheckLayers.cmake
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(kind STREQUAL "refused")
      string(FIND "${output}" "${file}: includes" named)
      if(result EQUAL 0 OR named EQUAL -1)
        list(APPEND failures "${file} with #include ${include} passed the check")
      endif()
    elseif(NOT result EQUAL 0)
      list(APPEND failures "${file} with #include ${include} was refused:\n${output}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layers check cases that went wrong:\n  ${text}")
endif()
