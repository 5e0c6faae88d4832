#!/usr/bin/env bash
# Sends 10 000 typed characters in one write to ke, dte and nano (80x25, new file) and prints
# for each the time until the last line is shown, the bytes written to the terminal and
# whether the saved file is what was sent (median of RUNS runs, the editors taking turns).
# Installs what KE needs and the Debian packages dte and nano if they are missing (as root, or
# through sudo) and builds ke (RelWithDebInfo, optimized across files as the release build is) with
# the measuring program.
# Usage: bench/typing_burst/burst.sh [RUNS]     environment: BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-5}"
build="${BUILD_DIR:-/tmp/ke-typing-burst-bench}"

"$root/scripts/install-deps.sh" dte nano

mkdir -p "$build"
log="$build/build.log"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_BENCH=ON \
             -DKE_LTO=ON &&
       cmake --build "$build" -j4 --target typing_burst; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "burst.sh: the build failed (the whole log is in $log)" >&2
    exit 1
fi
"$build/bin/typing_burst" --runs "$runs" --program "dte=$(command -v dte)" \
    --program "nano=$(command -v nano)"
