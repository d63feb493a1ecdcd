# What each of the README's commands (`make run`, `make test`, `make bench`) builds: the Makefile's
# goal is read without running it (make -n), and every command the build of its targets takes
# from scratch (ninja -t commands) is searched for the sources it must and must not compile. A goal
# that cannot be read is reported and the other checks still run.
#
#   -DMAKE=<make> -DNINJA=<ninja> -DSOURCE_DIR=<the project> -DBINARY_DIR=<a Ninja build of it>
#   -DBENCH=<ON|OFF>: whether that build has the benchmarks (configured with -DTARNIVO_BENCH=OFF it
#   has no tarnivo_bench target, and `make bench` is not checked there)
cmake_minimum_required(VERSION 3.25)

function(expect_build goal must must_not)
  execute_process(COMMAND "${MAKE}" -n -C "${SOURCE_DIR}" ${goal} "BUILD=${BINARY_DIR}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE plan ERROR_VARIABLE plan)
  if(failed)
    message(SEND_ERROR "make -n ${goal} failed:\n${plan}")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${plan}")
  set(targets "")
  set(builds 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^cmake --build ")
      math(EXPR builds "${builds} + 1")
      if(line MATCHES "--target +([^ ]+)")
        list(APPEND targets "${CMAKE_MATCH_1}")
      else()
        list(APPEND targets all)
      endif()
    endif()
  endforeach()
  if(builds EQUAL 0)
    message(SEND_ERROR "make ${goal} builds nothing:\n${plan}")
    return()
  endif()
  execute_process(COMMAND "${NINJA}" -C "${BINARY_DIR}" -t commands ${targets}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE commands ERROR_VARIABLE commands)
  if(failed)
    message(SEND_ERROR "ninja -t commands ${targets} failed:\n${commands}")
    return()
  endif()
  foreach(source IN LISTS must)
    string(FIND "${commands}" " ${SOURCE_DIR}/${source}" at)
    if(at LESS 0)
      message(SEND_ERROR "make ${goal} (${targets}) does not build ${source}")
    endif()
  endforeach()
  foreach(folder IN LISTS must_not)
    string(FIND "${commands}" " ${SOURCE_DIR}/${folder}" at)
    if(NOT at LESS 0)
      message(SEND_ERROR "make ${goal} (${targets}) builds ${folder} too")
    endif()
  endforeach()
endfunction()

expect_build(run "app/main.cpp" "tests/;bench/")
expect_build(test "app/main.cpp;tests/app/;tools/fuzz/" "bench/")
if(NOT DEFINED BENCH OR BENCH)
  expect_build(bench "bench/main.cpp" "tests/")
else()
  message(STATUS "The benchmarks are not configured in ${BINARY_DIR}: `make bench` is not checked.")
endif()

# `make clean` removes what the build made and nothing the program keeps beside itself. Played on a
# small Ninja project of its own whose program is built into bin/, where the user's tables, ini
# files, documents and edited texts live: after the clean the program is gone and every data file
# is there byte for byte.
if(NOT WORK)
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/project/main.c" "int main(void) { return 0; }\n")
file(WRITE "${WORK}/project/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(MakeCleanTest C)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY \${CMAKE_BINARY_DIR}/bin)
add_executable(tarnivo main.c)
")
set(build "${WORK}/build")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/project" -B "${build}" -G Ninja
                        "-DCMAKE_MAKE_PROGRAM=${NINJA}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT failed)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" RESULT_VARIABLE failed OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
endif()
if(failed OR NOT EXISTS "${build}/bin/tarnivo")
  message(FATAL_ERROR "the small project for `make clean` did not build:\n${out}")
endif()

set(data_files
  "datafile/materiały.dbf" "datafile/materiały.dbt" "datafile/roboty.dbf" "fn.ini" "data.ini"
  "opis.txt" "opis_pv.txt" "Faktury/FV 1-12-2026.pdf" "Dokumentacja/KOWALSKI/zdjęcie 1.jpg")
foreach(name IN LISTS data_files)
  string(SHA256 seed "${name}")
  file(WRITE "${build}/bin/${name}" "${name}\n${seed}\n")
  file(SHA256 "${build}/bin/${name}" before_${seed})
endforeach()

execute_process(COMMAND "${MAKE}" -C "${SOURCE_DIR}" clean "BUILD=${build}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
  message(FATAL_ERROR "make clean failed:\n${out}")
endif()
if(EXISTS "${build}/bin/tarnivo")
  message(SEND_ERROR "make clean left the program it built:\n${out}")
endif()
foreach(name IN LISTS data_files)
  string(SHA256 seed "${name}")
  if(NOT EXISTS "${build}/bin/${name}")
    message(SEND_ERROR "make clean deleted ${name} beside the program")
  else()
    file(SHA256 "${build}/bin/${name}" after)
    if(NOT after STREQUAL before_${seed})
      message(SEND_ERROR "make clean changed ${name} beside the program")
    endif()
  endif()
endforeach()

# A build folder with no build in it is left alone.
file(WRITE "${WORK}/empty/bin/fn.ini" "[FN]\n")
execute_process(COMMAND "${MAKE}" -C "${SOURCE_DIR}" clean "BUILD=${WORK}/empty"
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed OR NOT EXISTS "${WORK}/empty/bin/fn.ini")
  message(SEND_ERROR "make clean in a folder with no build:\n${out}")
endif()
