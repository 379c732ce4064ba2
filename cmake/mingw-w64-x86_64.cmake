# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread
# needs). The window is not built this way:
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DT7366_BUILD_GUI=OFF
#
# The programs are linked statically (the compiler's run-time libraries
# included), so a .exe runs on a Windows machine, or under Wine, on its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(T7366_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${T7366_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${T7366_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${T7366_MINGW_TRIPLE}-windres)

# Libraries and headers of the target system only; programs of the build
# machine (wine64, socat) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${T7366_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
