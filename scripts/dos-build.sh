#!/usr/bin/env bash
# Builds the DOS programs on Linux: the extender (dos/extender) and KE.EXE, ANSI2OEM.EXE,
# OEM2ANSI.EXE, PROBE.EXE and IRQPROBE.EXE, static 32-bit programs each behind the extender's
# stub, into build/dos/ (the stub alone as EXTENDER.STB).
#   scripts/dos-build.sh [build-dir]     (default build/dos; the CMake tree in its tree/)
# Installs the 32-bit runtime (g++-multilib) and nasm with apt-get when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/dos}
jobs=${KE_JOBS:-4}
# The project's own packages too: the shared CMake files look for them when configuring.
scripts/install-deps.sh g++-multilib nasm

cmake -S . -B "$out/tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/dos-i386.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKE_WERROR=ON -DKE_TESTS=OFF -DKE_DOS_OUTPUT="$PWD/$out" > /dev/null
cmake --build "$out/tree" --parallel "$jobs" --target dos_exe_ke dos_exe_ansi2oem dos_exe_oem2ansi \
    dos_exe_dosx_probe dos_exe_interrupt_probe
cp "$out/tree/dos/stub.exe" "$out/EXTENDER.STB"
ls -l "$out"/*.EXE "$out/EXTENDER.STB"
