# The DOS build: static 32-bit x86 programs made with the native g++ (Debian g++-multilib) and
# carried by the extender in dos/, which answers their Linux system calls with DOS services.
# Code is made for the Pentium: DOSBox's processor has no CMOV, which the extender emulates for
# the runtime Debian builds for i686. The programs lie at 2 MB, in the extended memory the
# extender takes.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -march=pentium")
# GCC 12 reports overlapping copies inside std::string's inlined code on 32-bit targets that
# cannot overlap (the -Wrestrict false positive of KeBuilds.cmake, in more files here).
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=pentium -Wno-restrict")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static -no-pie -Wl,-Ttext-segment=0x200000")
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
set(KE_DOS ON)
