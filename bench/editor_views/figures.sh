#!/usr/bin/env bash
# Builds and runs the editor views' figures: the headless program (open a 100 MB text beside
# wc -l, peak memory, Ctrl-PgDn, a typed character, typing at the end of a 10 MB line in either
# encoding) and, through the end-to-end harness, the bytes ke writes for one typed character and
# for one page down through ASCII, German and Chinese text, typing at the end of a 10 MB line of
# ASCII and of Chinese, and its start with the 100 MB file, beside the console
# editors dte, ne and mcedit where they are installed (mcedit's question before opening a file
# over 64 MB is answered yes).
# Usage: bench/editor_views/figures.sh        environment: BUILD_DIR, KE_BENCH_FILE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-/tmp/ke-editor-views-bench}"
log="$build/build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_BENCH=ON \
             -DKE_LTO=ON &&
       cmake --build "$build" -j4 --target editor_views_figures keystroke_bytes; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "figures.sh: the build failed (the whole log is in $log)" >&2
    exit 1
fi
file="${KE_BENCH_FILE:-/tmp/ke-editor-bench-100mb.txt}"
"$build/bin/editor_views_figures" "$@"
peers=()
command -v dte >/dev/null && peers+=(--program "dte=dte")
command -v ne >/dev/null && peers+=(--program "ne=ne")
command -v mcedit >/dev/null && peers+=(--program "mcedit=mcedit")
"$build/bin/keystroke_bytes" --open "$file" "${peers[@]}"
