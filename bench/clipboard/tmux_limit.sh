#!/usr/bin/env bash
# Finds the largest OSC 52 copy that tmux takes into its paste buffer (set-clipboard on): a
# text of N bytes sent as ESC ] 52 ; c ; base64 ST from a pane, N halved in on between what
# it took and what it dropped. The figure the bound for copies in KE.DOC is measured against.
# Installs tmux with scripts/install-deps.sh if it is missing (as root, or through sudo).
# Usage: bench/clipboard/tmux_limit.sh
set -euo pipefail
"$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/install-deps.sh" tmux

work=$(mktemp -d /tmp/ke-osc52-limit.XXXXXX)
socket=ke-osc52-limit-$$
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
tmux -L "$socket" -f /dev/null new-session -d -s m -x 80 -y 25 "sleep 3600"
tmux -L "$socket" set-option -g set-clipboard on

# Sends a copy of n bytes from a pane of its own; true when the paste buffer then holds it.
takes() {
    local n=$1
    head -c "$n" /dev/zero | tr '\0' 'a' > "$work/text"
    { printf '\033]52;c;'; base64 -w0 < "$work/text"; printf '\033\\'; } > "$work/sequence"
    tmux -L "$socket" delete-buffer 2>/dev/null || true
    tmux -L "$socket" new-window -d "cat '$work/sequence'; sleep 0.5"
    sleep 0.8
    [ "$(tmux -L "$socket" show-buffer 2>/dev/null | wc -c)" -eq "$n" ]
}

low=1024
high=$((4 * 1024 * 1024))
takes "$low" || { echo "tmux took no copy of $low bytes: set-clipboard does not work here" >&2; exit 1; }
if takes "$high"; then
    echo "tmux $(tmux -V | cut -d' ' -f2): takes copies of at least $high bytes"
    exit 0
fi
while [ $((high - low)) -gt 3 ]; do
    mid=$(((low + high) / 2))
    if takes "$mid"; then low=$mid; else high=$mid; fi
done
sequence=$((7 + (low + 2) / 3 * 4 + 2))
echo "tmux $(tmux -V | cut -d' ' -f2): largest copy taken $low bytes of text ($sequence bytes of OSC 52)"
