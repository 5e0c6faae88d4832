#!/usr/bin/env bash
# Builds the DOS programs (scripts/dos-build.sh) and runs them under headless DOSBox: PROBE.EXE
# (the extender serving a C++ program: arguments, exceptions, memory, files, directories, the
# clock, the exit status) against the same probe built for Linux; IRQPROBE.EXE (the BIOS clock
# goes on while a program computes, int 23h and int 24h are the extender's); the two filters on
# every byte value and on a large file against the Linux filters, byte for byte; and KE.EXE: its
# --version, an edit with keys from a file (the DOS driver's test mode): a file opened, a line
# typed, saved with a backup, Alt-X; one with keys from the BIOS keyboard buffer, Ctrl-C and
# Ctrl-Break's key among them, which must not end KE; the shell escape (Datei, DOS-Shell)
# running COMSPEC through DOS's EXEC and coming back; the file dialog (F3) listing the
# directory through FindFirst/FindNext; the rescue when KE is asked to end, under 8.3 names,
# offered back at the next start, and after a crash; and a file on a missing drive. Any difference ends the
# script with a non-zero status and the reason on stderr.
#   scripts/dos-test.sh [build-dir]     (default build/dos)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/dos}
scripts/dos-build.sh "$out" > /dev/null
scripts/install-deps.sh dosbox
start=$SECONDS

# The Linux programs to compare with.
cmake -S . -B "$out/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKE_TESTS=OFF > /dev/null
cmake --build "$out/linux" --target ansi2oem oem2ansi > /dev/null
g++ -std=c++20 -O1 -o "$out/linux/dosx_probe" dos/tests/dosx_probe.cpp

work=$(mktemp -d /tmp/ke-dos-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "dos-test: FAILED: $*" >&2
    exit 1
}
mkdir "$work/c" "$work/linux"
cp "$out"/KE.EXE "$out"/PROBE.EXE "$out"/IRQPROBE.EXE "$out"/ANSI2OEM.EXE "$out"/OEM2ANSI.EXE "$work/c/"

# Every byte value once (the end-of-file mark 0x1A last: the filters stop there, and what
# follows it must not come out), and a large file of long and short lines, CR LF and LF.
{
    for v in $(seq 0 255); do [ "$v" -ne 26 ] && printf "\\$(printf %03o "$v")"; done
    printf '\x1anach dem Ende\r\n'
} > "$work/c/ALL.BIN"
{
    for v in $(seq 0 255); do [ "$v" -ne 26 ] && printf "\\$(printf %03o "$v")"; done
    printf '\r\nGr\x94\xe1e: \x84\x94\x81 \x8e\x99\x9a \x9c\r\nzweite Zeile\nGr\xf6\xdfe \xe4\xf6\xfc\r\n'
    head -c 3000 /dev/zero | tr '\0' '\xe4'
    printf '\r\n'
} > "$work/block"
cp "$work/block" "$work/c/BIG.TXT"
for _ in $(seq 11); do cat "$work/c/BIG.TXT" "$work/c/BIG.TXT" > "$work/big2"; mv "$work/big2" "$work/c/BIG.TXT"; done

