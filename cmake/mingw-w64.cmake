# Cross-compiling the Windows console build with MinGW-w64 (Debian g++-mingw-w64-x86-64). The
# -posix compiler has std::thread and friends; everything is linked statically so the programs
# need no DLL beside them. Programs found on the build machine (pkg-config, ninja) stay native.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The test programs cannot run on the build machine; their cases are listed when CTest runs
# them (through Wine), not after linking.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
find_program(KE_WINE wine)
if(KE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KE_WINE})
endif()
