#!/usr/bin/env bash
# Measures start-up to the first complete screen of an 80x25 terminal for ke, ne and dte
# (median of RUNS runs, all measured the same way in one run, with the harness's own floor),
# and the bytes ke writes when only its clock's seconds change.
# Installs what KE needs and the Debian packages ne and dte if they are missing (as root, or
# through sudo), builds ke (RelWithDebInfo, optimized across files as the release build is) and
# the measuring program with g++.
# Usage: bench/startup/startup.sh [RUNS]     environment: BUILD_DIR, KE (a ke to measure)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-20}"
build="${BUILD_DIR:-/tmp/ke-startup-bench}"

"$root/scripts/install-deps.sh" ne dte

mkdir -p "$build"
ke="${KE:-}"
if [ -z "$ke" ]; then
    log="$build/ke-build.log"
    if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_TESTS=OFF \
                 -DKE_LTO=ON &&
           cmake --build "$build" --target ke -j4; } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "startup.sh: building ke failed (the whole log is in $log)" >&2
        exit 1
    fi
    ke="$build/bin/ke"
fi

bench="$build/startup_bench"
g++ -std=c++20 -O2 -Wall -Wextra -Werror -I"$root" "$root/bench/startup/startup_bench.cpp" \
    "$root"/tests/e2e/harness/*.cpp $(pkg-config --cflags --libs vterm) -lutil -o "$bench"

"$bench" --runs "$runs" --program "ke=$ke" --program "ne=$(command -v ne)" \
    --program "dte=$(command -v dte)" --clock "ke=$ke"
