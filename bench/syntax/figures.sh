#!/usr/bin/env bash
# Syntax colours' figures: ke with colours, ke without (-SYNTAX-), dte and vim (both colour C by
# default), 80x25: the first screen and Ctrl-End of a 100 MB and a 1 GB C text with the memory
# after opening, 10 000 characters typed in one write into a new C file, and paging down
# through a C file (time and bytes written to the terminal). Installs dte and vim with
# apt-get when missing; builds ke optimized across files, as the release is.
# Usage: bench/syntax/figures.sh [--no-1gb] [--ke NAME=PATH]...     environment: BUILD_DIR
# (--ke: another ke, an earlier build, measured beside with and without colours)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-/tmp/ke-syntax-bench}"
"$root/scripts/install-deps.sh" dte vim
mkdir -p "$build"
log="$build/build.log"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_BENCH=ON \
             -DKE_LTO=ON &&
       cmake --build "$build" -j4 --target syntax_figures; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "figures.sh: the build failed (the whole log is in $log)" >&2
    exit 1
fi
"$build/bin/syntax_figures" "$@" --program "dte=$(command -v dte)" \
    --program "vim=$(command -v vim)"
