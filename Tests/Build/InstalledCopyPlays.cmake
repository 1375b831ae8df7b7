# Installs the build into a scratch prefix, moves the prefix elsewhere and plays a headless level
# from the moved copy: the installed game must find its own data, never the checkout's.
# Run by ctest with -DBUILD_DIR=... -DSCRATCH_DIR=... -DBINDIR=... -DDATADIR=...
file(REMOVE_RECURSE "${SCRATCH_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${SCRATCH_DIR}/prefix"
                RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "install failed: ${errors}")
endif()
# The desktop's files come with it.
foreach(file share/applications/com.velmora.game.desktop share/metainfo/com.velmora.game.metainfo.xml
             share/icons/hicolor/16x16/apps/com.velmora.game.png share/icons/hicolor/256x256/apps/com.velmora.game.png
             share/man/man6/velmora.6.gz share/doc/velmora/copyright share/doc/velmora/CREDITS.md
             share/doc/velmora/changelog.gz)
  if(NOT EXISTS "${SCRATCH_DIR}/prefix/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
# The kit installs only when asked for (its own component), never with the game.
foreach(dir include lib)
  if(EXISTS "${SCRATCH_DIR}/prefix/${dir}")
    message(FATAL_ERROR "the game's install holds the kit's ${dir}/")
  endif()
endforeach()
file(RENAME "${SCRATCH_DIR}/prefix" "${SCRATCH_DIR}/moved")
set(game "${SCRATCH_DIR}/moved/${BINDIR}/velmora")
# A closed local port: the analytics session waits in the outbox instead of going out.
execute_process(COMMAND "${game}" --headless --autoplay 1 --seed 3 --verbose --data-dir "${SCRATCH_DIR}/data"
                        --analytics-url http://127.0.0.1:9/v
                RESULT_VARIABLE played OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the installed game exited ${played}:\n${out}\n${err}")
endif()
string(FIND "${err}" "[debug] resources (${SCRATCH_DIR}/moved/${DATADIR})" fromCopy)
if(fromCopy EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its own data:\n${err}")
endif()
string(FIND "${out}" "summary: 1 levels" oneLevel)
if(oneLevel EQUAL -1)
  message(FATAL_ERROR "no level was played:\n${out}")
endif()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
