# Files the user edits beside the program (the verdict's starting texts): the build copies each one
# only when it is missing there, so a rebuild never replaces an edited copy, whatever the dates,
# and a fresh or emptied build folder gets them all. The copy runs at build time, on every build,
# and is no build output: cleaning the build never deletes the user's text.
#
# Included by the build:
#   tarnivo_copy_when_missing(<target> <folder> <file>...)   a target, built by `all`
# Run by that target (cmake -P):
#   -DFILES=<;-list of files> -DDEST=<folder>

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    if(NOT EXISTS "${DEST}/${name}")
      message(STATUS "Copying ${name} beside the program")
      file(MAKE_DIRECTORY "${DEST}")
      file(COPY_FILE "${file}" "${DEST}/${name}")
    endif()
  endforeach()
  return()
endif()

function(tarnivo_copy_when_missing target dest)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} "-DFILES=${ARGN}" "-DDEST=${dest}" -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Copying what is missing of ${target} beside the program" VERBATIM)
endfunction()
