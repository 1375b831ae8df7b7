# Installs the kit alone into a scratch prefix, builds examples/hello-kit against it with
# find_package (never the source tree) and plays it headless twice: its count is kept between
# runs, and the installed copy finds its own data. Also checks that the public headers show
# only the kit's layers and that the pkg-config file resolves.
# Run by ctest with -DBUILD_DIR=... -DSOURCE_DIR=... -DSCRATCH_DIR=... -DVERSION=... -DGENERATOR=...
# [-DCXX=... -DLAUNCHER=...]
file(REMOVE_RECURSE "${SCRATCH_DIR}")
set(kit "${SCRATCH_DIR}/kit")
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("installing the kit" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component kit --prefix "${kit}")
file(GLOB layers RELATIVE "${kit}/include/velmora" "${kit}/include/velmora/*")
list(SORT layers)
if(NOT layers STREQUAL "Engine;GameUtils;Host")
  message(FATAL_ERROR "the public headers show ${layers}, not the kit's layers alone")
endif()
file(GLOB_RECURSE sources "${kit}/include/*.cpp")
if(sources)
  message(FATAL_ERROR "sources were installed with the headers: ${sources}")
endif()

file(GLOB_RECURSE pc "${kit}/*/velmora-kit.pc")
get_filename_component(pcdir "${pc}" DIRECTORY)
run("pkg-config" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${pcdir}" pkg-config --print-errors --modversion
    velmora-kit)
string(STRIP "${out}" pcversion)
if(NOT pcversion STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version ${pcversion}, not ${VERSION}")
endif()
run("pkg-config" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${pcdir}" pkg-config --cflags velmora-kit)
if(NOT out MATCHES "-I${kit}/[^ ]*include/velmora")
  message(FATAL_ERROR "pkg-config's flags do not name the installed headers: ${out}")
endif()

set(tools)
if(CXX)
  list(APPEND tools "-DCMAKE_CXX_COMPILER=${CXX}")
endif()
if(LAUNCHER)
  list(APPEND tools "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
run("configuring hello-kit" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/hello-kit" -B "${SCRATCH_DIR}/build"
    -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${kit}" -DCMAKE_BUILD_TYPE=Release ${tools})
run("building hello-kit" "${CMAKE_COMMAND}" --build "${SCRATCH_DIR}/build" -j 2)

set(data "${SCRATCH_DIR}/data")
run("hello-kit from its build" "${SCRATCH_DIR}/build/hello-kit" --headless --frames 30 --press 3 --data-dir "${data}")
if(NOT out MATCHES "count 3\n")
  message(FATAL_ERROR "three presses did not count three:\n${out}")
endif()
run("installing hello-kit" "${CMAKE_COMMAND}" --install "${SCRATCH_DIR}/build" --prefix "${SCRATCH_DIR}/game")
file(REMOVE_RECURSE "${SCRATCH_DIR}/build")
run("the installed hello-kit" "${SCRATCH_DIR}/game/bin/hello-kit" --headless --frames 30 --press 2 --data-dir "${data}")
if(NOT out MATCHES "count 5\n")
  message(FATAL_ERROR "the count was not kept from the last run:\n${out}")
endif()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
