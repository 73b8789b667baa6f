# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads:
# the win32 thread model has no std::mutex or std::thread), statically linked
# so that an exe needs nothing beside the system's own DLLs. Tests run under
# wine64 when it is there.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTANKO_WITH_QT=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TANKO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TANKO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TANKO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TANKO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TANKO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# wine64 itself, not /usr/bin/wine: the latter warns about a missing wine32
# on every start.
find_program(TANKO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT TANKO_WINE64)
  find_program(TANKO_WINE64 NAMES wine64)
endif()
if(TANKO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TANKO_WINE64})
endif()
