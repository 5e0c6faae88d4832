#!/usr/bin/env bash
# Cross-compiles the Windows console build with MinGW-w64: ke.exe, ansi2oem.exe, oem2ansi.exe,
# clipboard_reader.exe and the unit tests that scripts/windows-test.sh runs under Wine.
#   scripts/windows-build.sh [build-dir]     (default build/windows)
# KE_JOBS sets the number of parallel compiles (default 4).
# Installs the compiler, Wine and tmux with apt-get when they are missing, and builds
# GoogleTest for Windows from the sources Debian ships in libgtest-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
jobs=${KE_JOBS:-4}

# The cross compiler, Wine and tmux beside the project's own packages (whose headers let the
# shared CMake files configure; nothing built for Windows links them).
scripts/install-deps.sh g++-mingw-w64-x86-64 wine wine64 tmux

toolchain=$PWD/cmake/mingw-w64.cmake
gtest=$PWD/$build/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest"
    cmake --build "$build/googletest-build" --parallel "$jobs"
    cmake --install "$build/googletest-build" >/dev/null
fi

cmake -S . -B "$build/ke" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_WERROR=ON -DGTest_DIR="$gtest/lib/cmake/GTest"
# The programs and the tests listed in scripts/windows-tests.txt: a fixed list, since tests that need
# a POSIX system (pseudo-terminals, fork, signals) are not built for Windows.
mapfile -t tests < <(grep -v '^#' scripts/windows-tests.txt | awk 'NF { print $1 }')
cmake --build "$build/ke" --parallel "$jobs" --target ke ansi2oem oem2ansi clipboard_reader \
    "${tests[@]}"
