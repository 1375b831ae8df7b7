# The page (scripts/build web): the game as WebAssembly (velmora.js, velmora.wasm) with its
# resources and the Latin font packed beside it (velmora.data). scripts/build web adds the page
# shell, the manifest, the icons and the service worker from web/.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS App/Web*.cpp)
list(REMOVE_ITEM WEB_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/App/WebMain.cpp)
target_sources(velmora_app PRIVATE ${WEB_APP_SOURCES})

set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# The page's runtime: its memory, a runtime that lives on after main, and WebGL 1 or 2.
set(WEB_RUNTIME_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
                        -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
add_executable(velmora App/WebMain.cpp)
target_link_libraries(velmora PRIVATE velmora_app)
set_target_properties(velmora PROPERTIES SUFFIX ".js")
target_link_options(velmora PRIVATE ${WEB_RUNTIME_OPTIONS} -sFETCH=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_velmora_page_hidden','_velmora_page_leave','_velmora_test_state']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','UTF8ToString','HEAP8']"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page-runtime.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
# The packed files are made at link time, so a changed resource links again.
file(GLOB_RECURSE WEB_PACKED CONFIGURE_DEPENDS resources/*)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page-runtime.js ${WEB_PACKED})

# The bare SDL page scripts/measure sets beside the game's: the same libraries and link options,
# only the pictures and the font it draws packed, under the game's file names in a folder of its
# own so the page shell loads it unchanged. Not built by default.
set(BARE_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources/Sprites)
add_executable(velmora_bare_page EXCLUDE_FROM_ALL Bench/Programs/BarePage.cpp Bench/Programs/BareScene.cpp)
target_link_libraries(velmora_bare_page PRIVATE PkgConfig::SDL2)
set_target_properties(velmora_bare_page PROPERTIES OUTPUT_NAME velmora SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                                                 ${CMAKE_BINARY_DIR}/bare-page)
target_link_options(velmora_bare_page PRIVATE ${WEB_RUNTIME_OPTIONS}
  "SHELL:--preload-file ${BARE_RESOURCES}/Backgrounds/Game.png@/resources/Sprites/Backgrounds/Game.png"
  "SHELL:--preload-file ${BARE_RESOURCES}/Monsters/Monster1.png@/resources/Sprites/Monsters/Monster1.png"
  "SHELL:--preload-file ${WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
