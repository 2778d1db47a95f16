# Installation into a Linux desktop's layout and the Debian package.
include(GNUInstallDirs)

if(NOT QUENMARK_BUILD_UI)
  return()
endif()

set(QUENMARK_APP_ID "org.quenmark.Quenmark")
set(QUENMARK_HOMEPAGE_URL "https://quenmark.example/" CACHE STRING "Home page named in the AppStream metainfo")
set(QUENMARK_SCREENSHOT_URL "https://quenmark.example/screenshot.png"
    CACHE STRING "Screenshot named in the AppStream metainfo")

install(TARGETS quenmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program opens readme.txt from its working folder; the desktop entry starts it there.
set(QUENMARK_README_DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/quenmark")
install(FILES "${PROJECT_SOURCE_DIR}/readme.txt" DESTINATION "${QUENMARK_README_DESTINATION}")

configure_file("${PROJECT_SOURCE_DIR}/packaging/${QUENMARK_APP_ID}.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/packaging/${QUENMARK_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/${QUENMARK_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/src/ui/icons/quenmark.svg"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps"
        RENAME "${QUENMARK_APP_ID}.svg")

# The entry's Path= must name the folder under the prefix chosen at install time
# (cmake --install --prefix, or /usr inside the Debian package), not at configure time.
install(CODE "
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
set(CPACK_PACKAGE_DESCRIPTION
    "Quenmark shows a short book of three chapters one verse at a time, jumps to a verse by\nreference, advances by itself in flash mode, and finds, prints and saves the book.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland sessions fall back to X11 without it; the default face "Arial" maps onto Liberation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
