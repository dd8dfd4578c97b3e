# Installing and packaging: `cmake --install build/release --prefix DIR` puts the binary in
# DIR/bin and the content (the assets and the generated assets) in DIR/share/tumbleworks; the
# binary finds that content from its own place, so the installed tree can be moved. `cpack` in a
# build folder makes a .deb and a .tar.gz of the same tree.
include(GNUInstallDirs)

set(tw_share_dir ${CMAKE_INSTALL_DATADIR}/tumbleworks)
# How the binary reaches its share folder: the relative path from bin to it.
file(RELATIVE_PATH tw_share_from_bin /${CMAKE_INSTALL_BINDIR} /${tw_share_dir})
target_compile_definitions(tw_scene PRIVATE TUMBLEWORKS_INSTALLED_SHARE_FROM_BIN="${tw_share_from_bin}")

install(TARGETS tumbleworks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${tw_share_dir}/assets
        PATTERN CMakeLists.txt EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated-assets/ DESTINATION ${tw_share_dir}/generated-assets)

set(CPACK_PACKAGE_NAME tumbleworks)
set(CPACK_PACKAGE_VENDOR "Tumbleworks")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D physics puzzle game: steer the balls into the goals with RED and BLUE")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME tumbleworks-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tumbleworks developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the binary links, found by dpkg-shlibdeps, and the fonts it draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
