# Cross compiling pagepak.exe for 64-bit Windows with the mingw-w64 tool chain (Debian package
# g++-mingw-w64-x86-64). The posix-threads variant of the compiler carries the C++ library parts
# that need threads; every program is linked statically, so pagepak.exe needs no DLL beside it.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PAGEPAK_MINGW_PREFIX x86_64-w64-mingw32)
find_program(PAGEPAK_MINGW_CXX NAMES ${PAGEPAK_MINGW_PREFIX}-g++-posix ${PAGEPAK_MINGW_PREFIX}-g++ REQUIRED)
find_program(PAGEPAK_MINGW_CC NAMES ${PAGEPAK_MINGW_PREFIX}-gcc-posix ${PAGEPAK_MINGW_PREFIX}-gcc REQUIRED)
find_program(PAGEPAK_MINGW_RC NAMES ${PAGEPAK_MINGW_PREFIX}-windres)
set(CMAKE_CXX_COMPILER ${PAGEPAK_MINGW_CXX})
set(CMAKE_C_COMPILER ${PAGEPAK_MINGW_CC})
if(PAGEPAK_MINGW_RC)
  set(CMAKE_RC_COMPILER ${PAGEPAK_MINGW_RC})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${PAGEPAK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
