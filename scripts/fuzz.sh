#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short, bounded time.
#   scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=${1:-20}
build=build/fuzz
rm -rf "$build"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_TESTS=OFF -DKE_FUZZ=ON -DKE_WERROR=ON
cmake --build "$build"
shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets built" >&2
    exit 1
fi
for t in "${targets[@]}"; do
    echo "== $(basename "$t") for ${seconds}s"
    "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 2>&1 | tail -n 3
    test "${PIPESTATUS[0]}" -eq 0
done
