# A Linux target built with Debian's cross g++ for it and tested under qemu-user.
# Included by toolchains/linux-ARCH.cmake, which sets target_cpu (the GNU name) and
# target_deb (Debian's name of the architecture).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${target_cpu})
set(CMAKE_CXX_COMPILER ${target_cpu}-linux-gnu-g++)
# GoogleTest's project asks for C as well.
set(CMAKE_C_COMPILER ${target_cpu}-linux-gnu-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${target_cpu}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/${target_cpu}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# -L: the tests link the target's shared C library, which lives there. Where
# Debian's own packages for the target are installed too (multiarch), the host's
# ld.so.cache names their C library, which the cross toolchain's loader would take
# and hang on (a loader and a C library of two builds): LD_LIBRARY_PATH, searched
# first, keeps it to the toolchain's. A build whose programs run on those packages
# instead (the Python module's tests, in Debian's libpython for the target) sets
# ORVALEN_TARGET_MULTIARCH: its programs find them where the target's own system
# keeps them.
find_program(ORVALEN_QEMU qemu-${target_cpu} REQUIRED)
if(ORVALEN_TARGET_MULTIARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALEN_QEMU})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALEN_QEMU} -L /usr/${target_cpu}-linux-gnu
    -E LD_LIBRARY_PATH=/usr/${target_cpu}-linux-gnu/lib)
endif()
set(ORVALEN_PLATFORM linux-${target_deb})
set(ORVALEN_DEB_ARCHITECTURE ${target_deb})
