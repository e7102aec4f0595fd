# The folders of src/ in layers, the top first, as docs/OVERVIEW.md draws them: a folder includes
# only folders on the lines below its own, never one on its own line or above, so that no two include
# each other round a loop. The test tst_layers runs this file over the sources:
#   cmake -DSOURCE_DIR=<src> -P src/Layers.cmake
cmake_minimum_required(VERSION 3.22)

set(SCANPROOF_LAYERS
    "windows"
    "mainwindow"
    "desktop flow"
    "statistics"
    "checks commands pagereading"
    "geometry"
    "presentation"
    "state"
    "settings"
    "transcription pagelines help"
    "platform"
    "threads")

if(NOT SOURCE_DIR)
  set(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
endif()

# Each folder's layer: 0 the top.
set(layer 0)
set(named)
foreach(line ${SCANPROOF_LAYERS})
  string(REPLACE " " ";" line_folders "${line}")
  foreach(folder ${line_folders})
    set(layer_of_${folder} ${layer})
    list(APPEND named ${folder})
  endforeach()
  math(EXPR layer "${layer} + 1")
endforeach()

set(faults)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  if(NOT folder IN_LIST named)
    list(APPEND faults "src/${folder} is in no layer: name it in src/Layers.cmake and docs/OVERVIEW.md")
    continue()
  endif()
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(include ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" other "${include}")
      if(other STREQUAL folder OR NOT other IN_LIST named)
        continue()
      endif()
      if(NOT layer_of_${other} GREATER layer_of_${folder})
        file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
        string(STRIP "${include}" include)
        list(APPEND faults "src/${where}: ${include}: ${other}/ is not below ${folder}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  foreach(fault ${faults})
    message(NOTICE ${fault})
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} faults against the layers")
endif()
message(STATUS "Every folder includes only folders below it")
