# The kit as a package for a second game: the engine, the tool kit and the host as exported
# targets (Velmora::Engine, Velmora::GameUtils, Velmora::Host), their headers under
# include/velmora/, a CMake package (find_package(Velmora)) with its version, and a pkg-config
# file (velmora-kit). The game's own install and its .deb leave it out; a maker installs it with
#   cmake --install <build> --component kit --prefix <prefix>
include(CMakePackageConfigHelpers)
set(VELMORA_KIT_TARGETS velmora_engine velmora_gameutils velmora_host)
set(VELMORA_KIT_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
set_target_properties(velmora_engine PROPERTIES EXPORT_NAME Engine)
set_target_properties(velmora_gameutils PROPERTIES EXPORT_NAME GameUtils)
set_target_properties(velmora_host PROPERTIES EXPORT_NAME Host)

install(TARGETS ${VELMORA_KIT_TARGETS} EXPORT VelmoraKit
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kit EXCLUDE_FROM_ALL)
foreach(layer Engine GameUtils Host)
  install(DIRECTORY ${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmora/${layer} COMPONENT kit
          EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT VelmoraKit NAMESPACE Velmora:: FILE VelmoraTargets.cmake DESTINATION ${VELMORA_KIT_CMAKEDIR}
        COMPONENT kit EXCLUDE_FROM_ALL)

set(kit_out ${CMAKE_BINARY_DIR}/kit)
configure_package_config_file(cmake/VelmoraConfig.cmake.in ${kit_out}/VelmoraConfig.cmake
                              INSTALL_DESTINATION ${VELMORA_KIT_CMAKEDIR})
write_basic_package_version_file(${kit_out}/VelmoraConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMajorVersion)
# The pkg-config file names what the libraries were built with, as the CMake package does.
get_target_property(kit_definitions velmora_engine INTERFACE_COMPILE_DEFINITIONS)
get_target_property(kit_tool_definitions velmora_gameutils INTERFACE_COMPILE_DEFINITIONS)
if(kit_tool_definitions)
  list(APPEND kit_definitions ${kit_tool_definitions})
endif()
list(TRANSFORM kit_definitions PREPEND -D)
list(JOIN kit_definitions " " VELMORA_KIT_CFLAGS)
set(VELMORA_KIT_LIBS "")
if(VELMORA_SANITIZE)
  set(VELMORA_KIT_LIBS "-fsanitize=address,undefined")
endif()
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
           OUTPUT_VARIABLE VELMORA_KIT_PC_TO_PREFIX)
configure_file(cmake/velmora-kit.pc.in ${kit_out}/velmora-kit.pc @ONLY)
install(FILES ${kit_out}/VelmoraConfig.cmake ${kit_out}/VelmoraConfigVersion.cmake
        DESTINATION ${VELMORA_KIT_CMAKEDIR} COMPONENT kit EXCLUDE_FROM_ALL)
install(FILES ${kit_out}/velmora-kit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT kit
        EXCLUDE_FROM_ALL)
