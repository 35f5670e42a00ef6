# Windows x86-64, built with Debian's MinGW-w64 g++ (posix threads) and tested under
# Wine (toolchains/wine-run, in a throwaway prefix inside the build tree, whose
# session the tests start first with toolchains/wine-session).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
# GoogleTest's project asks for C as well.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ORVALEN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(ORVALEN_WINE_SESSION ${CMAKE_CURRENT_LIST_DIR}/wine-session ${ORVALEN_WINE_PREFIX})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${ORVALEN_WINE_PREFIX})
set(ORVALEN_PLATFORM windows-x64)
# Every executable, the tests' too, carries its C++ and threads runtime: Windows has
# no MinGW DLLs to find beside it. No link time in the header: the same commit
# gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
