# Cross-compiles for 64-bit ARM Linux (the phone's processor) with Debian's cross compiler and
# the arm64 development packages installed through multiarch (/usr/lib/aarch64-linux-gnu).
# Programs built here run on an x86-64 machine under qemu's user-mode emulator; CTest and
# GoogleTest's test discovery go through CMAKE_CROSSCOMPILING_EMULATOR. Build-time tools (the
# asset pipeline's python, rsvg-convert, espeak-ng, sox) are the host's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LUMI_TARGET_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${LUMI_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LUMI_TARGET_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LUMI_TARGET_TRIPLE})

# Libraries and headers of the target only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMI_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /lib/x86_64-linux-gnu)

# pkg-config reads the arm64 .pc files (and the architecture-free ones), never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LUMI_TARGET_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The emulator loads the programs' libraries where multiarch puts them (libc6:arm64 brings the
# loader /lib/ld-linux-aarch64.so.1). Only without it does it look in the cross compiler's
# folder: that one's C library is a different build than libc6:arm64, and a program mixing
# the two hangs at its first thread.
find_program(LUMI_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(LUMI_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMI_QEMU})
  if(NOT EXISTS /lib/ld-linux-aarch64.so.1)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L /usr/${LUMI_TARGET_TRIPLE})
  endif()
endif()
