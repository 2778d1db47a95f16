# Cross-compiles the core (-DQUENMARK_BUILD_UI=OFF) for 64-bit Windows with Debian's mingw-w64
# (posix threads), and runs what it builds through wine (tools/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUENMARK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUENMARK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUENMARK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUENMARK_MINGW_TRIPLET}-windres)

# Headers and libraries of the target only; programs (the host compiler for build tools) from
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUENMARK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in, so an .exe runs without the compiler's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh")
