# The build's copy of the texts the user edits beside the program (cmake/CopyWhenMissing.cmake),
# played on a small project of its own: a fresh build gets the file, a rebuild after the project's
# copy changed keeps the user's older edit, and a deleted file comes back.
#
#   -DSOURCE_DIR=<the project> -DWORK=<a scratch folder> -DGENERATOR=<CMake generator>
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/seeds/opis.txt" "the project's text\n")
file(WRITE "${WORK}/project/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(CopyWhenMissingTest NONE)
include(\"${SOURCE_DIR}/cmake/CopyWhenMissing.cmake\")
tarnivo_copy_when_missing(seeds \"${WORK}/bin\" \"${WORK}/seeds/opis.txt\")
")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
endfunction()

function(expect_text expected when)
  set(file "${WORK}/bin/opis.txt")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${when}: opis.txt is not beside the program")
  endif()
  file(READ "${file}" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "${when}: opis.txt holds \"${text}\", not \"${expected}\"")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S "${WORK}/project" -B "${WORK}/build" -G "${GENERATOR}")
run(${CMAKE_COMMAND} --build "${WORK}/build")
expect_text("the project's text\n" "a fresh build")

# The user's edit is older than the project's new text.
file(WRITE "${WORK}/bin/opis.txt" "the user's text\n")
run(touch -d "2001-01-01" "${WORK}/bin/opis.txt")
file(WRITE "${WORK}/seeds/opis.txt" "the project's new text\n")
run(${CMAKE_COMMAND} --build "${WORK}/build")
expect_text("the user's text\n" "a rebuild")

file(REMOVE "${WORK}/bin/opis.txt")
run(${CMAKE_COMMAND} --build "${WORK}/build")
expect_text("the project's new text\n" "a rebuild after the file was deleted")