# KE's keys: a pause (the screen is drawn), "Hallo" and Enter, F2, a pause, Alt-X.
printf 'alt\r\n' > "$work/c/BRIEF.TXT"
printf 'w t:Hallo k:1C0D k:3C00 w k:2D00:8\n' > "$work/c/KEYS.TXT"
printf 'alt\r\n' > "$work/c/BIOS.TXT"
nasm -f bin -o "$work/c/STUFFKEY.COM" dos/tests/stuff_keys.asm
nasm -f bin -o "$work/c/SHELLMRK.COM" dos/tests/shell_mark.asm
# Alt-D and D (the DOS-Shell item), pauses for the return, Alt-X. KE's prompt goes to the
# console, as a user sees it.
printf 'w k:2000:8 k:2064 w w w w w k:2D00:8\n' > "$work/c/SHELL.TXT"
# F3 and the dialog drawn; the script then runs dry, which ends KE.
printf 'w k:3D00 w\n' > "$work/c/DIALOG.TXT"
# The rescue: "neu" typed, then the script runs dry, an end request that keeps the text as
# RESCUE.TX$; the next start offers it back ("L"aden), F2 saves it, Alt-X. An untitled text
# (Datei, Neu) becomes UNBEN1.$, which the start after names. The file is older than anything DOS writes.
printf 'alt\r\n' > "$work/c/RESCUE.TXT"
touch -d '-1 hour' "$work/c/RESCUE.TXT"
printf 'w t:neu k:1C0D w\n' > "$work/c/RESCUE1.KEY"
printf 'w k:266C w k:3C00 w k:2D00:8\n' > "$work/c/RESCUE2.KEY"
printf 'w k:2000:8 k:316E w t:ohne k:1C0D w\n' > "$work/c/RESCUE3.KEY"
printf 'w w\n' > "$work/c/RESCUE4.KEY"
# A crash: "neu" typed, then a fault (the test mode's "!"); the fault's handler keeps the text
# as CRASH.TX$ and KE ends with 128 + SIGILL.
printf 'alt\r\n' > "$work/c/CRASH.TXT"
printf 'w t:neu k:1C0D w !\n' > "$work/c/CRASH.KEY"
# A file on a drive that is not there: KE's own message, no "Abort, Retry, Fail".
printf 'w w\n' > "$work/c/DRIVE.KEY"

# The status of a program: "if errorlevel N echo WORD> X.ST" (DOSBox makes the file even where
# the condition is false, so the word counts) or a goto past "echo null> X.ST".
cat > "$work/c/TEST.BAT" <<'BAT'
@echo off
PROBE eins "zwei drei" > PROBE.OUT
if errorlevel 4 goto status
if errorlevel 3 echo drei> PROBE.ST
:status
IRQPROBE > IRQPROBE.OUT
if errorlevel 1 goto irq
echo null> IRQPROBE.ST
:irq
ANSI2OEM < ALL.BIN > ALLA2O.OUT
OEM2ANSI < ALL.BIN > ALLO2A.OUT
ANSI2OEM < BIG.TXT > BIGA2O.OUT
OEM2ANSI < BIG.TXT > BIGO2A.OUT
KE --version > VERSION.OUT
SET KE_DOS_KEYS=C:\KEYS.TXT
SET KE_DOS_SCREEN=C:\SCREEN.OUT
KE brief.txt
if errorlevel 1 goto edited
echo null> KE.ST
:edited
SET KE_DOS_KEYS=
STUFFKEY 244A 1E61 1C0D 2E03 0000 3C00 2D00
KE bios.txt
if errorlevel 1 goto typed
echo null> BIOS.ST
:typed
SET KE_DOS_KEYS=C:\SHELL.TXT
SET KE_DOS_SCREEN=C:\SHELL.OUT
SET COMSPEC=C:\SHELLMRK.COM
KE brief.txt
if errorlevel 1 goto shell
echo null> SHELL.ST
:shell
SET COMSPEC=Z:\COMMAND.COM
SET KE_DOS_KEYS=C:\DIALOG.TXT
SET KE_DOS_SCREEN=C:\DIALOG.OUT
KE brief.txt
SET KE_DOS_KEYS=C:\CRASH.KEY
SET KE_DOS_SCREEN=
KE crash.txt
if errorlevel 133 goto crashed
if errorlevel 132 echo 132> CRASH.ST
:crashed
SET KE_DOS_KEYS=C:\RESCUE1.KEY
SET KE_DOS_SCREEN=
KE rescue.txt
if errorlevel 144 goto rescued
if errorlevel 143 echo 143> RESCUE.ST
:rescued
copy RESCUE.TX$ RESCUED.OUT > NUL
SET KE_DOS_KEYS=C:\RESCUE2.KEY
SET KE_DOS_SCREEN=C:\OFFER.OUT
KE rescue.txt
if errorlevel 1 goto offered
echo null> OFFER.ST
:offered
SET KE_DOS_KEYS=C:\RESCUE3.KEY
SET KE_DOS_SCREEN=
KE
SET KE_DOS_KEYS=C:\RESCUE4.KEY
SET KE_DOS_SCREEN=C:\UNTITLED.OUT
KE
SET KE_DOS_KEYS=C:\DRIVE.KEY
SET KE_DOS_SCREEN=C:\DRIVE.OUT
KE A:\X.TXT
echo fertig> DONE.TXT
exit
BAT
cat > "$work/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
memsize=32
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$work/c"
c:
TEST.BAT
CONF
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 dosbox -conf "$work/dosbox.conf" \
    > "$work/dosbox.log" 2>&1 || { tail -20 "$work/dosbox.log" >&2; fail "DOSBox did not end"; }
