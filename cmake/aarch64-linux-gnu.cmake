# Cross-building for 64-bit ARM with Debian's cross compiler, the target's
# libraries from Debian's arm64 packages (multiarch: /usr/lib/aarch64-linux-gnu),
# and the programs run under qemu-user. The target's loader and C library are
# the arm64 packages' too (libc6:arm64), where the loader finds them by
# itself: with qemu's -L prefix instead, a program that forks hangs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and packages of the target only; programs (moc and the other
# build tools) of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

find_program(VARNO_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNO_QEMU_AARCH64})
