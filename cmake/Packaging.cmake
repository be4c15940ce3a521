# The Debian package, built from the normal build with `cpack -G DEB` (or `./build.sh package`): the program and
# every file that src/app installs, under /usr, plus the copyright file and changelog that Debian wants beside them.

# The changelog's newest entry names the version being packaged: it must be the project's.
set(debian_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_changelog})
file(STRINGS ${debian_changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tellurim-calculator \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with \"${changelog_head}\": its newest entry must be for version "
                        "${PROJECT_VERSION}, the project's")
endif()

include(GNUInstallDirs)
set(debian_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/tellurim-calculator)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
# Compressed as the manual page is in src/app, with the gzip found there.
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${debian_changelog} ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
    DEPENDS ${debian_changelog}
    COMMENT "Compressing the package's changelog"
    VERBATIM)
add_custom_target(tellurim_package_docs ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog_gz} DESTINATION ${debian_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON) # values reach CPack as written, quotes and all
set(CPACK_PACKAGE_NAME tellurim-calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tellurim Calculator project")
set(CPACK_PACKAGE_CONTACT "The Tellurim Calculator project <maintainers@users.noreply.c-seed-787e07f5.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out a year of an invented calendar, with its moons")
# One paragraph, its lines short enough for the package managers' 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "A desktop program for people who invent worlds: describe one year of an
invented calendar (days per year, month lengths or a pattern of them, the
week, seasons, up to ten moons and all their names), answer one small
dialog per moon, and get the whole year day by day, with month headings,
moon phase symbols, weekday names and season notes, ready to copy as rich
text into a word processor. The package includes the \"Moon Phases\" font,
whose letters draw the phases of a moon.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tellurim.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's wayland plugin: on a Wayland desktop without XWayland the program cannot start without it. Qt loads it at
# run time, so dpkg-shlibdeps does not find it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them, whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                                WORLD_EXECUTE)
include(CPack)
