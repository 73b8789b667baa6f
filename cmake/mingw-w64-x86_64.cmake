# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads:
# the win32 thread model has no std::mutex or std::thread). Without Qt the
# programs are linked statically, so that an exe needs nothing beside the
# system's own DLLs; against the shared Qt for Windows (TANKO_SHARED_RUNTIME)
# they share the MinGW runtime DLLs with Qt, one C++ runtime per process.
# Tests run under wine64 when it is there.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTANKO_WITH_QT=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TANKO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TANKO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TANKO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TANKO_MINGW_PREFIX}-windres)

# Libraries for Windows come from mingw-w64's root and from the prefixes
# given (Qt for Windows), never from this machine's own folders.
set(CMAKE_FIND_ROOT_PATH /usr/${TANKO_MINGW_PREFIX} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT TANKO_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# wine64 itself, not /usr/bin/wine: the latter warns about a missing wine32
# on every start.
find_program(TANKO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT TANKO_WINE64)
  find_program(TANKO_WINE64 NAMES wine64)
endif()
if(TANKO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TANKO_WINE64})
endif()
