# Installation into a Linux desktop's layout and the Debian package.
include(GNUInstallDirs)

if(NOT QUENMARK_BUILD_UI)
  return()
endif()

set(QUENMARK_HOMEPAGE_URL "https://quenmark.example/" CACHE STRING "Home page named in the AppStream metainfo")
set(QUENMARK_SCREENSHOT_URL "https://quenmark.example/screenshot.png"
    CACHE STRING "Screenshot named in the AppStream metainfo")

install(TARGETS quenmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds it there relative to its own folder (src/ui/base/BuildSettings.h.in).
install(TARGETS quenmark_print LIBRARY DESTINATION ${QUENMARK_MODULE_DESTINATION})

# The program opens readme.txt from its working folder; the desktop entry starts it there.
# It is the program's own data, not documentation: slim systems leave share/doc out.
set(QUENMARK_README_DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/quenmark")
install(FILES "${PROJECT_SOURCE_DIR}/${QUENMARK_README}" DESTINATION "${QUENMARK_README_DESTINATION}")

# The manual page and the changelog go in compressed as Debian wants them: gzip -9n keeps
# no name or time stamp, so the package comes out the same each build.
find_program(QUENMARK_GZIP gzip REQUIRED)
set(QUENMARK_DOC_DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/quenmark")
foreach(pair "packaging/quenmark.1:quenmark.1.gz" "packaging/changelog:changelog.gz")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/${compressed}"
    COMMAND ${QUENMARK_GZIP} -9n -c "${PROJECT_SOURCE_DIR}/${source}"
            > "${PROJECT_BINARY_DIR}/packaging/${compressed}"
    DEPENDS "${PROJECT_SOURCE_DIR}/${source}" VERBATIM)
  list(APPEND QUENMARK_COMPRESSED "${PROJECT_BINARY_DIR}/packaging/${compressed}")
endforeach()
add_custom_target(quenmark_compressed_docs ALL DEPENDS ${QUENMARK_COMPRESSED})
install(FILES "${PROJECT_BINARY_DIR}/packaging/quenmark.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz" "${PROJECT_SOURCE_DIR}/packaging/copyright"
        DESTINATION "${QUENMARK_DOC_DESTINATION}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME quenmark)

configure_file("${PROJECT_SOURCE_DIR}/packaging/${QUENMARK_APP_ID}.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/packaging/${QUENMARK_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/${QUENMARK_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/src/ui/pictures/icons/quenmark.svg"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps"
        RENAME "${QUENMARK_APP_ID}.svg")

# The entry's Path= must name the folder under the prefix chosen at install time
# (cmake --install --prefix, or /usr inside the Debian package), not at configure time.
install(CODE "
  set(QUENMARK_APP_ID \"${QUENMARK_APP_ID}\")
  set(QUENMARK_README_DIR \"\${CMAKE_INSTALL_PREFIX}/${QUENMARK_README_DESTINATION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/${QUENMARK_APP_ID}.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/packaging/install/${QUENMARK_APP_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications\"
       TYPE FILE FILES \"${PROJECT_BINARY_DIR}/packaging/install/${QUENMARK_APP_ID}.desktop\")
")

# Validation checks the source templates filled in as an install would fill them.
set(QUENMARK_README_DIR "${CMAKE_INSTALL_PREFIX}/${QUENMARK_README_DESTINATION}")
configure_file("${PROJECT_SOURCE_DIR}/packaging/${QUENMARK_APP_ID}.desktop.in"
               "${PROJECT_BINARY_DIR}/packaging/${QUENMARK_APP_ID}.desktop" @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenmark)
set(CPACK_PACKAGE_VENDOR "The Quenmark developers")
set(CPACK_PACKAGE_CONTACT "The Quenmark developers <quenmark@quenmark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reader for one short book, verse by verse")
# Debian wants each line of the description within 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Quenmark shows a short book of three chapters one verse at a time, jumps to a\nverse by reference, advances by itself in flash mode, and finds, prints and\nsaves the book.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG pictures are drawn through Qt's SVG plugins, which no binary of ours links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Read me and the web links go through xdg-open; the default face "Arial" maps onto
# Liberation. No qt6-wayland: the program runs on XWayland beside Wayland, where it can
# place its window and keep it on top.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation")
set(CPACK_STRIP_FILES ON)
# The same commit packs the same bytes: time stamps from the last commit, modes whatever the
# umask.
set(CPACK_QUENMARK_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageNormalise.cmake")
include(CPack)
