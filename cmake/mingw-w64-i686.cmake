# Cross build for 32-bit Windows with Debian's mingw-w64 toolchain (g++-mingw-w64-i686): the
# simulator is a 32-bit program and loads its gauge modules as 32-bit DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(VOLMAR_MINGW_PREFIX i686-w64-mingw32)
# The POSIX thread model has the whole C++ thread library; its runtime is linked in as well.
set(CMAKE_C_COMPILER ${VOLMAR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOLMAR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VOLMAR_MINGW_PREFIX}-windres)
set(CMAKE_AR ${VOLMAR_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VOLMAR_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VOLMAR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Doubles computed as on the 64-bit build (SSE2, no extended x87 intermediates), so the modules
# give the same numbers on both; every processor the simulator runs on has SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# The C and C++ runtimes are linked in: a module or program needs nothing beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

