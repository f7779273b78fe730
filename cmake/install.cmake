# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where (GNUInstallDirs), and the Debian
# package CPack makes of the same files. The catalogs are compiled into the
# window, so it needs no data files beside it.
include(GNUInstallDirs)

set(TESSARINE_DATA ${CMAKE_SOURCE_DIR}/data)
# Debian's names and places for the documentation, in every install alike.
set(TESSARINE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tessarine)

# The manual pages and the changelog are installed compressed, as Debian
# wants them: gzip -9n, so the same text gives the same bytes (no name, no
# time stamp inside).
find_program(TESSARINE_GZIP gzip REQUIRED)
set(TESSARINE_COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
function(tessarine_compressed source name out)
    set(target ${TESSARINE_COMPRESSED}/${name}.gz)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARINE_COMPRESSED}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TESSARINE_COMPRESSED}/${name}
        COMMAND ${TESSARINE_GZIP} -9nf ${TESSARINE_COMPRESSED}/${name}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set(${out} ${target} PARENT_SCOPE)
endfunction()
# The package's version is the changelog's latest (a native package's
# changelog.gz, Debian's changelog format).
file(STRINGS ${TESSARINE_DATA}/doc/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tessarine \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "data/doc/changelog starts with \"${changelog_head}\", "
                        "not an entry for version ${PROJECT_VERSION}")
endif()
tessarine_compressed(${TESSARINE_DATA}/doc/changelog changelog changelog_gz)
set(compressed_files ${changelog_gz})
install(FILES ${changelog_gz} ${TESSARINE_DATA}/doc/copyright DESTINATION ${TESSARINE_DOCDIR})

if(TARGET tessarine-cli)
    install(TARGETS tessarine-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    tessarine_compressed(${TESSARINE_DATA}/man/tessarine-cli.1 tessarine-cli.1 cli_man)
    list(APPEND compressed_files ${cli_man})
    install(FILES ${cli_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${TESSARINE_DATA}/completion/tessarine-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

if(TARGET tessarine)
    install(TARGETS tessarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    tessarine_compressed(${TESSARINE_DATA}/man/tessarine.1 tessarine.1 window_man)
    list(APPEND compressed_files ${window_man})
    install(FILES ${window_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${TESSARINE_DATA}/tessarine.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${TESSARINE_DATA}/org.tessarine.Tessarine.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # Drawn at build time by tessarine_logo_gen (tools/logo/, run from
    # src/app/CMakeLists.txt).
    install(DIRECTORY ${CMAKE_BINARY_DIR}/src/app/icons/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

add_custom_target(tessarine_compressed_docs ALL DEPENDS ${compressed_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VENDOR "Tessarine")
set(CPACK_PACKAGE_CONTACT "Tessarine developers <tessarine@lists.tessarine.org>")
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
# plugins and its catalogs are loaded at run time, where it cannot see them,
# and bash-completion loads the CLI's completion.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, qt6-translations-l10n, bash-completion")
include(CPack)
