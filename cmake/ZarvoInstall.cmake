# Installs what a program using the pack needs: the layers' static
# libraries, their headers under include/zarvo (the layout of the source
# root, so the headers' own includes resolve), the embedded resources, a
# CMake package (find_package(Zarvo)) and zarvo.pc. The demo's form, tests,
# benchmarks and tools stay out.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Everything a program of the pack links, in link order: users before what
# they use. The resources come first, as only the program calls them; the
# pack's units load cursors and glyphs from them at start-up.
set(zv_installed_libraries
    zv_resources
    zv_pack_layout
    zv_pack_outbar
    zv_pack_outpanel
    zv_backend
    zv_app
    zv_controls
    zv_core
    zv_pack_common
    zv_graphics
    zv_base)

add_library(zarvo INTERFACE)
set_target_properties(zarvo PROPERTIES EXPORT_NAME Zarvo)
target_link_libraries(zarvo INTERFACE ${zv_installed_libraries})

set(zv_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Zarvo)

install(TARGETS ${zv_installed_libraries} zarvo
        EXPORT ZarvoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zarvo)
install(EXPORT ZarvoTargets NAMESPACE Zarvo:: DESTINATION ${zv_cmake_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZarvoConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/ZarvoConfig.cmake
                              INSTALL_DESTINATION ${zv_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZarvoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZarvoConfig.cmake ${CMAKE_BINARY_DIR}/ZarvoConfigVersion.cmake
        DESTINATION ${zv_cmake_dir})

# zarvo.pc names the prefix given to `cmake --install --prefix`, which is
# known only when installing, so the file is written then, just before it is
# copied.
list(TRANSFORM zv_installed_libraries PREPEND "-l" OUTPUT_VARIABLE zv_pc_libs)
list(JOIN zv_pc_libs " " zv_pc_libs)
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(zv_pc_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(zv_pc_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
install(CODE "
  set(ZV_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(ZV_PC_LIBDIR [[${zv_pc_LIBDIR}]])
  set(ZV_PC_INCLUDEDIR [[${zv_pc_INCLUDEDIR}]])
  set(ZV_PC_VERSION \"${PROJECT_VERSION}\")
  set(ZV_PC_LIBS \"${zv_pc_libs}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/zarvo.pc.in\" \"${CMAKE_BINARY_DIR}/zarvo.pc\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/zarvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
