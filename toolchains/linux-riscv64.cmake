# Linux riscv64, with Debian's riscv64 cross g++, tested under qemu-riscv64.
set(target_cpu riscv64)
set(target_deb riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
