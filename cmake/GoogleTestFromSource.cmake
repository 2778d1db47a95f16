# A cross build has no GoogleTest for its target: build it from Debian's source package
# (googletest) with the same compiler; it names its targets as find_package(GTest) does.
set(QUENMARK_GOOGLETEST_SOURCE "/usr/src/googletest"
    CACHE PATH "GoogleTest's source, built with the project's compiler when cross-compiling")
if(NOT EXISTS "${QUENMARK_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "No GoogleTest source in ${QUENMARK_GOOGLETEST_SOURCE} "
                      "(Debian package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${QUENMARK_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
