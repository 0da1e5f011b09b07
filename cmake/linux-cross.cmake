# Cross-building for another Linux architecture with Debian's cross
# compilers: BITLAB_CROSS_TRIPLE names the target (aarch64-linux-gnu,
# arm-linux-gnueabihf, s390x-linux-gnu; package g++-TRIPLE), whose C
# library lies in /usr/TRIPLE. The programs run here under qemu-user
# (package qemu-user-static), which CMake and the tests take as the
# emulator.
if(NOT BITLAB_CROSS_TRIPLE)
  message(FATAL_ERROR "Set BITLAB_CROSS_TRIPLE, for example -DBITLAB_CROSS_TRIPLE=aarch64-linux-gnu")
endif()
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${BITLAB_CROSS_TRIPLE}")
set(CMAKE_CXX_COMPILER ${BITLAB_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${BITLAB_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR}-static -L /usr/${BITLAB_CROSS_TRIPLE})
# Carried into try_compile, where CMake tests the compiler.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BITLAB_CROSS_TRIPLE)
