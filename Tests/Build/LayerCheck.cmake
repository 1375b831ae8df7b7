# Fails when a source file includes a header of a layer above its own. Layers, bottom up: the
# engine (Engine/), the tool kit (GameUtils/), the kit's game host (Host/), the game (Src/), the
# executable (App/); the tests, benchmarks, fuzzers and tools sit above them all, and the
# generated BuildPaths.h (checkout and executable paths) belongs to them too. Run by ctest with
# -DSOURCE_DIR=<tree to check>.
set(LAYERS Engine GameUtils Host Src App)
set(ABOVE_ALL Tests Bench Fuzz tools)

set(violations "")
set(checked 0)
foreach(layer IN LISTS LAYERS)
  # Everything from this layer up is out of reach for it.
  list(FIND LAYERS ${layer} level)
  list(SUBLIST LAYERS ${level} -1 own_and_above)
  list(REMOVE_AT own_and_above 0)
  set(forbidden ${own_and_above} ${ABOVE_ALL})
  list(JOIN forbidden "|" alternatives)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(line MATCHES "\"((${alternatives})/[^\"]*|BuildPaths\\.h)\"")
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND violations "\n  ${shown}: ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source file found under ${SOURCE_DIR}")
endif()
if(violations)
  message(FATAL_ERROR "includes running up a layer:${violations}")
endif()
message(STATUS "${checked} files, every include points down")