[ -f "$work/c/DONE.TXT" ] || fail "TEST.BAT did not run to its end"
echo "dos-test: DOSBox ran the programs in $((SECONDS - start)) s"

probe=$PWD/$out/linux/dosx_probe
(cd "$work/linux" && "$probe" eins "zwei drei" > probe.out) && status=0 || status=$?
[ "$status" = 3 ] || fail "the Linux probe ended with $status"
diff <(tr -d '\r' < "$work/c/PROBE.OUT") "$work/linux/probe.out" >&2 ||
    fail "PROBE.EXE saw something else than the Linux probe"
grep -q drei "$work/c/PROBE.ST" || fail "PROBE.EXE did not end with status 3"
echo "dos-test: PROBE.EXE behaves as under Linux (arguments, C++ runtime, memory, files, directories, clock, status)"
if [ ! -f "$work/c/IRQPROBE.ST" ] || grep -q FAILED "$work/c/IRQPROBE.OUT"; then
    tr -d '\r' < "$work/c/IRQPROBE.OUT" >&2
    fail "IRQPROBE.EXE found the extender's interrupts wrong"
fi
echo "dos-test: IRQPROBE.EXE: $(head -1 "$work/c/IRQPROBE.OUT" | tr -d '\r') while computing; int 23h ignores, int 24h fails, Ctrl-C and Ctrl-Break through DOS do not end it"

for input in ALL.BIN BIG.TXT; do
    name=${input%.*}
    "$out/linux/bin/ansi2oem" < "$work/c/$input" > "$work/linux/a2o"
    "$out/linux/bin/oem2ansi" < "$work/c/$input" > "$work/linux/o2a"
    cmp "$work/c/${name}A2O.OUT" "$work/linux/a2o" || fail "ANSI2OEM.EXE on $name differs"
    cmp "$work/c/${name}O2A.OUT" "$work/linux/o2a" || fail "OEM2ANSI.EXE on $name differs"
done
echo "dos-test: the filters give the Linux filters' bytes on every byte value and on $(stat -c %s "$work/c/BIG.TXT") bytes"
grep -q '^Build: DOS' <(tr -d '\r' < "$work/c/VERSION.OUT") ||
    { cat "$work/c/VERSION.OUT" >&2; fail "KE.EXE --version does not name the DOS build"; }
[ -f "$work/c/KE.ST" ] || fail "KE.EXE did not end with status 0 on Alt-X"
cmp "$work/c/BRIEF.TXT" <(printf 'Hallo\r\nalt\r\n') || fail "KE.EXE saved the wrong bytes"
cmp "$work/c/BRIEF.BAK" <(printf 'alt\r\n') || fail "KE.EXE kept the wrong backup"
# The last screen: the window on the file upper-cased, its lines as the file has them, the
# status line's keys.
screen=$(iconv -f CP437 -t UTF-8 "$work/c/SCREEN.OUT" | tr -d '\r')
for text in 'C:\BRIEF.TXT' '║Hallo ' '║alt ' 'F2 Speichern' 'F3 Öffnen'; do
    grep -qF -- "$text" <<< "$screen" || { echo "$screen" >&2; fail "KE.EXE's screen lacks \"$text\""; }
