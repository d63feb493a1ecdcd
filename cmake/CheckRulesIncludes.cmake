# Refuses a rule that reaches for a widget. Run by the build (cmake -P) over every file of a rules
# library: a rule may include the standard library, Qt Core, store/ and other rules headers only.
# Compiling alone would not catch it: Qt Core's include path is the Qt root, so
# <QtWidgets/QWidget> compiles, and a window's header that only declares QWidget compiles too.
#
#   -DQTCORE_DIR=<Qt Core's header folder> -DFILES=<;-list of files> [-DSTAMP=<file to touch>]
cmake_minimum_required(VERSION 3.25)

set(refused "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      # A header beside the file, a store header or another rules header.
      if(NOT header MATCHES "/" OR header MATCHES "^store/" OR header MATCHES "(^|/)rules/")
        continue()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "^Qt([A-Za-z]+)/")
        if(CMAKE_MATCH_1 STREQUAL "Core")
          continue()
        endif()
      elseif(header MATCHES "^[Qq]" AND NOT header MATCHES "/")
        if(EXISTS "${QTCORE_DIR}/${header}")
          continue()
        endif()
      else()
        continue() # the standard library
      endif()
    else()
      continue()
    endif()
    list(APPEND refused "${file}: #include ${header}")
  endforeach()
endforeach()

if(refused)
  list(JOIN refused "\n  " text)
  message(FATAL_ERROR "A rule may include the standard library, Qt Core, store/ and rules/ headers only:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
