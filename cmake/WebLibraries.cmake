# The web build's libraries: built by scripts/web-deps into VELMORA_WEB_LIBS, under the names the
# desktop build finds them by. OpenAL and WebGL come with emscripten.
set(VELMORA_WEB_LIBS "" CACHE PATH "Folder of the web build's libraries (scripts/web-deps prints it)")
if(NOT EXISTS "${VELMORA_WEB_LIBS}/.done")
  message(FATAL_ERROR "VELMORA_WEB_LIBS must name the folder scripts/web-deps built")
endif()
set(WEB_LIB ${VELMORA_WEB_LIBS}/lib)
set(WEB_INCLUDE ${VELMORA_WEB_LIBS}/include)

function(velmora_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGV1}" INTERFACE_LINK_LIBRARIES
                                                                                      "${ARGV2}")
endfunction()

velmora_web_library(PkgConfig::SDL2 "${WEB_INCLUDE};${WEB_INCLUDE}/SDL2"
                    "${WEB_LIB}/libSDL2_ttf.a;${WEB_LIB}/libfreetype.a;${WEB_LIB}/libSDL2_image.a;${WEB_LIB}/libpng16.a;${WEB_LIB}/libz.a;${WEB_LIB}/libSDL2.a")
velmora_web_library(PkgConfig::OPENAL "" "-lopenal")
velmora_web_library(SQLite::SQLite3 "${WEB_INCLUDE}" "${WEB_LIB}/libsqlite3.a")
velmora_web_library(PkgConfig::PUGIXML "${WEB_INCLUDE}" "${WEB_LIB}/libpugixml.a")
velmora_web_library(nlohmann_json::nlohmann_json "${WEB_INCLUDE}" "")
velmora_web_library(glm::glm "${WEB_INCLUDE}" "")
velmora_web_library(CLI11::CLI11 "${WEB_INCLUDE}" "")

# Exceptions are caught and logged per component, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
