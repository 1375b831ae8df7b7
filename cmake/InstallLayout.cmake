# Where an install puts the game. A distribution prefix (/usr) follows Debian's games layout,
# /usr/games/velmora and /usr/share/games/velmora; any other prefix the plain one, bin/velmora
# and share/velmora. Either may be set with -DVELMORA_INSTALL_BINDIR=... / -DVELMORA_INSTALL_DATADIR=...
# (relative to the prefix).
include(GNUInstallDirs)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(velmora_default_bindir games)
  set(velmora_default_datadir ${CMAKE_INSTALL_DATAROOTDIR}/games/velmora)
else()
  set(velmora_default_bindir ${CMAKE_INSTALL_BINDIR})
  set(velmora_default_datadir ${CMAKE_INSTALL_DATAROOTDIR}/velmora)
endif()
if(NOT VELMORA_INSTALL_BINDIR)
  set(VELMORA_INSTALL_BINDIR ${velmora_default_bindir})
endif()
if(NOT VELMORA_INSTALL_DATADIR)
  set(VELMORA_INSTALL_DATADIR ${velmora_default_datadir})
endif()
foreach(dir VELMORA_INSTALL_BINDIR VELMORA_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, so an installed copy can move")
  endif()
endforeach()
# The executable finds its data by this path from its own folder.
cmake_path(RELATIVE_PATH VELMORA_INSTALL_DATADIR BASE_DIRECTORY ${VELMORA_INSTALL_BINDIR}
           OUTPUT_VARIABLE VELMORA_DATA_FROM_BINDIR)
