# Linux arm64, with Debian's aarch64 cross g++, tested under qemu-aarch64.
set(target_cpu aarch64)
set(target_deb arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
