# Cross build for 64-bit Windows with MinGW-w64 (the posix thread model, for std::thread and
# friends), run through Wine where CMake needs to run what it built.
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
# Header-only libraries of the build machine (doctest) serve both systems.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QUELVARA_WINE NAMES wine64 wine)
if(QUELVARA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELVARA_WINE})
endif()

# Every program stands alone: the C, C++ and thread runtimes are linked in, so that it needs only
# the system's own libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
