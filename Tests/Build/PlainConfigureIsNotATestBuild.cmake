# Configures the source tree the way a plain `cmake -B` (and the bench flavour) does, into a scratch
# folder, and fails when that build would be a development build: only the test flavour asks for one.
# Run by ctest with -DSOURCE_DIR=... -DSCRATCH_DIR=...
file(REMOVE_RECURSE "${SCRATCH_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH_DIR}" -G Ninja -DVELMORA_TESTS=OFF
          -DVELMORA_BENCH=OFF
  RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "plain configure failed: ${errors}")
endif()
file(STRINGS "${SCRATCH_DIR}/CMakeCache.txt" option REGEX "^VELMORA_TEST_BUILD:BOOL=")
file(READ "${SCRATCH_DIR}/build.ninja" ninja)
file(REMOVE_RECURSE "${SCRATCH_DIR}")
if(NOT option STREQUAL "VELMORA_TEST_BUILD:BOOL=OFF")
  message(FATAL_ERROR "a plain configure is a test build: ${option}")
endif()
string(FIND "${ninja}" "VELMORA_TEST_BUILD" defined)
if(NOT defined EQUAL -1)
  message(FATAL_ERROR "a plain configure compiles with VELMORA_TEST_BUILD defined")
endif()