done
echo "dos-test: KE.EXE names the DOS build, opens a file, takes typed text, saves it with a backup and ends on Alt-X"
# "Ja", Enter, Ctrl-C (a key to KE, not the end), Ctrl-Break's empty key, F2, Alt-X through
# int 16h.
[ -f "$work/c/BIOS.ST" ] || fail "KE.EXE with BIOS keys did not end with status 0 on Alt-X"
cmp "$work/c/BIOS.TXT" <(printf 'Ja\r\nalt\r\n') || fail "KE.EXE with BIOS keys saved the wrong bytes"
echo "dos-test: KE.EXE reads the BIOS keyboard, lives through Ctrl-C and Ctrl-Break's key and saves what was typed"
[ -f "$work/c/SHELL.RAN" ] || fail "KE.EXE's shell escape did not run COMSPEC"
[ -f "$work/c/SHELL.ST" ] || fail "KE.EXE did not end with status 0 after the shell escape"
grep -qF 'C:\BRIEF.TXT' <(iconv -f CP437 -t UTF-8 "$work/c/SHELL.OUT") ||
    fail "KE.EXE did not draw its screen again after the shell escape"
echo "dos-test: KE.EXE's shell escape runs COMSPEC through EXEC and comes back"
dialog=$(iconv -f CP437 -t UTF-8 "$work/c/DIALOG.OUT" | tr -d '\r')
for text in 'Datei öffnen' ' BRIEF.TXT ' ' ANSI2OEM.EXE ' 'C:\*.*'; do
    grep -qF -- "$text" <<< "$dialog" || { echo "$dialog" >&2; fail "KE.EXE's file dialog lacks \"$text\""; }
done
echo "dos-test: KE.EXE's file dialog lists the files of C:\\"
grep -q 143 "$work/c/RESCUE.ST" || fail "KE.EXE did not end with status 143 when asked to end"
cmp "$work/c/RESCUED.OUT" <(printf 'neu\r\nalt\r\n') || fail "KE.EXE's rescue RESCUE.TX\$ holds the wrong bytes"
[ -f "$work/c/OFFER.ST" ] || fail "KE.EXE did not end with status 0 after taking the rescue back"
cmp "$work/c/RESCUE.TXT" <(printf 'neu\r\nalt\r\n') || fail "KE.EXE did not offer the rescue back and save it"
cmp "$work/c/RESCUE.BAK" <(printf 'alt\r\n') || fail "KE.EXE kept the wrong backup of the rescued file"
cmp "$work/c/UNBEN1.\$" <(printf 'ohne\r\n') || fail "KE.EXE did not rescue the untitled text as UNBEN1.\$"
grep -qF 'UNBEN1.$' <(iconv -f CP437 -t UTF-8 "$work/c/UNTITLED.OUT") ||
    fail "KE.EXE did not name the untitled text's rescue at the start"
echo "dos-test: KE.EXE rescues under 8.3 names (RESCUE.TX\$, UNBEN1.\$), offers a rescue back and names the untitled ones"
grep -q 132 "$work/c/CRASH.ST" || fail "KE.EXE did not end with 128 + SIGILL after its fault"
cmp "$work/c/CRASH.TX\$" <(printf 'neu\r\nalt\r\n') || fail "KE.EXE did not keep the text as CRASH.TX\$ when it crashed"
cmp "$work/c/CRASH.TXT" <(printf 'alt\r\n') || fail "KE.EXE's crash touched the file itself"
echo "dos-test: KE.EXE keeps a modified text as CRASH.TX\$ when it crashes"
drive=$(iconv -f CP437 -t UTF-8 "$work/c/DRIVE.OUT" | tr -d '\r')
grep -qF 'Fehler beim Anlegen von A:\X.TXT.' <<< "$drive" && ! grep -qi 'abort\|retry' <<< "$drive" ||
    { echo "$drive" >&2; fail "KE.EXE did not report the missing drive in its own words"; }
echo "dos-test: KE.EXE reports a file on a missing drive in German"
echo "dos-test: all passed in $((SECONDS - start)) s"
