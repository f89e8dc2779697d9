# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# Programs are linked statically, so that they need no DLL beyond the system's own, and every
# warning is an error. CTest runs the test programs under Wine (tests/windows/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quelvara_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${quelvara_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quelvara_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${quelvara_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${quelvara_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine-run.sh)
