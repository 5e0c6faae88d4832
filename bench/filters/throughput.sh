#!/usr/bin/env bash
# Throughput of oem2ansi and ansi2oem against tr (a 128-byte mapping) and iconv (CP437 to
# CP1252), all on the same file of random text, in one run. Figures only; nothing is asserted.
#   bench/filters/throughput.sh [megabytes, default 200]
# BIN=<dir> uses the filters in <dir> instead of building them into build/release/bin.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
megabytes=${1:-200}
work="${TMPDIR:-/tmp}/ke-filters-bench"
mkdir -p "$work"

if [ -z "${BIN:-}" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKE_TESTS=OFF \
        -DKE_LTO=ON >/dev/null
    cmake --build "$root/build/release" --target oem2ansi ansi2oem >/dev/null
    BIN="$root/build/release/bin"
fi

input="$work/input-${megabytes}mb.txt"
if [ ! -s "$input" ]; then
    c++ -O2 -std=c++17 -o "$work/make_input" "$root/bench/filters/make_input.cpp"
    "$work/make_input" "$megabytes" > "$input.part"
    mv "$input.part" "$input"
fi
size=$(stat -c %s "$input")
cat "$input" > /dev/null  # into the page cache

# Best wall time of three runs, in nanoseconds; the command reads the file and writes to /dev/null.
best_ns() {
    local best=0 start end
    for _ in 1 2 3; do
        start=$(date +%s%N)
        "$@" < "$input" > /dev/null || true
        end=$(date +%s%N)
        if [ "$best" -eq 0 ] || [ $((end - start)) -lt "$best" ]; then
            best=$((end - start))
        fi
    done
    echo "$best"
}

declare -A ns
ns[tr]=$(LC_ALL=C best_ns tr '\200-\377' '\000-\177')
ns[oem2ansi]=$(best_ns "$BIN/oem2ansi")
ns[ansi2oem]=$(best_ns "$BIN/ansi2oem")
ns[iconv]=$(best_ns iconv -c -f CP437 -t CP1252)

echo "input: $input, $size bytes, lines of 0 to 120 bytes 0x20-0xFF with CR LF"
printf '%-10s %10s %10s %12s\n' program seconds "MB/s" "vs tr"
for p in tr oem2ansi ansi2oem iconv; do
    awk -v p="$p" -v n="${ns[$p]}" -v tr="${ns[tr]}" -v s="$size" \
        'BEGIN { printf "%-10s %10.3f %10.1f %12.2f\n", p, n / 1e9, s / 1e6 / (n / 1e9), tr / n }'
done

# iconv drops what CP1252 lacks (box drawing, most Greek): say how much.
iconv_status=0
iconv -c -f CP437 -t CP1252 < "$input" > "$work/iconv.out" 2>/dev/null || iconv_status=$?
iconv_out=$(stat -c %s "$work/iconv.out")
rm -f "$work/iconv.out"
echo "iconv -c: exit status $iconv_status, $((size - iconv_out)) of $size bytes dropped"
