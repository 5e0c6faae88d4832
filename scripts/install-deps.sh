#!/usr/bin/env bash
# Installs everything KE needs to build and test on a Debian machine, and the further Debian
# packages named as arguments; only what is missing, and says how long that took.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libncurses-dev libvterm-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-dev libutf8proc-dev groff-base "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    start=$SECONDS
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    echo "install-deps: installed ${missing[*]} in $((SECONDS - start)) s"
fi
