# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where (GNUInstallDirs), and the Debian
# package CPack makes of the same files. The catalogs are compiled into the
# window, so it needs no data files beside it.
include(GNUInstallDirs)

set(TESSARINE_DATA ${CMAKE_SOURCE_DIR}/data)

if(TARGET tessarine-cli)
    install(TARGETS tessarine-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${TESSARINE_DATA}/man/tessarine-cli.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${TESSARINE_DATA}/completion/tessarine-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

if(TARGET tessarine)
    install(TARGETS tessarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${TESSARINE_DATA}/man/tessarine.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${TESSARINE_DATA}/tessarine.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${TESSARINE_DATA}/org.tessarine.Tessarine.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # Drawn at build time by tessarine_logo_gen (tools/logo/, run from
    # src/app/CMakeLists.txt).
    install(DIRECTORY ${CMAKE_BINARY_DIR}/src/app/icons/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VENDOR "Tessarine")
set(CPACK_PACKAGE_CONTACT "Tessarine developers <tessarine@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "static HTML picture galleries from a folder of pictures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessarine turns a folder of pictures into a static HTML gallery: paged\n\
index pages of thumbnails, one page per picture, a thumbnail folder and a\n\
picture folder. The window sets up a gallery; tessarine-cli writes one\n\
without it.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link come from dpkg-shlibdeps; Qt's platform
# plugins and its catalogs are loaded at run time, where it cannot see them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)
