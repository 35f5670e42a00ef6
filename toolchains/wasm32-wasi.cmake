# WebAssembly for WASI, with Debian's clang 14, wasi-libc and libc++ for wasm32
# (.ci/install-deps --web). The command runs under node's WASI through
# toolchains/wasi-run.mjs, as the Linux cross builds run under qemu-user.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian keeps wasi-libc and libc++ under /usr/include/wasm32-wasi and
# /usr/lib/wasm32-wasi, which clang finds from this sysroot and the target.
set(CMAKE_SYSROOT /usr)
# Platform/WASI.cmake beside this file: the suffixes.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# Binutils' ar cannot index WebAssembly objects: LLVM's archiver can.
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 llvm-ranlib REQUIRED)
# No toolchain check can run a test program of its own here.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
find_program(ORVALEN_NODE node REQUIRED)
# Node 18 still asks for WASI by a flag, which later ones take and ignore.
set(ORVALEN_NODE_WASI ${ORVALEN_NODE} --no-warnings --experimental-wasi-unstable-preview1)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALEN_NODE_WASI} ${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs)
set(ORVALEN_PLATFORM wasm32-wasi)
