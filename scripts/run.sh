#!/usr/bin/env bash
# Installs what is needed, builds KE and starts it with the arguments given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKE_TESTS=OFF >/dev/null
cmake --build "$root/build/release" >/dev/null
exec "$root/build/release/bin/ke" "$@"
