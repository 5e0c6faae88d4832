#!/usr/bin/env bash
# Sends 10 000 typed characters in one write to ke, dte and nano (80x25, new file) and prints
# for each the time until the last line is shown, the bytes written to the terminal and
# whether the saved file is what was sent (median of RUNS runs, the editors taking turns).
# Installs the Debian packages dte and nano with apt-get if they are missing (as root, or
# through sudo) and builds ke (RelWithDebInfo) with the measuring program.
# Usage: bench/typing_burst/burst.sh [RUNS]     environment: BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-5}"
build="${BUILD_DIR:-/tmp/ke-typing-burst-bench}"

missing=()
for p in dte nano; do
    command -v "$p" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
fi

mkdir -p "$build"
log="$build/build.log"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_BENCH=ON &&
       cmake --build "$build" -j4 --target typing_burst; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "burst.sh: the build failed (the whole log is in $log)" >&2
    exit 1
fi
"$build/bin/typing_burst" --runs "$runs" --program "dte=$(command -v dte)" \
    --program "nano=$(command -v nano)"
