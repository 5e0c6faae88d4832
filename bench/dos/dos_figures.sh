#!/usr/bin/env bash
# Figures of the DOS build (scripts/dos-build.sh) under headless DOSBox at cycles=max: the sizes
# of the .EXEs and of the extender's stub; KE.EXE's start-up (--version, and the editor started
# and ended with Alt-X) against a trivial DOS program, each run many times in one DOSBox run;
# and the filters' throughput in DOSBox against the Linux filters times DOSBox's own slowdown
# (the same 32-bit integer work in DOSBox and here), as a ratio.
#   bench/dos/dos_figures.sh [runs]     (default 10)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
scripts/dos-build.sh > /dev/null
scripts/install-deps.sh dosbox > /dev/null
out=build/dos
work=$(mktemp -d /tmp/ke-dos-figures.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
cp "$out"/KE.EXE "$out"/ANSI2OEM.EXE "$work/c/"
nasm -f bin -o "$work/c/TRIVIAL.COM" bench/dos/trivial.asm
g++ -std=c++20 -O2 -m32 -march=pentium -static -no-pie -Wl,-Ttext-segment=0x200000 \
    -o "$work/spin" bench/dos/spin.cpp
strip -o "$work/spin.stripped" "$work/spin"
cat "$out/EXTENDER.STB" "$work/spin.stripped" > "$work/c/SPIN.EXE"
printf 'w k:2D00:8\n' > "$work/c/ALTX.TXT"
head -c $((16 << 20)) /dev/urandom | tr '\032' 'x' > "$work/c/BIG.TXT"

# Seconds one DOSBox run takes for the batch lines given.
dosbox_run() {
    { echo '@echo off'; printf '%s\r\n' "$@"; echo 'exit'; } > "$work/c/RUN.BAT"
    printf '[sdl]\noutput=surface\n[dosbox]\nmemsize=32\n[cpu]\ncore=auto\ncycles=max\n' > "$work/dosbox.conf"
    printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\nmount c "%s"\nc:\nRUN.BAT\n' \
        "$work/c" >> "$work/dosbox.conf"
    local start end
    start=$(date +%s.%N)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 dosbox -conf "$work/dosbox.conf" \
        > /dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
repeat() { for _ in $(seq "$runs"); do echo "$1"; done; }

echo "sizes (bytes): KE.EXE $(stat -c %s "$out/KE.EXE"), ANSI2OEM.EXE $(stat -c %s "$out/ANSI2OEM.EXE"), OEM2ANSI.EXE $(stat -c %s "$out/OEM2ANSI.EXE"), extender stub $(stat -c %s "$out/EXTENDER.STB")"
empty=$(dosbox_run "rem")
trivial=$(dosbox_run $(repeat "TRIVIAL"))
version=$(mapfile -t lines < <(repeat "KE --version > NUL"); dosbox_run "${lines[@]}")
editor=$(mapfile -t lines < <(repeat "KE"); dosbox_run "SET KE_DOS_KEYS=C:\\ALTX.TXT" "${lines[@]}")
per_run() { echo "($1 - $empty) / $runs * 1000" | bc -l | xargs printf '%.0f'; }
echo "start-up in DOSBox, ms per run: trivial program $(per_run "$trivial"), KE.EXE --version $(per_run "$version"), KE.EXE editor to its first screen and Alt-X $(per_run "$editor")"

filter_dos=$(dosbox_run "ANSI2OEM < BIG.TXT > BIG.OUT")
spin_dos=$(dosbox_run "SPIN > SPIN.OUT")
filter_dos=$(echo "$filter_dos - $empty" | bc -l)
spin_dos=$(echo "$spin_dos - $empty" | bc -l)
cmake -S . -B "$out/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKE_TESTS=OFF > /dev/null
cmake --build "$out/linux" --target ansi2oem > /dev/null
start=$(date +%s.%N); "$out/linux/bin/ansi2oem" < "$work/c/BIG.TXT" > "$work/big.out"; end=$(date +%s.%N)
filter_linux=$(echo "$end - $start" | bc -l)
start=$(date +%s.%N); "$work/spin" > /dev/null; end=$(date +%s.%N)
spin_linux=$(echo "$end - $start" | bc -l)
cmp "$work/c/BIG.OUT" "$work/big.out" || echo "dos_figures: the filters' outputs differ" >&2
slowdown=$(echo "$spin_dos / $spin_linux" | bc -l)
echo "16 MB through ANSI2OEM: DOSBox $(printf '%.2f' "$filter_dos") s, Linux $(printf '%.3f' "$filter_linux") s; DOSBox's slowdown (spin) $(printf '%.1f' "$slowdown")x"
echo "throughput ratio, DOS filter against the Linux filter slowed down as DOSBox is: $(echo "$filter_dos / ($filter_linux * $slowdown)" | bc -l | xargs printf '%.2f')"
