#!/usr/bin/env bash
# Finding a word with an umlaut at the end of the 100 MB UTF-8 file of editor_core_bench, by
# ke's search (in process, from editor_core_bench), by grep -F and by ne, in one run, case
# sensitive and not. ne is timed in a tmux pane: a macro that finds the word 20 times from the
# top of the file against one that only quits, so loading and start cancel out; grep's figure
# is the whole process. ne folds no umlauts, so its folded search looks for the word in small
# letters. Medians of RUNS runs; figures only, nothing is asserted. Several editor_core_bench
# binaries (another ke's, to compare) are measured one after the other in the same run.
# Usage: bench/editor/find_beside_peers.sh BENCH_BINARY...   (editor_core_bench of a KE_BENCH=ON
#        build)    environment: RUNS (default 5), KE_BENCH_FILE
set -euo pipefail
runs="${RUNS:-5}"
file="${KE_BENCH_FILE:-/tmp/ke-editor-bench-100mb-utf8.txt}"
work="$(mktemp -d)"
trap 'tmux kill-session -t ke-find-bench 2>/dev/null || true; rm -rf "$work"' EXIT

for bench in "$@"; do
    echo "== ke: $bench (KE_BENCH_UTF8=1)"
    KE_BENCH_UTF8=1 KE_BENCH_FILE="$file" "$bench" --benchmark_filter='Find/Case' \
        --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>&1 |
        grep -E 'median'
done

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "== grep -F (whole process, ms)"
for flags in "" "-i"; do
    for _ in $(seq "$runs"); do
        start=$(now)
        LC_ALL=C.UTF-8 grep -c -F $flags "Zielmarke Köln am Dateiende" "$file" >/dev/null
        echo $((($(now) - start) / 1000))
    done | median | awk -v f="${flags:-(case sensitive)}" '{printf "grep %s %.1f ms\n", f, $1 / 1000}'
done

if ! command -v ne >/dev/null || ! command -v tmux >/dev/null; then
    echo "== ne or tmux missing: no ne figures"
    exit 0
fi
echo "== ne (20 finds from the top less a start that only quits, per find, ms)"
printf 'Quit\n' >"$work/quit"
for sensitive in 1 0; do
    word="Zielmarke Köln am Dateiende"
    [ "$sensitive" = 0 ] && word="zielmarke köln am dateiende"
    {
        echo "CaseSearch $sensitive"
        for _ in $(seq 20); do
            echo "MoveSOF"
            echo "Find $word"
        done
        echo "Quit"
    } >"$work/find"
    run() {
        local start
        start=$(now)
        tmux new-session -d -s ke-find-bench -x 80 -y 25 \
            "ne --no-config --no-syntax --utf8 --macro $1 $file"
        while tmux has-session -t ke-find-bench 2>/dev/null; do sleep 0.002; done
        echo $((($(now) - start) / 1000))
    }
    base=$(for _ in $(seq "$runs"); do run "$work/quit"; done | median)
    found=$(for _ in $(seq "$runs"); do run "$work/find"; done | median)
    awk -v b="$base" -v f="$found" -v s="$sensitive" \
        'BEGIN {printf "ne CaseSearch %s: %.1f ms per find\n", s, (f - b) / 20 / 1000}'
done
