#!/usr/bin/env bash
# Builds the Windows console build (scripts/windows-build.sh) and runs it under Wine in a fresh
# prefix: the unit tests of scripts/windows-tests.txt, the two filters on known text, and ke.exe
# itself in a detached tmux session (start-up screen, a menu, Alt-X). Every step has a time
# limit; any failure ends the script with a non-zero status and the reason on stderr.
#   scripts/windows-test.sh [build-dir]     (default build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
scripts/windows-build.sh "$build"
bin=$PWD/$build/ke/bin

work=$(mktemp -d /tmp/ke-windows-test.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tmux_socket=ke-windows-test-$$
cleanup() {
    tmux -L "$tmux_socket" kill-server 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "windows-test: FAILED: $*" >&2
    exit 1
}
cr_stripped() { tr -d '\r' < "$1"; }
# Waits until the file has contents, at most the given number of seconds.
wait_for_file() {
    local deadline=$((SECONDS + $2))
    while [ ! -s "$1" ] && [ $SECONDS -lt $deadline ]; do sleep 0.25; done
}

start=$SECONDS
timeout 300 wineboot -i >/dev/null 2>&1 || fail "wineboot -i"
# wineboot returns while the new prefix is still being set up; wait until all of it has ended.
timeout 120 wineserver -w || fail "the new Wine prefix did not settle"
echo "windows-test: fresh Wine prefix in $((SECONDS - start)) s"

# Programs that need a console get a terminal of their own, an 80 by 25 tmux window (Wine
# gives a console only to a program started on a terminal, and asks the terminal its size).
tmux -L "$tmux_socket" start-server \; set-option -g exit-empty off
run_on_terminal() {
    local log=$1 program=$2 session=t$RANDOM
    rm -f "$log.status"
    tmux -L "$tmux_socket" new-session -d -x 80 -y 25 -s "$session" \
        "env TERM=xterm WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all wine '$program' > '$log' 2>&1; echo \$? > '$log.status'"
    wait_for_file "$log.status" 300
    tmux -L "$tmux_socket" kill-session -t "$session" 2>/dev/null || true
    [ -s "$log.status" ] || { echo "windows-test: $program did not end within 300 s" >&2; return 124; }
    return "$(cat "$log.status")"
}

failed=()
while read -r name kind; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    log=$work/$name.log
    status=0
    if [ "$kind" = console ]; then
        run_on_terminal "$log" "$bin/$name.exe" || status=$?
    else
        timeout 300 wine "$bin/$name.exe" > "$log" 2>&1 < /dev/null || status=$?
    fi
    summary=$(cr_stripped "$log" | grep -E '^\[  (PASSED|FAILED|SKIPPED) ' || true)
    # Tests may skip cases that do not apply to a build; a console test that skips had none.
    skipped_fails=false
    [ "$kind" = console ] && grep -q SKIPPED <<< "$summary" && skipped_fails=true
    if [ "$status" -ne 0 ] || ! grep -q PASSED <<< "$summary" || $skipped_fails; then
        cr_stripped "$log" | tail -40 >&2
        failed+=("$name")
    fi
    echo "windows-test: $name: status $status, $(grep -m1 PASSED <<< "$summary" || echo 'no pass')"
done < scripts/windows-tests.txt
[ ${#failed[@]} -eq 0 ] || fail "unit tests: ${failed[*]}"

# The filters: German text in code page 437 and in Windows-1252, both ways, lines ending CR LF.
oem=$'Gr\x94\xe1e: \x84\x94\x81 \x8e\x99\x9a \x9c\r\nzweite Zeile\r\n'
ansi=$'Gr\xf6\xdfe: \xe4\xf6\xfc \xc4\xd6\xdc \xa3\r\nzweite Zeile\r\n'
printf '%s' "$oem" > "$work/oem.txt"
printf '%s' "$ansi" > "$work/ansi.txt"
timeout 60 wine "$bin/oem2ansi.exe" < "$work/oem.txt" > "$work/oem2ansi.out" 2>/dev/null ||
    fail "oem2ansi.exe exit status"
timeout 60 wine "$bin/ansi2oem.exe" < "$work/ansi.txt" > "$work/ansi2oem.out" 2>/dev/null ||
    fail "ansi2oem.exe exit status"
cmp <(cr_stripped "$work/oem2ansi.out") <(cr_stripped "$work/ansi.txt") || fail "oem2ansi.exe output"
cmp <(cr_stripped "$work/ansi2oem.out") <(cr_stripped "$work/oem.txt") || fail "ansi2oem.exe output"
echo "windows-test: filters convert both ways"
# A disk file that takes no more bytes (here a file-size limit) ends a filter with 101.
for i in $(seq 2000); do printf 'Zeile %d\r\n' "$i"; done > "$work/long.txt"
for filter in oem2ansi ansi2oem; do
    status=0
    (trap '' XFSZ; ulimit -f 8; timeout 60 wine "$bin/$filter.exe" < "$work/long.txt" \
        > "$work/limited.out" 2>/dev/null) || status=$?
    [ "$status" -eq 101 ] || fail "$filter.exe ended a write to a full file with $status, not 101"
done
echo "windows-test: filters end a full file with 101"

# ke.exe end to end, in a detached terminal that Wine draws the console into: started with a
# file named in lower case, which the Windows build opens upper-cased and saves with CR LF and a
# backup; a copied line read back from the Windows clipboard.
screen() { tmux -L "$tmux_socket" capture-pane -p -t ke; }
wait_for() {
    local text=$1 seconds=$2
    for ((i = 0; i < seconds * 4; ++i)); do
        screen 2>/dev/null | grep -qF -- "$text" && return 0
        sleep 0.25
    done
    screen >&2 || true
    fail "ke.exe: \"$text\" did not appear within $seconds s"
}
mkdir -p "$work/e2e"
printf 'alt\r\n' > "$work/e2e/BRIEF.TXT"
tmux -L "$tmux_socket" new-session -d -x 80 -y 25 -s ke -c "$work/e2e" \
    "env TERM=xterm WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all wine '$bin/ke.exe' brief.txt; echo \$? > '$work/ke.status'; sleep 60"
wait_for "|KE|" 60
wait_for "KE #" 10
wait_for "BRIEF.TXT" 10
for text in "Datei" "ShortCuts" "Fenster" "Hilfe" "F2 Speichern" "F3 Oeffnen" "Alt-F3 Schliessen"; do
    screen | grep -qF -- "$text" || { screen >&2; fail "ke.exe start-up screen lacks \"$text\""; }
done
# A copied line reaches the Windows clipboard as Unicode text with its CR LF, where this Wine
# has a clipboard (its unit test said so or skipped).
if cr_stripped "$work/windows_clipboard_test.log" | grep -q '^\[  SKIPPED \]'; then
    echo "windows-test: SKIPPED the copy to the clipboard: Wine has none here"
else
    tmux -L "$tmux_socket" send-keys -t ke S-Down
    sleep 0.5
    tmux -L "$tmux_socket" send-keys -t ke C-IC
    sleep 1
    timeout 60 wine "$bin/clipboard_reader.exe" > "$work/clipboard.out" 2>/dev/null ||
        fail "clipboard_reader.exe found no text on the clipboard after Ctrl-Ins in ke.exe"
    cmp "$work/clipboard.out" <(printf 'alt\r\n') || fail "ke.exe put the wrong text on the clipboard"
    tmux -L "$tmux_socket" send-keys -t ke C-PgUp
fi
tmux -L "$tmux_socket" send-keys -t ke M-d
wait_for "Datei oeffnen..." 10
wait_for "Neue Datei erzeugen" 2
tmux -L "$tmux_socket" send-keys -t ke Escape
sleep 0.5
tmux -L "$tmux_socket" send-keys -t ke Hallo Enter
wait_for "Hallo" 5
tmux -L "$tmux_socket" send-keys -t ke F2
wait_for_file "$work/e2e/BRIEF.BAK" 10
# The shell escape: the console is handed to COMSPEC and taken back when it ends.
tmux -L "$tmux_socket" send-keys -t ke M-d
wait_for "DOS-Shell" 10
tmux -L "$tmux_socket" send-keys -t ke d
wait_for "Geben Sie EXIT ein" 10
tmux -L "$tmux_socket" send-keys -t ke "echo KE-SHELL-%COMSPEC%" Enter
wait_for "KE-SHELL-C:" 20
tmux -L "$tmux_socket" send-keys -t ke exit Enter
wait_for "|KE|" 20
wait_for "Hallo" 5
tmux -L "$tmux_socket" send-keys -t ke M-x
wait_for_file "$work/ke.status" 20
[ -s "$work/ke.status" ] || { screen >&2; fail "ke.exe did not end on Alt-X"; }
[ "$(cat "$work/ke.status")" = 0 ] || fail "ke.exe ended with status $(cat "$work/ke.status")"
# The console is handed back as it was before: the editor's screen is gone.
! screen | grep -qF -e "KE #" -e "|KE|" || { screen >&2; fail "ke.exe left its screen behind"; }
cmp "$work/e2e/BRIEF.TXT" <(printf 'Hallo\r\nalt\r\n') || fail "ke.exe saved the wrong bytes"
cmp "$work/e2e/BRIEF.BAK" <(printf 'alt\r\n') || fail "ke.exe kept the wrong backup"
echo "windows-test: ke.exe starts, copies to the Windows clipboard, opens the Datei menu, saves an edit, runs the shell, ends on Alt-X and restores the console"
echo "windows-test: all passed in $((SECONDS - start)) s"
