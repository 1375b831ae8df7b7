# What a desktop needs of an installed game: a desktop entry, an icon set drawn from the game's
# art (tools/make-icons), AppStream metainfo and a man page; and the Debian package (cpack -G DEB).
set(VELMORA_APP_ID com.velmora.game)
set(VELMORA_HOMEPAGE "https://velmora.example.org/" CACHE STRING
    "The game's home page, ending in /; the metainfo's screenshots are under its screenshots/")
# A placeholder for the game's own licence, beside the art's (resources/CREDITS.md).
set(VELMORA_LICENSE "LicenseRef-proprietary AND CC-BY-3.0" CACHE STRING
    "The game's licence as an SPDX expression (the metainfo's project_license)")
set(VELMORA_RELEASE_DATE 2026-12-25)
set(VELMORA_MAN_DATADIR ${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_DATADIR})
set(packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux)
set(VELMORA_DESKTOP_FILE ${packaging}/${VELMORA_APP_ID}.desktop)
set(VELMORA_METAINFO_FILE ${CMAKE_BINARY_DIR}/packaging/${VELMORA_APP_ID}.metainfo.xml)
configure_file(${packaging}/${VELMORA_APP_ID}.metainfo.xml.in ${VELMORA_METAINFO_FILE} @ONLY)
configure_file(${packaging}/velmora.6.in ${CMAKE_BINARY_DIR}/packaging/velmora.6 @ONLY)

add_executable(velmora_make_icons tools/make-icons/main.cpp)
target_link_libraries(velmora_make_icons PRIVATE velmora_app)
set(icons_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND icon_files ${icons_dir}/hicolor/${size}x${size}/apps/${VELMORA_APP_ID}.png)
endforeach()
# A sanitizer build's tool must not fail the build on the system libraries' leaks at exit.
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:velmora_make_icons> ${CMAKE_CURRENT_SOURCE_DIR}/resources ${icons_dir}
                           ${VELMORA_APP_ID}
                   DEPENDS velmora_make_icons ${CMAKE_CURRENT_SOURCE_DIR}/resources/Sprites/Tiles/TileTop.png
                           ${CMAKE_CURRENT_SOURCE_DIR}/resources/Sprites/Monsters/Monster1.png
                   COMMENT "Drawing the icon set")
add_custom_target(velmora_icons DEPENDS ${icon_files})
add_dependencies(velmora velmora_icons)

install(FILES ${VELMORA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${VELMORA_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${icons_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/packaging/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The package installs where this build was configured to (-DCMAKE_INSTALL_PREFIX=/usr for
# Debian's games layout; scripts/check-package builds one so).
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <games@velmora.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match stacked tiles into dinosaurs and send your team to battle")
# Debian's tools read the description as lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Each level is a board of stacked tiles, each hiding a dinosaur. Three alike
tiles merge into a dinosaur, two alike dinosaurs fuse into the next kind, and
when the board clears the team fights the level's enemies on its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time (Engine/Net), so the scan of linked libraries cannot see it; the
# fonts are the ones the game draws its texts with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
# The package's change log, in Debian's format, dated like the metainfo's release.
execute_process(COMMAND date -u -R -d ${VELMORA_RELEASE_DATE} OUTPUT_VARIABLE VELMORA_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${packaging}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
# Debian installs man pages and change logs compressed; -n keeps the time out, so rebuilds match.
foreach(file velmora.6 changelog)
  execute_process(COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Debian's copyright file, where a package's licences are looked for, with the art's credits it
# points to and the change log.
configure_file(${packaging}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_CURRENT_SOURCE_DIR}/resources/CREDITS.md
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora)
include(CPack)
